/*
 * Keeps the last requested presence, a running flag and a count of start requests in static state.
 * Scripts reach the same changePresence as C++ callers, and each call replaces the whole stored
 * presence, whether or not the client is running.
 */
#include "DiscordClient.h"

#include "engine/script/LuaState.h"
#include "engine/sys/Trace.h"

#include <chrono>
#include <cmath>

DiscordClient::Presence DiscordClient::lastPresence;
bool DiscordClient::running_ = false;
int DiscordClient::startRequests_ = 0;

void DiscordClient::changePresence(const std::string& details, const std::string& state,
                                   const std::string& smallImageKey, bool hasStartTimestamp,
                                   double endTimestamp) {
    double start = 0;
    if (hasStartTimestamp)
        start = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
    // A positive end is a length in milliseconds counted from start. With start 1700000000500 and
    // end 90000 the sum is 1700000090500, and the stored whole seconds are 1700000000 and
    // 1700000090. Without a start time, start is 0 and the end stays as passed.
    if (endTimestamp > 0) endTimestamp += start;
    lastPresence = {details, state, smallImageKey, std::floor(start / 1000), std::floor(endTimestamp / 1000)};
}

void DiscordClient::addLuaCallbacks(talvi::LuaState& lua) {
    lua.registerFunction("changePresence", [](std::span<const talvi::Dynamic> args) {
        // A missing text is sent as none.
        auto text = [&](size_t i) {
            return i < args.size() && !args[i].isNull() ? args[i].toString() : std::string();
        };
        const bool start = args.size() > 3 && args[3].asBool();
        const double end = args.size() > 4 ? args[4].asFloat() : 0;
        changePresence(text(0), text(1), text(2), start, end);
        return talvi::Dynamic();
    });
}

void DiscordClient::initialize() {
    // Counts repeated requests too, while the two start traces appear only when the client was
    // stopped.
    ++startRequests_;
    if (!running_) {
        running_ = true;
        talvi::trace("Discord Client starting...");
        talvi::trace("Discord Client started.");
    }
    talvi::trace("Discord Client initialized");
}

void DiscordClient::shutdown() {
    running_ = false;
}

void DiscordClient::resetToDefaults() {
    lastPresence = {};
    running_ = false;
    startRequests_ = 0;
}
