// Score, health, colour texts and the player's input.
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"

#include <cctype>

using talvi::Dynamic;

namespace kovar {

// A text without "0x" is taken as opaque RGB: "FF0000" becomes "0xffFF0000" and reads 0xFFFF0000.
// A text that brings its own alpha needs the prefix, because "80FF0000" would become ten digits
// and saturate.
uint32_t colorFromText(const std::string& color) {
    const std::string full = color.rfind("0x", 0) == 0 ? color : "0xff" + color;
    // Both forms of full begin with "0x", so the digits start at index 2. Blanks or a sign can
    // only turn up here when the caller wrote the prefix, since the added one is followed by "ff".
    size_t i = 2;
    while (i < full.size() && (full[i] == ' ' || full[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < full.size() && (full[i] == '-' || full[i] == '+')) negative = full[i++] == '-';
    uint64_t value = 0;
    bool overflow = false;
    for (; i < full.size() && std::isxdigit(static_cast<unsigned char>(full[i])); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(full[i])));
        value = value * 16 + uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
        if (value > 0xFFFFFFFFull) overflow = true;
        // Once past 32 bits the value is pinned again after each digit, so value * 16 can't wrap
        // the 64-bit accumulator however long the text is.
        if (overflow) value = 0xFFFFFFFFull;
    }
    auto bits = uint32_t(value);
    // The minus sign wraps in 32 bits: "0x-1" gives 0xFFFFFFFF.
    return negative ? uint32_t(0u - bits) : bits;
}

namespace {

using Args = std::span<const Dynamic>;

// Score changes always go through the rating recomputation, which pushes the counters to scripts.
template <int PlayState::*Counter, bool Add> void scoreRow(KovarLua&, Whole value) {
    // The lock yields null when there is no gameplay screen, and the call then changes nothing.
    // Counter and Add are template arguments, so one body serves the add and set rows of score,
    // misses and hits.
    auto s = PlayState::instance.lock();
    if (!s) return;
    if (Add)
        (*s).*Counter += value.value;
    else
        (*s).*Counter = value.value;
    s->RecalculateRating();
}

// Health is written straight to the screen, without a clamp here and without the rating
// recomputation that the counters need.
void setHealth(KovarLua&, Number value) {
    if (auto s = PlayState::instance.lock()) s->health = value.value;
}

void addHealth(KovarLua&, Number value) {
    if (auto s = PlayState::instance.lock()) s->health += value.value;
}

// This has the raw row signature already, so it is registered without typed(). With no gameplay
// screen it answers 0 instead of nil.
Dynamic getHealth(KovarLua&, Args) {
    auto s = PlayState::instance.lock();
    return s ? Dynamic(s->health) : Dynamic(0);
}

Dynamic getColorFromHex(KovarLua&, Text color) {
    // The bits are handed over as a signed number, so opaque colours come out negative: "FFFFFF"
    // gives -1 and "FF0000" gives -65536.
    return Dynamic(int32_t(colorFromText(color.value)));
}

enum class KeyState { JustPressed, Held, JustReleased };

// The lanes' control names per state; the menu actions exist only as just pressed.
template <KeyState State> Dynamic keyRow(KovarLua&, Text key) {
    // Space is read from the keyboard directly, so it answers even without a gameplay screen; the
    // other names go through that screen's controls.
    const std::string& name = key.value;
    if (name == "space") {
        switch (State) {
        case KeyState::JustPressed:
            return FlxG::keys.justPressed(FlxKey::SPACE);
        case KeyState::Held:
            return FlxG::keys.pressed(FlxKey::SPACE);
        case KeyState::JustReleased:
            return FlxG::keys.justReleased(FlxKey::SPACE);
        }
    }
    static const char* const lanes[][2] = {
        {"left", "NOTE_LEFT"}, {"down", "NOTE_DOWN"}, {"up", "NOTE_UP"}, {"right", "NOTE_RIGHT"}};
    static const char* const actions[][2] = {
        {"accept", "ACCEPT"}, {"back", "BACK"}, {"pause", "PAUSE"}, {"reset", "RESET"}};
    std::string control;
    for (const auto& [script, game] : lanes)
        if (name == script) control = game;
    if (!control.empty()) {
        // The suffix picks the state: "left" becomes NOTE_LEFT_P when just pressed, NOTE_LEFT_R
        // when just released, and plain NOTE_LEFT while held.
        if (State == KeyState::JustPressed) control += "_P";
        if (State == KeyState::JustReleased) control += "_R";
    } else if (State == KeyState::JustPressed) {
        for (const auto& [script, game] : actions)
            if (name == script) control = game;
    }
    // An unknown name ends here, and so does a menu action asked for as held or released, such as
    // "accept" in keyPressed.
    if (control.empty()) return false;
    auto s = PlayState::instance.lock();
    return s && s->getControl(control);
}

template <KeyState State> Dynamic mouseRow(KovarLua&, Text name) {
    const std::string& button = name.value;
    // Left is the fallback, so a missing or unknown button name also reads the left button.
    int which = FlxMouse::LEFT;
    if (button == "middle")
        which = FlxMouse::MIDDLE;
    else if (button == "right")
        which = FlxMouse::RIGHT;
    const int state = State == KeyState::JustPressed    ? FlxInputState::JUST_PRESSED
                      : State == KeyState::JustReleased ? FlxInputState::JUST_RELEASED
                                                        : FlxInputState::PRESSED;
    return FlxG::mouse.check(which, state);
}

// The position depends on the camera named; cameraFromString turns an unknown or missing name into
// camGame.
Dynamic getMouseX(KovarLua&, Text camera) {
    return FlxG::mouse.getScreenPosition(KovarLua::cameraFromString(camera.value)).x;
}

Dynamic getMouseY(KovarLua&, Text camera) {
    return FlxG::mouse.getScreenPosition(KovarLua::cameraFromString(camera.value)).y;
}

} // namespace

void addScoreRows(Rows& rows) {
    // insert() keeps an entry that is already in the map, so a name registered earlier by another
    // family would win over the one here.
    rows.insert({
        {"addScore", typed<scoreRow<&PlayState::songScore, true>>},
        {"addMisses", typed<scoreRow<&PlayState::songMisses, true>>},
        {"addHits", typed<scoreRow<&PlayState::songHits, true>>},
        {"setScore", typed<scoreRow<&PlayState::songScore, false>>},
        {"setMisses", typed<scoreRow<&PlayState::songMisses, false>>},
        {"setHits", typed<scoreRow<&PlayState::songHits, false>>},
        {"setHealth", typed<setHealth>},
        {"addHealth", typed<addHealth>},
        {"getHealth", getHealth},
        {"getColorFromHex", typed<getColorFromHex>},
        {"keyJustPressed", typed<keyRow<KeyState::JustPressed>>},
        {"keyPressed", typed<keyRow<KeyState::Held>>},
        {"keyReleased", typed<keyRow<KeyState::JustReleased>>},
        {"mouseClicked", typed<mouseRow<KeyState::JustPressed>>},
        {"mousePressed", typed<mouseRow<KeyState::Held>>},
        {"mouseReleased", typed<mouseRow<KeyState::JustReleased>>},
        {"getMouseX", typed<getMouseX>},
        {"getMouseY", typed<getMouseY>},
    });
}

} // namespace kovar
