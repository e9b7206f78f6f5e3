/*
 * Owns one libVLC instance, media and player, and turns the library's callbacks into data the game
 * thread can poll. openMedia replaces media and player; the caller then sets the video callbacks
 * and attaches the events, both bound to that player, before starting it. Events end in atomic
 * slots, while decoded pictures alternate between two buffers under frameLock.
 */
#include "vlc/VlcNativePlayer.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Attaching and detaching both walk this list, which keeps them matched. Types without a case in
// onPlayerEvent arrive there and are ignored.
constexpr libvlc_event_type_t kPlayerEvents[] = {
    libvlc_MediaPlayerPlaying,         libvlc_MediaPlayerSnapshotTaken,   libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerPaused,          libvlc_MediaPlayerStopped,         libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerPositionChanged, libvlc_MediaPlayerLengthChanged,   libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerPausableChanged, libvlc_MediaPlayerSeekableChanged,
};

const char* const kHardwareOptions[] = {":hwdec=vaapi",     ":ffmpeg-hw",        ":avcodec-hw=dxva2.lo",
                                        ":avcodec-hw=any",  ":avcodec-hw=dxva2", "--avcodec-hw=dxva2",
                                        ":avcodec-hw=vaapi"};

// Nothing to do on display, as the game thread fetches pictures itself, nor on cleanup, as the
// buffers stay until the next format or the destructor.
void noDisplay(void*, void*) {}
void noCleanup(void*) {}

} // namespace

VlcNativePlayer::VlcNativePlayer(const std::vector<std::string>& arguments) {
    // The library's own Lua plug-ins (meta readers, playlist parsers) would bind to the game's Lua
    // runtime in this process and crash it: they stay off.
    std::vector<const char*> argv{"--no-lua"};
    for (const auto& a : arguments)
        argv.push_back(a.c_str());
    // Null when the library cannot start; openMedia then returns early and no player is ever made.
    instance = libvlc_new(int(argv.size()), argv.data());
}

VlcNativePlayer::~VlcNativePlayer() {
    detachPlayerEvents();
    if (player) {
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
    }
    if (media) libvlc_media_release(media);
    if (instance) libvlc_release(instance);
    // Taken only after the stop, which waits for the video thread: that thread may itself be
    // waiting for this lock in lockCallback.
    std::lock_guard lock(frameLock);
    frameA.clear();
    frameB.clear();
    hasFrames = false;
}

void VlcNativePlayer::openMedia(const std::string& path) {
    std::printf("settin' path: %s\n", path.c_str());
    std::fflush(stdout);
    if (!instance) return;
    // Also clears attached_, without which attachPlayerEvents would return early and leave the new
    // player without events.
    detachPlayerEvents();
    if (player) {
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
        player = nullptr;
    }
    if (media) libvlc_media_release(media);
    // A location names its scheme; anything else is a file path, which the library turns into a
    // location itself (escaping included).
    bool location = path.find("://") != std::string::npos;
    media = location ? libvlc_media_new_location(instance, path.c_str())
                     : libvlc_media_new_path(instance, path.c_str());
    // The player is null by now, which VlcBitmap::play reports as an error.
    if (!media) return;
    player = libvlc_media_player_new_from_media(media);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Blocks until the media is parsed, so that videoInitComplete can read its duration later.
    libvlc_media_parse(media);
#pragma GCC diagnostic pop
    // The media handle is kept (and released with the player) rather than given up here, so nothing
    // below uses a handle this layer no longer owns.
    for (const char* option : kHardwareOptions)
        libvlc_media_add_option(media, option);
    // The count is fixed into the media here, 2 giving "input-repeat=2"; a later change of
    // repeatCount takes effect at the next openMedia.
    libvlc_media_add_option(media, ("input-repeat=" + std::to_string(repeatCount)).c_str());
}

// Caps and then truncates: 150 becomes 100 and 45.9 becomes 45. Both the game thread and the event
// thread call this, hence the atomic requestedVolume.
void VlcNativePlayer::setNativeVolume(double value) {
    value = std::min(value, 100.0);
    if (!player) return;
    requestedVolume = int(value);
    libvlc_audio_set_volume(player, int(value));
}

int64_t VlcNativePlayer::getNativeTime() const {
    return player ? libvlc_media_player_get_time(player) : 0;
}

void VlcNativePlayer::attachPlayerEvents() {
    if (!player || attached_) return;
    events = libvlc_media_player_event_manager(player);
    if (!events) return;
    for (auto type : kPlayerEvents)
        libvlc_event_attach(events, type, &VlcNativePlayer::onPlayerEvent, this);
    attached_ = true;
}

// The library finds a registration by type, function and data together, so these must equal the
// ones given when attaching.
void VlcNativePlayer::detachPlayerEvents() {
    if (!attached_ || !events) return;
    for (auto type : kPlayerEvents)
        libvlc_event_detach(events, type, &VlcNativePlayer::onPlayerEvent, this);
    attached_ = false;
}

void VlcNativePlayer::setVideoCallbacks() {
    if (!player) return;
    libvlc_video_set_format_callbacks(player, &VlcNativePlayer::formatCallback, &noCleanup);
    // The `this` given here is also what formatCallback receives, there through a pointer to it.
    libvlc_video_set_callbacks(player, &VlcNativePlayer::lockCallback, &VlcNativePlayer::unlockCallback,
                               &noDisplay, this);
}

unsigned VlcNativePlayer::formatCallback(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                         unsigned* pitches, unsigned* lines) {
    auto* self = static_cast<VlcNativePlayer*>(*opaque);
    // A four-character code without terminator. The library converts its pictures to this format,
    // whose four bytes per pixel copyFrame relies on.
    std::memcpy(chroma, "RV32", 4);
    pitches[0] = *width * 4;
    lines[0] = *height;
    size_t bytes = size_t(*width) * size_t(*height) * 4;
    std::lock_guard lock(self->frameLock);
    self->frameA.assign(bytes, 0);
    self->frameB.assign(bytes, 0);
    self->frameWidth = *width;
    self->frameHeight = *height;
    // True before the first picture is decoded: the buffers are zeroed, so a copy made now shows
    // opaque black.
    self->hasFrames = bytes > 0;
    self->formatChanged = true;
    // The number of picture buffers; 0 would tell the library that the setup failed.
    return 1;
}

void* VlcNativePlayer::lockCallback(void* opaque, void** planes) {
    auto* self = static_cast<VlcNativePlayer*>(opaque);
    // Stays locked after the return, until unlockCallback, so copyFrame waits while a picture is
    // being written.
    self->frameLock.lock();
    planes[0] = self->flip ? self->frameA.data() : self->frameB.data();
    self->flip = !self->flip;
    return nullptr;
}

void VlcNativePlayer::unlockCallback(void* opaque, void*, void* const*) {
    static_cast<VlcNativePlayer*>(opaque)->frameLock.unlock();
}

// Runs on a library thread, so it leaves the bitmap's state and callbacks to checkFlags, which
// polls these slots on the game thread.
void VlcNativePlayer::onPlayerEvent(const libvlc_event_t* event, void* data) {
    auto* self = static_cast<VlcNativePlayer*>(data);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        self->playingSlot = 1;
        // One on a scale of 100, not full volume.
        self->setNativeVolume(1);
        break;
    case libvlc_MediaPlayerPaused:
        self->pausedSlot = 1;
        break;
    case libvlc_MediaPlayerStopped:
        self->stoppedSlot = 1;
        break;
    case libvlc_MediaPlayerEndReached:
        self->endReachedSlot = 1;
        break;
    case libvlc_MediaPlayerEncounteredError:
        self->errorSlot = 1;
        break;
    case libvlc_MediaPlayerTimeChanged:
        self->timeSlot = int32_t(event->u.media_player_time_changed.new_time);
        break;
    case libvlc_MediaPlayerSeekableChanged:
        self->seekableSlot = 1;
        break;
    default:
        break;
    }
}
