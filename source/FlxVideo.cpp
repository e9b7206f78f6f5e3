/*
 * Passes focus changes to the shared video bitmap through an installable callback, and gives each
 * video object a session of its own.
 */
#include "FlxVideo.h"

struct FlxVideo::Session {
    std::function<void()> finishCallback;
};

std::shared_ptr<VlcBitmap> FlxVideo::vlcBitmap;
std::function<void(VlcBitmap&, bool)> FlxVideo::applyFocus;

// finishCallback is initialized from the new session, so session_ has to be declared before it:
// members are initialized in declaration order.
FlxVideo::FlxVideo(const std::string&)
    : session_(std::make_shared<Session>()), finishCallback(session_->finishCallback) {}

FlxVideo::~FlxVideo() = default;

std::string FlxVideo::checkFile(const std::string& fileName) {
    return fileName;
}
double FlxVideo::volumeFor(double, bool) {
    return 0;
}
void FlxVideo::fixVolume() {}
void FlxVideo::onVLCComplete() {}
void FlxVideo::onVLCError() {}

void FlxVideo::onFocus() {
    // Calling an empty std::function throws, so the callback is tested as well as the bitmap.
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, true);
}

void FlxVideo::onFocusLost() {
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, false);
}

void FlxVideo::registerType(talvi::TypeBuilder<FlxVideo>& type) {
    type.name("FlxVideo");
}
