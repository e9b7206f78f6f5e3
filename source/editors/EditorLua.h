#pragma once
// The play-test's script host: one sandboxed Lua state per note-type script, a few globals about the
// song, nine functions that reach the play-test screen by name, and one onCreate.
#include "engine/dyn/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvi {
class LuaState;
}
struct lua_State;

namespace editors {

class EditorPlayState;

class EditorLua : public talvi::Reflectable {
    TALVI_REFLECT(EditorLua)
  public:
    static constexpr int Function_Stop = 1, Function_Continue = 0;

    // Runs the file, then sets the globals, offers the functions and calls onCreate. A file that
    // fails is alerted and traced and leaves the host without a state.
    explicit EditorLua(const std::string& path);
    ~EditorLua() override;

    std::shared_ptr<talvi::LuaState> lua;       // null after a failed load and after stop()
    std::weak_ptr<EditorPlayState> lePlayState; // the play-test being built, if that is the screen

    // The script's result, or Function_Continue for anything else (closed, missing, failed, no form).
    talvi::Dynamic call(const std::string& event, const std::vector<talvi::Dynamic>& args);
    void set(const std::string& variable, const talvi::Dynamic& data);
    // Only the boolean true and the text "true" read true.
    bool getBool(const std::string& variable);
    static bool resultIsAllowed(lua_State* state, int index);
    // Closes the state; a second call does nothing.
    void stop();

    // "0x" + hex ARGB, anything else read with "0xff" in front; digits up to the first other
    // character, the low 32 bits, as a signed number ("FF0000" -> -65536).
    static int32_t colorFromHex(const std::string& color);

  private:
    void setGlobals();
    void registerFunctions();
    std::string scriptName_; // for the trace of a script stopped at a limit
};

} // namespace editors
