#pragma once
#include "engine/core/FlxSignal.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/input/FlxInputState.h"
#include "engine/input/FlxKey.h"

#include <SDL_events.h>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace talvi {

// One key going down or up, with the time SDL stamped on it, so a press can be judged at the moment
// it happened rather than at the frame.
struct KeyboardEvent {
    int keyCode = FlxKey::NONE;
    uint32_t timestamp = 0; // milliseconds (SDL_GetTicks time base)
    double time = 0;        // the same moment on the application clock (seconds); headless: when handled,
                            // or the moment an injected event carries
    bool repeat = false;    // the system's key repeat of a held key
    bool down = true;
    bool shiftKey = false, ctrlKey = false, altKey = false;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
};

} // namespace talvi

// The keyboard: per key pressed / just pressed / just released in the current frame, and key-down
// and key-up listeners raised as events arrive (after the key's state is updated, so a system repeat
// of a held key is never "just pressed"; repeats reach the listeners with `repeat` set).
// The one instance is FlxG::keys.
class FlxKeyboard {
    TALVI_REFLECT_STRUCT(FlxKeyboard)

  public:
    using List = std::vector<int>;

    bool enabled = true;
    // Keys whose default handling by the platform is held back. SDL gives none of ours a default
    // action, so the list only carries what the game sets.
    List preventDefaultKeys;

    bool pressed(int key) const { return checkStatus(key, FlxInputState::PRESSED); }
    bool justPressed(int key) const { return checkStatus(key, FlxInputState::JUST_PRESSED); }
    bool justReleased(int key) const { return checkStatus(key, FlxInputState::JUST_RELEASED); }
    // FlxKey::ANY matches any key; NONE and unknown codes never match (RELEASED: always true).
    bool checkStatus(int key, int state) const;

    bool anyPressed(const List& keys) const { return anyCheck(keys, FlxInputState::PRESSED); }
    bool anyJustPressed(const List& keys) const { return anyCheck(keys, FlxInputState::JUST_PRESSED); }
    bool anyJustReleased(const List& keys) const { return anyCheck(keys, FlxInputState::JUST_RELEASED); }
    bool anyCheck(const List& keys, int state) const;

    // The lowest code in that state this frame, FlxKey::NONE when none.
    int firstPressed() const { return firstWith(FlxInputState::PRESSED); }
    int firstJustPressed() const { return firstWith(FlxInputState::JUST_PRESSED); }
    int firstJustReleased() const { return firstWith(FlxInputState::JUST_RELEASED); }

    // By key name for scripts ("SPACE", "A"); an unknown name is false.
    bool pressedByName(std::string_view name) const { return pressed(codeOf(name)); }
    bool justPressedByName(std::string_view name) const { return justPressed(codeOf(name)); }
    bool justReleasedByName(std::string_view name) const { return justReleased(codeOf(name)); }

    // Listeners of key events. Raised for keys without a code too (keyCode NONE).
    FlxTypedSignal<const talvi::KeyboardEvent&> onKeyDown, onKeyUp;
    // The sound tray's volume keys: set by the sound module, called for every key-down after the listeners.
    std::function<void(const talvi::KeyboardEvent&)> onTrayKey;

    // Frame plumbing (the engine calls these; tests may too).
    void handleEvent(const SDL_Event& e);
    void beginFrame(); // just-pressed / just-released of the previous frame end
    void clearJust();  // a state switch: nothing counts as just pressed in the new state
    void reset();      // every key up, nothing just pressed (focus loss)

  private:
    static int codeOf(std::string_view name);
    int firstWith(int state) const;
    const talvi::InputFlags* flags(int key) const;
    std::array<talvi::InputFlags, FlxKey::MAX_CODE + 1> keys_{};
};
