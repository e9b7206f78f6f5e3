/*
 * Plays a video through libVLC and draws it as a sprite over the game. Putting a bitmap on the
 * stage creates its native record and, the first time, hooks the shared frame loop; play needs
 * that record and gives up without it. Each frame turns pending event slots into state and
 * callbacks, then copies a decoded picture into the bitmap's pixels, which are drawn scaled to the
 * requested size. The library's threads write to the native record, through atomics or under its
 * lock, and callbacks run on the game thread.
 */
#include "vlc/VlcBitmap.h"

#include "vlc/VlcNativePlayer.h"

#include "engine/core/Application.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"
#include "engine/sys/Trace.h"

#include <vlc/vlc.h>

#include <algorithm>

std::vector<std::string> VlcBitmap::instanceArguments;

namespace {

// Bitmaps are drawn in the order they were added, later ones on top, and the list's share keeps
// each one alive until it is removed.
std::vector<std::shared_ptr<VlcBitmap>>& stage() {
    static std::vector<std::shared_ptr<VlcBitmap>> s;
    return s;
}

// Hooks the video layer into the frame once: the per-frame loop after the update, the drawing above
// the cameras and below the frame counter, the resize.
void hookStage() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    auto& h = talvi::engineHooks();
    h.postUpdate.add(talvi::hookOrder::MAIN_THREAD, [](double) {
        // A callback raised in vLoop may add or remove bitmaps, so the walk goes over a copy,
        // whose shares also keep a removed bitmap alive until the walk ends.
        for (auto& b : std::vector<std::shared_ptr<VlcBitmap>>(stage()))
            b->vLoop();
    });
    h.postDraw.add(talvi::hookOrder::OVERLAYS - 1, [] { VlcBitmap::drawStage(); });
    h.resized.add(talvi::hookOrder::OVERLAYS, [](int, int) {
        for (auto& b : std::vector<std::shared_ptr<VlcBitmap>>(stage()))
            b->onResize();
    });
}

} // namespace

VlcBitmap::VlcBitmap() = default;
VlcBitmap::~VlcBitmap() = default;

void VlcBitmap::trace(const std::string& what) const {
    talvi::trace(what);
}

double VlcBitmap::stageHeight() {
    return FlxG::height;
}

void VlcBitmap::addToStage(const std::shared_ptr<VlcBitmap>& bitmap) {
    if (!bitmap || onStage(*bitmap)) return;
    hookStage();
    stage().push_back(bitmap);
    bitmap->onAddedToStage();
}

void VlcBitmap::removeFromStage(const std::shared_ptr<VlcBitmap>& bitmap) {
    auto& s = stage();
    s.erase(std::remove(s.begin(), s.end(), bitmap), s.end());
}

bool VlcBitmap::onStage(const VlcBitmap& bitmap) {
    for (auto& b : stage())
        if (b.get() == &bitmap) return true;
    return false;
}

void VlcBitmap::drawStage() {
    for (auto& b : std::vector<std::shared_ptr<VlcBitmap>>(stage())) {
        if (!b->view_ || !b->bitmapData || b->bitmapData->disposed()) continue;
        auto& v = *b->view_;
        v.x = b->x;
        v.y = b->y;
        v.antialiasing = b->smoothing;
        // With origin and offset at zero the picture grows from its top left corner at x, y: a
        // 640x360 frame requested at 1280x720 gets a scale of 2 both ways.
        double w = b->width_.value_or(b->videoWidth), h = b->height_.value_or(b->videoHeight);
        if (v.frameWidth > 0 && v.frameHeight > 0) v.scale.set(w / v.frameWidth, h / v.frameHeight);
        v.origin.set(0, 0);
        v.offset.set(0, 0);
        v.drawOn(nullptr);
    }
}

void VlcBitmap::onAddedToStage() {
    // A bitmap taken off the stage and put back keeps its record and player. instanceArguments is
    // read here, so later changes reach only records made afterwards.
    if (!libvlc_) libvlc_ = std::make_unique<VlcNativePlayer>(instanceArguments);
    looping_ = true;
}

void VlcBitmap::onResize() {
    // Replaces any requested size with a 16:9 box as high as the stage: 720 gives a width of 1280.
    setHeight(stageHeight());
    setWidth(stageHeight() * 1.7777777777777777);
}

void VlcBitmap::setVolumeField(double value) {
    if (libvlc_ && initComplete) libvlc_->setNativeVolume(value * 100);
    volume_ = value;
}

// Sends the value without storing it: a call before the video has started is lost, since
// videoInitComplete sends volume_.
void VlcBitmap::setVolume(double value) {
    if (libvlc_ && initComplete) libvlc_->setNativeVolume(value * 100);
}

double VlcBitmap::getVolume() const {
    return libvlc_ && initComplete && libvlc_->player ? libvlc_audio_get_volume(libvlc_->player) : 0;
}

int VlcBitmap::getTime() const {
    return libvlc_ && initComplete ? int(libvlc_->getNativeTime()) : 0;
}

double VlcBitmap::getFPS() const {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return libvlc_ && initComplete && libvlc_->player ? libvlc_media_player_get_fps(libvlc_->player) : 0;
#pragma GCC diagnostic pop
}

void VlcBitmap::play(const std::optional<std::string>& source) {
    if (!libvlc_) {
        trace("The video is not on the stage yet: nothing to play");
        return;
    }
    auto& n = *libvlc_;
    // Set before openMedia, which writes the count into the media's options.
    n.repeatCount = repeat;
    if (source) {
        n.openMedia(*source);
        // Drops the former video's picture: while hasFrames is false copyFrame returns early,
        // until formatCallback has set up new buffers.
        std::lock_guard lock(n.frameLock);
        n.frameA.clear();
        n.frameB.clear();
        n.hasFrames = false;
    }
    if (n.player) {
        if (source) {
            // openMedia made a new player, so the callbacks and events are bound again, and before
            // playback starts.
            if (!inWindow) n.setVideoCallbacks();
            n.attachPlayerEvents();
        }
        libvlc_media_player_play(n.player);
        if (source && inWindow) libvlc_set_fullscreen(n.player, fullscreen);
        if (source && !inWindow) libvlc_audio_set_volume(n.player, 0);
    } else if (source) {
        // No player for that path: the same end as a file the library cannot open.
        n.errorSlot = 1;
    }
    if (onPlay) onPlay();
}

// Clearing isPlaying ends the copying at once. The library's own stopped event can raise onStop
// again from checkFlags, so a handler has to bear two calls.
void VlcBitmap::stop() {
    isPlaying = false;
    if (libvlc_ && libvlc_->player) libvlc_media_player_stop(libvlc_->player);
    if (onStop) onStop();
}

void VlcBitmap::pause() {
    isPlaying = false;
    if (libvlc_ && libvlc_->player) libvlc_media_player_set_pause(libvlc_->player, 1);
    if (onPause) onPause();
}

void VlcBitmap::resume() {
    isPlaying = true;
    if (libvlc_ && libvlc_->player) libvlc_media_player_set_pause(libvlc_->player, 0);
    if (onResume) onResume();
}

// The position is a fraction of the whole video, not a time: 0.5 in a 60 s video goes to 30 s.
void VlcBitmap::seek(double position) {
    if (libvlc_ && libvlc_->player) libvlc_media_player_set_position(libvlc_->player, float(position));
    if (onSeek) onSeek();
}

void VlcBitmap::dispose() {
    looping_ = false;
    onVideoReady = onComplete = onPause = onPlay = onResume = onSeek = onStop = onBuffer = onProgress =
        onError = nullptr;
    isDisposed = true;
    // The native record goes last: its destructor detaches the events and stops the player (after which
    // the library calls nothing of it), then releases player, media, instance and buffers.
    libvlc_.reset();
}

void VlcBitmap::vLoop() {
    if (!looping_) return;
    checkFlags();
    // Asked again because a callback raised by checkFlags may have called dispose, which clears
    // looping_ and the record render needs.
    if (looping_) render();
}

void VlcBitmap::checkFlags() {
    if (isDisposed || !libvlc_) return;
    auto& n = *libvlc_;
    // Turns 1 into -1 in one atomic step, so an event is handled once even as the library's thread
    // writes. Two pauses between two polls raise onPause once; one that arrives after the exchange
    // waits for the next poll.
    auto take = [](std::atomic<int32_t>& slot) {
        int32_t expected = 1;
        return slot.compare_exchange_strong(expected, -1);
    };
    // Every raise below may dispose the bitmap: the record is looked at again after each.
    if (take(n.playingSlot) && !initComplete) {
        isPlaying = true;
        // Raised before the setup, which sends the stored volume only when this is set. Later
        // starts still have their slot taken but skip this block; resume sets isPlaying itself.
        initComplete = true;
        videoInitComplete();
    }
    if (!libvlc_) return;
    if (take(libvlc_->pausedSlot)) {
        isPlaying = false;
        if (onPause) onPause();
    }
    if (!libvlc_) return;
    if (take(libvlc_->stoppedSlot)) {
        isPlaying = false;
        if (onStop) onStop();
    }
    if (!libvlc_) return;
    if (take(libvlc_->endReachedSlot)) {
        isPlaying = false;
        // Called through a copy: dispose inside the handler clears onComplete, which would destroy
        // the function while it runs.
        if (auto cb = onComplete) cb();
    }
    if (!libvlc_) return;
    if (libvlc_->timeSlot != -1) {
        // This slot holds a time, not a flag, and is not taken: onProgress is raised on each poll,
        // even if the time has not moved.
        time = libvlc_->timeSlot;
        if (onProgress) onProgress();
    }
    if (!libvlc_) return;
    if (take(libvlc_->errorSlot)) {
        trace("VLC ERROR - File not found?");
        if (auto cb = onError) cb();
    }
    if (!libvlc_) return;
    if (take(libvlc_->seekableSlot) && onSeek) onSeek();
}

void VlcBitmap::videoInitComplete() {
    if (!libvlc_ || !libvlc_->player) return;
    auto& n = *libvlc_;
    unsigned w = 0, h = 0;
    libvlc_video_get_size(n.player, 0, &w, &h);
    videoWidth = int(w);
    videoHeight = int(h);
    duration = n.media ? double(libvlc_media_get_duration(n.media)) : 0;
    length = double(libvlc_media_player_get_length(n.player));
    if (bitmapData) bitmapData->dispose();
    // A size not known yet reads as 0, hence the minimum of one pixel; copyFrame makes a bitmap of
    // the right size later.
    bitmapData = std::make_shared<BitmapData>(std::max(videoWidth, 1), std::max(videoHeight, 1), true, 0);
    bitmapData->rgba();
    smoothing = true;
    view_ = std::make_shared<FlxSprite>();
    view_->loadGraphic(FlxGraphic::fromBitmapData(bitmapData, true));
    // The first video's size becomes the request when none was made, and later pictures of another
    // size are stretched to it.
    if (!width_) width_ = videoWidth;
    if (!height_) height_ = videoHeight;
    frameSize = videoWidth * videoHeight * 4;
    if (libvlc_ && initComplete) libvlc_->setNativeVolume(volume_ * 100);
    initComplete = true;
    if (onVideoReady) onVideoReady();
}

void VlcBitmap::copyFrame() {
    auto& n = *libvlc_;
    std::lock_guard lock(n.frameLock);
    // lockCallback flips as it hands a buffer out, so `flip` names the buffer written last. The
    // decoder holds the same lock while writing, so the picture read here is complete.
    const auto& buffer = n.flip ? n.frameB : n.frameA;
    if (!n.hasFrames || buffer.empty()) return;
    // The buffers may be taller or wider than the picture (the library pads them): the rows are
    // frameWidth pixels apart and the picture is the visible part.
    size_t pitch = size_t(n.frameWidth) * 4;
    if (n.formatChanged) {
        n.formatChanged = false;
        unsigned vw = 0, vh = 0;
        if (n.player) libvlc_video_get_size(n.player, 0, &vw, &vh);
        // A 1920x1080 picture in a buffer 1088 rows high gives a height of 1080; if the library
        // reports no size, the whole buffer is taken.
        int w = int(vw ? std::min(vw, n.frameWidth) : n.frameWidth);
        int h = int(vh ? std::min(vh, n.frameHeight) : n.frameHeight);
        if (!bitmapData || bitmapData->width != w || bitmapData->height != h) {
            // A picture of another size: a bitmap and texture of that size.
            if (bitmapData) bitmapData->dispose();
            bitmapData = std::make_shared<BitmapData>(std::max(w, 1), std::max(h, 1), true, 0);
            view_ = std::make_shared<FlxSprite>();
            view_->loadGraphic(FlxGraphic::fromBitmapData(bitmapData, true));
            videoWidth = w;
            videoHeight = h;
            frameSize = w * h * 4;
        }
    }
    if (!bitmapData) return;
    int w = std::min<int>(bitmapData->width, int(n.frameWidth));
    int h = std::min<int>(bitmapData->height, int(n.frameHeight));
    auto& px = bitmapData->rgba();
    uint8_t* out = px.data();
    const uint8_t* in = buffer.data();
    size_t outPitch = size_t(bitmapData->width) * 4;
    for (int row = 0; row < h; ++row) {
        // The two sides step differently: with a buffer 736 pixels wide and a picture of 720, row
        // 1 is read at byte 2944 and written at 2880.
        size_t src = size_t(row) * pitch, dst = size_t(row) * outPitch;
        if (src + size_t(w) * 4 > buffer.size() || dst + size_t(w) * 4 > px.size()) break;
        // RV32 is B, G, R and an unused byte: swapped into R, G, B with alpha forced opaque.
        for (int col = 0; col < w; ++col) {
            const uint8_t* p = in + src + size_t(col) * 4;
            uint8_t* q = out + dst + size_t(col) * 4;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = 255;
        }
    }
    bitmapData->markDirty();
}

void VlcBitmap::render() {
    int now = FlxG::game                      ? FlxG::game->ticks()
              : talvi::Application::current() ? int(talvi::Application::current()->clock().now() * 1000)
                                              : 0;
    // At 60 frames a second about every second frame copies: 16 ms after the last copy is too
    // soon, 33 ms is enough.
    if (now - oldTime <= 28) return;
    oldTime = now;
    if (!isPlaying || !libvlc_) return;
    try {
        copyFrame();
    } catch (const std::exception& e) {
        // The throw has already released frameLock, so the handler may dispose the record and its
        // mutex.
        trace(std::string("error: ") + e.what());
        if (auto cb = onError) cb();
    }
}

void VlcBitmap::statusOnOpening() {
    if (onOpening) onOpening();
}

void VlcBitmap::statusOnBuffering() {
    trace("buffering");
    if (onBuffer) onBuffer();
}
