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

uint32_t colorFromText(const std::string& color) {
    const std::string full = color.rfind("0x", 0) == 0 ? color : "0xff" + color;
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
        if (overflow) value = 0xFFFFFFFFull;
    }
    auto bits = uint32_t(value);
    return negative ? uint32_t(0u - bits) : bits;
}

namespace {

using Args = std::span<const Dynamic>;

// Score changes always go through the rating recomputation, which pushes the counters to scripts.
template <int PlayState::*Counter, bool Add> Dynamic scoreRow(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    if (Add)
        (*s).*Counter += whole(args, 0);
    else
        (*s).*Counter = whole(args, 0);
    s->RecalculateRating();
    return {};
}

Dynamic setHealth(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock()) s->health = number(args, 0);
    return {};
}

Dynamic addHealth(KovarLua&, Args args) {
    if (auto s = PlayState::instance.lock()) s->health += number(args, 0);
    return {};
}

Dynamic getHealth(KovarLua&, Args) {
    auto s = PlayState::instance.lock();
    return s ? Dynamic(s->health) : Dynamic(0);
}

Dynamic getColorFromHex(KovarLua&, Args args) {
    return Dynamic(int32_t(colorFromText(text(args, 0))));
}

enum class KeyState { JustPressed, Held, JustReleased };

// The lanes' control names per state; the menu actions exist only as just pressed.
template <KeyState State> Dynamic keyRow(KovarLua&, Args args) {
    const std::string name = text(args, 0);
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
        if (State == KeyState::JustPressed) control += "_P";
        if (State == KeyState::JustReleased) control += "_R";
    } else if (State == KeyState::JustPressed) {
        for (const auto& [script, game] : actions)
            if (name == script) control = game;
    }
    if (control.empty()) return false;
    auto s = PlayState::instance.lock();
    return s && s->getControl(control);
}

template <KeyState State> Dynamic mouseRow(KovarLua&, Args args) {
    const std::string button = text(args, 0);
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

Dynamic getMouseX(KovarLua&, Args args) {
    return FlxG::mouse.getScreenPosition(KovarLua::cameraFromString(text(args, 0))).x;
}

Dynamic getMouseY(KovarLua&, Args args) {
    return FlxG::mouse.getScreenPosition(KovarLua::cameraFromString(text(args, 0))).y;
}

} // namespace

void addScoreRows(Rows& rows) {
    rows.insert({
        {"addScore", scoreRow<&PlayState::songScore, true>},
        {"addMisses", scoreRow<&PlayState::songMisses, true>},
        {"addHits", scoreRow<&PlayState::songHits, true>},
        {"setScore", scoreRow<&PlayState::songScore, false>},
        {"setMisses", scoreRow<&PlayState::songMisses, false>},
        {"setHits", scoreRow<&PlayState::songHits, false>},
        {"setHealth", setHealth},
        {"addHealth", addHealth},
        {"getHealth", getHealth},
        {"getColorFromHex", getColorFromHex},
        {"keyJustPressed", keyRow<KeyState::JustPressed>},
        {"keyPressed", keyRow<KeyState::Held>},
        {"keyReleased", keyRow<KeyState::JustReleased>},
        {"mouseClicked", mouseRow<KeyState::JustPressed>},
        {"mousePressed", mouseRow<KeyState::Held>},
        {"mouseReleased", mouseRow<KeyState::JustReleased>},
        {"getMouseX", getMouseX},
        {"getMouseY", getMouseY},
    });
}

} // namespace kovar
