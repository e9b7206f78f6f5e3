#include "DiscordClient.h"

#include "MainMenuState.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"

#include <chrono>

bool DiscordClient::running_ = false;
int DiscordClient::startRequests_ = 0;
std::optional<DiscordClient::Presence> DiscordClient::last_;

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

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   double endTimestamp) {
    using namespace std::chrono;
    double start = 0;
    if (hasStartTimestamp)
        start = double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    if (endTimestamp > 0) endTimestamp += start;
    Presence p;
    p.details = details;
    p.state = state;
    p.smallImageKey = smallImageKey;
    p.largeImageKey = "icon";
    p.largeImageText = "Engine Version: " + MainMenuState::talviEngineVersion;
    p.startTimestamp = talvi::toInt32(start / 1000);
    p.endTimestamp = talvi::toInt32(endTimestamp / 1000);
    last_ = p;
}

void DiscordClient::reset() {
    running_ = false;
    startRequests_ = 0;
    last_.reset();
}
