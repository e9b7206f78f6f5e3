#pragma once
#include <string>

namespace talvi {
class LuaState;
}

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

    // Offers "changePresence" to the scripts of that state.
    static void addLuaCallbacks(talvi::LuaState& lua);

    // One client lives however often the title asks for it; nothing here reaches outside the process.
    static void initialize();
    // Safe to call any number of times, started or not.
    static void shutdown();
    static bool running() { return running_; }
    static int startRequests() { return startRequests_; }
    static void resetToDefaults();

  private:
    static bool running_;
    static int startRequests_;
};
