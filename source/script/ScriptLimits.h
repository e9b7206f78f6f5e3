#pragma once
#include "engine/script/LuaState.h"

#include <chrono>
#include <string>
#include <string_view>

// The limits every script of the game runs under. Compiled in on purpose: they are neither saved with
// the settings nor reachable by name, so no script or settings file can lift them.
namespace kovar {

using namespace std::chrono_literals;

// Loading a file and its onCreate may build a whole stage; any other call is one step of a frame.
inline constexpr std::chrono::milliseconds kLoadBudget = 5000ms;
inline constexpr std::chrono::milliseconds kCallBudget = 1000ms;
inline constexpr size_t kStateMemory = size_t(512) << 20;
inline constexpr size_t kTotalMemory = size_t(1024) << 20;

inline talvi::LuaSandbox scriptSandbox() {
    talvi::LuaSandbox sandbox;
    sandbox.limits = {kLoadBudget, kCallBudget, kStateMemory, kTotalMemory};
    return sandbox;
}

} // namespace kovar

namespace kovar {

// After an entry into a script's state (`what`: the callback or step that ran): true when the script
// must be closed the way a failed load is, because it ran past its budget or a call failed on the
// memory cap. Either limit gives a trace line naming the script and the step.
// The step's name is `what` followed by `name` ("setting " and the variable), joined only for a trace.
bool limitStops(talvi::LuaState& state, const std::string& script, std::string_view what, bool failed,
                std::string_view name = {});

} // namespace kovar
