#include "script/ScriptLimits.h"

#include "engine/sys/Trace.h"

namespace kovar {

bool limitStops(talvi::LuaState& state, const std::string& script, const std::string& what, bool failed) {
    switch (state.takeLimitHit()) {
    case talvi::LuaState::Limit::None:
        return false;
    case talvi::LuaState::Limit::Time:
        talvi::trace("Lua script " + script + ": \"" + what +
                     "\" ran past its time budget; the script is closed");
        return true;
    case talvi::LuaState::Limit::Memory:
        talvi::trace("Lua script " + script + ": \"" + what +
                     "\" reached the script memory cap (not enough memory)" +
                     (failed ? "; the script is closed" : ""));
        return failed;
    }
    return false;
}

} // namespace kovar
