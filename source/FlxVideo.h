#pragma once
#include <functional>
#include <memory>

class VlcBitmap;

// The cut-scene video sprite; here only its focus statics, which the screens call.
class FlxVideo {
  public:
    // The bitmap of the last video started; never cleared.
    static std::shared_ptr<VlcBitmap> vlcBitmap;

    // Resumes / pauses that video; nothing when no video was ever started.
    static void onFocus();
    static void onFocusLost();

    // How the bitmap is resumed (true) or paused (false); installed with the video bitmap.
    static std::function<void(VlcBitmap&, bool play)> applyFocus;
};
