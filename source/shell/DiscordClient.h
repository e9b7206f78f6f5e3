#pragma once
#include <cstdint>
#include <string>

class KovarLua;
namespace talvi {
class LuaState;
}

// The rich-presence client: reports what the player does to the chat client over its local socket.
// One client thread (however often initialize runs) connects, answers the chat client and sends the
// latest presence; changePresence only hands the record over and never waits.
class DiscordClient {
  public:
    struct Presence {
        std::string details, state, smallImageKey;
        std::string largeImageKey = "icon", largeImageText;
        int64_t startTimestamp = 0, endTimestamp = 0; // whole seconds since 1970; 0 for none
    };
    // The record the game asked for last (game thread only).
    static Presence lastPresence;
    // The application registered with the chat service; a setting of ours.
    static std::string applicationId;

    // The record for these arguments at the time `nowMs` (milliseconds since 1970).
    static Presence makePresence(const std::string& details, const std::string& state,
                                 const std::string& smallImageKey, bool hasStartTimestamp,
                                 double endTimestamp, int64_t nowMs);
    static void changePresence(const std::string& details, const std::string& state,
                               const std::string& smallImageKey = "", bool hasStartTimestamp = false,
                               double endTimestamp = 0);

    // Starts the client thread unless it runs; returns at once.
    static void initialize();
    // Clears the activity, closes the connection, stops and joins the thread. Safe to call any number
    // of times, started or not.
    static void shutdown();
    static bool running();
    static int startRequests() { return startRequests_; }
    static void resetToDefaults();

    // Handlers of the chat client's events (the client thread).
    static void onReady();
    static void onError(int errorCode, const std::string& message);
    static void onDisconnected(int errorCode, const std::string& message);

    // Offers changePresence to the host's script.
    static void addLuaCallbacks(KovarLua& lua);
    // The same for a script host that has only its Lua state (the chart play-test's).
    static void addLuaCallbacks(talvi::LuaState& lua);

    // The JSON of one activity command (fields that are none, empty or 0 left out); null record: clear.
    static std::string activityCommand(const Presence* presence, int pid, const std::string& nonce);

  private:
    static int startRequests_;
};
