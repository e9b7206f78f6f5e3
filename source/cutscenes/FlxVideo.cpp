/*
 * Plays a video over the game and reports its end once. The state lives in a Session shared with
 * the bitmap's callbacks, so playback and the finish callback do not depend on the FlxVideo
 * object. A single post-update hook copies the game's volume to the running sessions. On
 * completion or error the session first takes the bitmap off the stage and then runs the callback.
 */
#include "cutscenes/FlxVideo.h"

#include "vlc/VlcBitmap.h"

#include "engine/core/EngineHooks.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

#include <filesystem>

// What outlives the FlxVideo object: the bitmap, the finish callback and whether it ran. The bitmap's
// callbacks and the volume hook hold it, not the object.
struct FlxVideo::Session {
    std::shared_ptr<VlcBitmap> bitmap;
    std::function<void()> finishCallback;
    bool finished = false;
    // While true, the volume follows the game's; clearing it makes the hook drop the session on
    // its next run.
    bool volumeHooked = false;

    void finish() {
        volumeHooked = false;
        if (finished) return;
        // Set before the call, so a callback that leads back here does not run twice. The callback
        // is copied, so it may be replaced while it runs.
        finished = true;
        if (auto cb = finishCallback) cb();
    }
    // Stop, dispose, off the stage.
    void end() {
        volumeHooked = false;
        if (!bitmap) return;
        // The local copy keeps the bitmap alive through the teardown. The stage check below lets
        // end() run again without removing it twice.
        auto b = bitmap;
        b->stop();
        b->dispose();
        if (VlcBitmap::onStage(*b)) VlcBitmap::removeFromStage(b);
    }
};

std::shared_ptr<VlcBitmap> FlxVideo::vlcBitmap;
std::function<void(VlcBitmap&, bool)> FlxVideo::applyFocus;

namespace {

// Sessions whose volume follows the game's every frame.
std::vector<std::weak_ptr<FlxVideo::Session>>& volumeSessions() {
    // The pointers are weak, so being listed here does not keep a session alive.
    static std::vector<std::weak_ptr<FlxVideo::Session>> s;
    return s;
}

// Installs one hook for the whole program, however many videos are started.
void hookVolume() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    talvi::engineHooks().postUpdate.add(talvi::hookOrder::MAIN_THREAD, [](double) {
        auto& list = volumeSessions();
        std::erase_if(list, [](auto& w) {
            auto s = w.lock();
            return !s || !s->volumeHooked;
        });
        // Loops over a copy, so the list may change while volumes are being set.
        for (auto& w : std::vector<std::weak_ptr<FlxVideo::Session>>(list))
            if (auto s = w.lock(); s && s->volumeHooked && s->bitmap)
                s->bitmap->setVolumeField(FlxVideo::volumeFor(FlxG::sound.volume, FlxG::sound.muted));
    });
}

} // namespace

FlxVideo::FlxVideo(const std::string& name)
    : session_(std::make_shared<Session>()), finishCallback(session_->finishCallback) {
    // A handler installed earlier is kept.
    if (!applyFocus)
        applyFocus = [](VlcBitmap& b, bool play) {
            if (play)
                b.resume();
            else
                b.pause();
        };
    auto bitmap = std::make_shared<VlcBitmap>();
    session_->bitmap = bitmap;
    vlcBitmap = bitmap;
    bitmap->setHeight(VlcBitmap::stageHeight());
    // The width follows from a 16:9 shape: a stage height of 720 gives about 1280.
    bitmap->setWidth(VlcBitmap::stageHeight() * 1.7777777777777777);

    std::weak_ptr<Session> weak = session_;
    bitmap->onComplete = [weak] {
        if (auto s = weak.lock()) {
            // The video is off the stage before the callback runs, so the callback can start the
            // next one.
            s->end();
            s->finish();
        }
    };
    bitmap->onError = [weak] {
        if (auto s = weak.lock()) {
            talvi::trace("An error has occured while trying to load the video.\n"
                         "Please, check if the file you're loading exists.");
            s->end();
            s->finish();
        }
    };
    // Must be set before fixVolume(), which does nothing without it, and before the hook next
    // prunes its list.
    session_->volumeHooked = true;
    hookVolume();
    volumeSessions().push_back(session_);

    bitmap->repeat = 0;
    bitmap->inWindow = false;
    bitmap->fullscreen = false;
    bitmap->setVolumeField(0);
    fixVolume();

    VlcBitmap::addToStage(bitmap);
    bitmap->play(checkFile(name));
    // The bitmap's callbacks keep the session (and so the finish callback) alive until the video ends.
    bitmap->onVideoReady = [keep = session_] {};
}

FlxVideo::~FlxVideo() = default;

// A name without a colon is taken relative to the working directory: "videos/a.mp4" in
// "/games/app" becomes "/games/app/videos/a.mp4". Names with a colon, such as URLs, are returned
// unchanged.
std::string FlxVideo::checkFile(const std::string& fileName) {
    if (fileName.find(':') == std::string::npos) {
        std::string cwd = std::filesystem::current_path().string();
        if (!cwd.empty() && cwd.back() == '/') cwd.pop_back();
        return cwd + "/" + fileName;
    }
    if (fileName.find("file://") != std::string::npos || fileName.find("http") != std::string::npos)
        return fileName;
    return fileName;
}

double FlxVideo::volumeFor(double masterVolume, bool muted) {
    if (!muted && masterVolume > 0.01) return masterVolume * 0.5 + 0.5;
    return 0;
}

void FlxVideo::fixVolume() {
    if (session_->volumeHooked && session_->bitmap)
        session_->bitmap->setVolumeField(volumeFor(FlxG::sound.volume, FlxG::sound.muted));
}

// Ends the video by hand in the same way as the bitmap's own callback; if it has already finished,
// finishCallback does not run again.
void FlxVideo::onVLCComplete() {
    session_->end();
    session_->finish();
}

void FlxVideo::onVLCError() {
    talvi::trace("An error has occured while trying to load the video.\n"
                 "Please, check if the file you're loading exists.");
    session_->end();
    session_->finish();
}

void FlxVideo::onFocus() {
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, true);
}

void FlxVideo::onFocusLost() {
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, false);
}

void FlxVideo::registerType(talvi::TypeBuilder<FlxVideo>& type) {
    type.name("FlxVideo");
}
