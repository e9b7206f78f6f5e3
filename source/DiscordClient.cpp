#include "DiscordClient.h"

#include <chrono>
#include <cmath>

DiscordClient::Presence DiscordClient::lastPresence;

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
