#pragma once
#include "engine/dyn/TypeInfo.h"
#include "engine/tween/FlxEase.h"

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace talvi {
class LuaState;
enum class BlendMode;
} // namespace talvi
class FlxCamera;
class FlxState;
class FlxTween;
class FlxTimer;
struct lua_State;

// The script host: one Lua state per script file, with the globals that describe the song, the
// functions scripts may call (one table per host, rows in KovarLua<Family>.cpp) and the callbacks
// the game raises in it.
class KovarLua : public talvi::Reflectable {
    TALVI_REFLECT(KovarLua)
  public:
    // What callbacks answer. Game code compares with these; the values scripts read and change by
    // name ("KovarLua.Function_Stop") are stopValue and continueValue, copied as globals when a host is
    // built.
    static constexpr int Function_Stop = 1, Function_Continue = 0;
    static int stopValue, continueValue;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    // Loads and runs the file, sets the globals, registers the functions and raises "onCreate".
    // A file that fails leaves the host without a state (an alert and a trace say why).
    explicit KovarLua(const std::string& path);
    ~KovarLua() override;

    std::shared_ptr<talvi::LuaState> lua; // null when the file failed and after stop()
    std::string scriptName;               // "" until the file has loaded
    bool gonnaClose = false;
    talvi::Dynamic accessedProps;

    // The script's global function `event` with these arguments: its result; Function_Continue when
    // the script lacks it or the host is closed; null when it failed.
    talvi::Dynamic call(const std::string& event, const std::vector<talvi::Dynamic>& args);
    // The same over arguments held anywhere (a list in place makes no vector).
    talvi::Dynamic callWith(const std::string& event, std::span<const talvi::Dynamic> args);
    void set(const std::string& variable, const talvi::Dynamic& value);
    // True when the global's text form is "true".
    bool getBool(const std::string& variable);
    // Leaves the gameplay screen's list and closes the state; a second call does nothing.
    void stop();
    // A script message: shown (and traced) when the script's luaDebugMode (and, for deprecations,
    // luaDeprecatedWarnings) allow; forceShow always shows it.
    void luaTrace(const std::string& text, bool forceShow = false, bool deprecation = false);

    // The screen scripts address: the game-over screen while the player is dead, else the gameplay screen.
    static std::shared_ptr<FlxState> getInstance();
    static bool resultIsAllowed(lua_State* state, int index);
    // "hud"/"camhud" and "other"/"camother" (any case) pick those cameras; anything else the world camera.
    static std::shared_ptr<FlxCamera> cameraFromString(const std::string& cam);
    // A path from an object, with no tag lookup.
    static talvi::Dynamic getGroupStuff(const talvi::Dynamic& object, const std::string& path);
    static void setGroupStuff(const talvi::Dynamic& object, const std::string& path,
                              const talvi::Dynamic& value);
    // Tweens and timers by tag (the gameplay screen's maps). tweenShit cancels the tag's tween and
    // gives the object the path names (blanks removed, a tag first), or null.
    talvi::Dynamic tweenShit(const std::string& tag, const std::string& path);
    static void cancelTween(const std::string& tag);
    static void cancelTimer(const std::string& tag);
    // Case, blanks, tabs and line breaks around the name do not matter; unknown names are linear.
    static EaseFunction getFlxEaseByString(const std::string& name);
    // Kills, unshows and destroys the sprite under the tag and forgets the tag.
    static void resetSpriteTag(const std::string& tag);
    static talvi::BlendMode blendModeFromString(const std::string& blend);

    // True while a callback of that name (with that first argument, when one is given) is running
    // in some script: the functions that raise their own callback refuse to run inside it.
    static bool inCallback(const std::string& event, const std::string* firstArg = nullptr);

    // A callback result that stops a step: reads as the number Function_Stop (true included).
    static bool isStop(const talvi::Dynamic& result);
    // A result that lets a step go on: reads as the number Function_Continue.
    static bool isContinue(const talvi::Dynamic& result);

    // A game function of the table: runs for `host`'s script with its (at most five) arguments.
    using Function = talvi::Dynamic (*)(KovarLua& host, std::span<const talvi::Dynamic> args);
    struct FunctionRow {
        const char* name;
        Function run;
    };
    // The names of the table in registration order; rows that exist are registered in this order.
    static const std::vector<std::string>& functionOrder();
    void registerFunction(const std::string& name, Function run);

  private:
    talvi::Dynamic callWithin(const std::string& event, std::span<const talvi::Dynamic> args,
                              std::chrono::milliseconds budget);
    void setGlobals();
    void registerFunctions();
};
