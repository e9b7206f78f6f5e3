#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The rich-presence client as the menus use it. The connection to the chat client comes with its own
// work; until then a start request only marks the one client as running and presences are kept as
// the last record sent, so nothing here reaches outside the process.
class DiscordClient {
  public:
    struct Presence {
        std::string details;
        std::optional<std::string> state;
        std::optional<std::string> smallImageKey;
        std::string largeImageKey;
        std::string largeImageText;
        int32_t startTimestamp = 0;
        int32_t endTimestamp = 0;
    };

    // One client lives however often it is asked to start.
    static void initialize();
    // Safe to call any number of times, started or not.
    static void shutdown();
    static void changePresence(const std::string& details, const std::optional<std::string>& state,
                               const std::optional<std::string>& smallImageKey = std::nullopt,
                               bool hasStartTimestamp = false, double endTimestamp = 0);

    static bool running() { return running_; }
    static int startRequests() { return startRequests_; }
    static const std::optional<Presence>& lastPresence() { return last_; }
    // Back to a process that never started a client (tests).
    static void reset();

  private:
    static bool running_;
    static int startRequests_;
    static std::optional<Presence> last_;
};
