#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct libvlc_instance_t;
struct libvlc_media_t;
struct libvlc_media_player_t;
struct libvlc_event_manager_t;
struct libvlc_event_t;

// The native record of one video bitmap: event slots written by libVLC's event thread and two picture
// buffers written by its video thread, read by the game thread.
class VlcNativePlayer {
  public:
    // Slot values: 0 idle, 1 pending, -1 handled.
    std::atomic<int32_t> playingSlot{0}, pausedSlot{0}, stoppedSlot{0}, endReachedSlot{0}, errorSlot{0},
        seekableSlot{0};
    std::atomic<int32_t> timeSlot{0};

    // Guards the buffers, their size and `flip`.
    std::mutex frameLock;
    std::vector<uint8_t> frameA, frameB;
    bool hasFrames = false;
    bool formatChanged = false; // set by the format callback, cleared by the copy that follows
    unsigned frameWidth = 0, frameHeight = 0;
    bool flip = false;

    libvlc_instance_t* instance = nullptr;
    libvlc_media_t* media = nullptr;
    libvlc_media_player_t* player = nullptr;
    libvlc_event_manager_t* events = nullptr;
    int32_t repeatCount = 0;
    // The last volume asked of the library (0 to 100); -1 before any.
    std::atomic<int> requestedVolume{-1};

    // libvlc_new with these arguments (none of its own in the game) after "--no-lua".
    explicit VlcNativePlayer(const std::vector<std::string>& arguments = {});
    // Detaches the events, stops, then releases player, media and instance.
    ~VlcNativePlayer();
    VlcNativePlayer(const VlcNativePlayer&) = delete;
    VlcNativePlayer& operator=(const VlcNativePlayer&) = delete;

    // A file location or a plain path ("scheme://" absent: opened as a path).
    void openMedia(const std::string& path);
    void setNativeVolume(double value);
    int64_t getNativeTime() const;
    void attachPlayerEvents();
    void detachPlayerEvents();
    // Sets the format, lock and unlock callbacks on the player (bitmap mode).
    void setVideoCallbacks();

    static unsigned formatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                   unsigned* pitches, unsigned* lines);
    static void* lockCallback(void* opaque, void** planes);
    static void unlockCallback(void* opaque, void* picture, void* const* planes);
    static void onPlayerEvent(const libvlc_event_t* event, void* data);

  private:
    bool attached_ = false;
};
