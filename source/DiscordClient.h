#pragma once
#include <string>

// The rich-presence client. So far the presence the game asks for is only kept; the connection comes
// with the presence work.
class DiscordClient {
  public:
    struct Presence {
        std::string details, state, smallImageKey;
        double startTimestamp = 0, endTimestamp = 0; // whole seconds
    };
    static Presence lastPresence;

    static void changePresence(const std::string& details, const std::string& state,
                               const std::string& smallImageKey = "", bool hasStartTimestamp = false,
                               double endTimestamp = 0);
};
