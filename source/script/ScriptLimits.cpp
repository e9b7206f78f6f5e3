/*
 * Turns a limit hit taken from the Lua state into a trace line and a yes-or-no answer; closing the
 * script is left to the caller.
 */
#include "script/ScriptLimits.h"

#include "engine/sys/Trace.h"

namespace kovar {

bool limitStops(talvi::LuaState& state, const std::string& script, std::string_view what, bool failed,
                std::string_view name) {
    auto step = [&] { return std::string(what).append(name); };
    switch (state.takeLimitHit()) {
    case talvi::LuaState::Limit::None:
        return false;
    case talvi::LuaState::Limit::Time:
        talvi::trace("Lua script " + script + ": \"" + step() +
                     "\" ran past its time budget; the script is closed");
        return true;
    case talvi::LuaState::Limit::Memory:
        talvi::trace("Lua script " + script + ": \"" + step() +
                     "\" reached the script memory cap (not enough memory)" +
                     (failed ? "; the script is closed" : ""));
        // A call that touched the memory cap but still finished, so failed is false, is traced and
        // the script stays open.
        return failed;
    }
    return false;
}

} // namespace kovar
