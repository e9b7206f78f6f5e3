#include "DiscordClient.h"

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
    if (endTimestamp > 0) endTimestamp += start;
    lastPresence = {details, state, smallImageKey, std::floor(start / 1000), std::floor(endTimestamp / 1000)};
}

void DiscordClient::initialize() {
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
