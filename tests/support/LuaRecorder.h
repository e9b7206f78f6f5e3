#pragma once
#include "script/KovarLua.h"

#include "engine/dyn/Dynamic.h"

#include <string>
#include <vector>

namespace talvi::test {

// The recording script of tests/support/lua: it records every callback and global it gets.
inline std::string recorderScriptPath() {
    return std::string(TALVI_SOURCE_DIR) + "/tests/support/lua/recorder.lua";
}

// The callbacks the host received, in order ({event, args, count}).
inline Dynamic recordedCalls(KovarLua& host) {
    return host.call("recordedCalls", {});
}
// The event names alone.
inline std::vector<std::string> recordedEvents(KovarLua& host) {
    std::vector<std::string> out;
    Dynamic calls = recordedCalls(host);
    for (const auto& c : calls.elements())
        out.push_back(c.get("event").asString());
    return out;
}
// The globals the game set after the file ran, in order ({name, value}).
inline Dynamic recordedGlobals(KovarLua& host) {
    return host.call("recordedGlobals", {});
}
// The current value of a global.
inline Dynamic globalValue(KovarLua& host, const std::string& name) {
    return host.call("globalValue", {name});
}
inline void clearRecords(KovarLua& host) {
    host.call("clearRecords", {});
}
// What the recorder answers to `event` from now on.
inline void answer(KovarLua& host, const std::string& event, const Dynamic& value) {
    host.call("setAnswer", {event, value});
}

} // namespace talvi::test
