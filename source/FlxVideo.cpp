#include "FlxVideo.h"

std::shared_ptr<VlcBitmap> FlxVideo::vlcBitmap;
std::function<void(VlcBitmap&, bool)> FlxVideo::applyFocus;

void FlxVideo::onFocus() {
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, true);
}

void FlxVideo::onFocusLost() {
    if (vlcBitmap && applyFocus) applyFocus(*vlcBitmap, false);
}
