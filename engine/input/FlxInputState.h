#pragma once

// Trigger states of a key or button, as integer codes (bindings store these).
struct FlxInputState {
    enum Value : int { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };
};

namespace talvi {

// The state of one key or button within the current frame. A press and a release within one frame
// both count (justPressed and justReleased true, pressed false), so a quick tap is never lost.
struct InputFlags {
    bool down = false;
    bool justPressed = false;
    bool justReleased = false;

    void press() {
        if (down) return;
        down = true;
        justPressed = true;
    }
    void release() {
        if (!down) return;
        down = false;
        justReleased = true;
    }
    void roll() { justPressed = justReleased = false; }
    bool check(int state) const {
        switch (state) {
        case FlxInputState::JUST_PRESSED:
            return justPressed;
        case FlxInputState::PRESSED:
            return down;
        case FlxInputState::JUST_RELEASED:
            return justReleased;
        case FlxInputState::RELEASED:
            return !down;
        default:
            return false;
        }
    }
};

// Counts input frames and state changes, so actions can compute their check once per frame and
// still see events that arrive later in the same frame.
struct InputClock {
    static unsigned long long frame();
    static unsigned long long revision();
    static void nextFrame();
    static void changed();
};

} // namespace talvi
