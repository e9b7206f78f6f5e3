/*
 * Turns SDL key events into per-key flags that can be polled, and into listener calls as each
 * event arrives. handleEvent updates keys_ before it notifies, so a listener that polls sees the
 * key's new state. beginFrame ages the flags once a frame, clearJust does the same at a state
 * switch, and reset wipes them. The enabled flag gates only the queries: events are still recorded
 * and dispatched while it is off.
 */
#include "engine/input/FlxKeyboard.h"

#include "engine/core/Application.h"
#include "engine/core/FlxGame.h"
#include "engine/input/TextInputTarget.h"

#include "engine/dyn/Reflect.h"
#include <SDL.h>
#include <algorithm>

using talvi::InputFlags;
using talvi::KeyboardEvent;

namespace {
// Events wait in SDL's queue until the frame polls them; a press is judged at the moment it happened.
double eventTime(uint32_t timestamp) {
    auto* app = talvi::Application::current();
    if (!app) return 0;
    if (auto injected = FlxGame::handlingEventTime()) return *injected;
    double now = app->clock().now();
    // Headless runs, unstamped events and an SDL timer that is not running leave no age to
    // measure, so the event counts as happening now.
    if (app->headless() || timestamp == 0 || !(SDL_WasInit(SDL_INIT_TIMER) & SDL_INIT_TIMER)) return now;
    // At tick 1000, a stamp of 900 gives 0.1 s before now, a stamp of 400 is capped at 0.25 s, and
    // a stamp of 1010 gives now itself.
    uint32_t ticks = SDL_GetTicks();
    // A stamp from the future or from long ago is not trusted beyond a quarter second.
    double age = ticks >= timestamp ? std::min((ticks - timestamp) / 1000.0, 0.25) : 0.0;
    return now - age;
}
} // namespace

const InputFlags* FlxKeyboard::flags(int key) const {
    if (key < 0 || key > FlxKey::MAX_CODE) return nullptr;
    return &keys_[size_t(key)];
}

bool FlxKeyboard::checkStatus(int key, int state) const {
    // A disabled keyboard answers as if all keys were up, for ANY and unknown codes too.
    if (!enabled) return state == FlxInputState::RELEASED;
    if (key == FlxKey::ANY) {
        // Asking each key for RELEASED would succeed as soon as one of them was up, so ANY is
        // released only when no key is down.
        if (state == FlxInputState::RELEASED) {
            for (const auto& k : keys_)
                if (k.down) return false;
            return true;
        }
        for (const auto& k : keys_)
            if (k.check(state)) return true;
        return false;
    }
    const InputFlags* f = flags(key);
    if (!f) return state == FlxInputState::RELEASED;
    return f->check(state);
}

// An empty list gives false for any state, RELEASED included.
bool FlxKeyboard::anyCheck(const List& keys, int state) const {
    for (int k : keys)
        if (checkStatus(k, state)) return true;
    return false;
}

int FlxKeyboard::firstWith(int state) const {
    // Unlike checkStatus, a disabled keyboard finds nothing here even for RELEASED.
    if (!enabled) return FlxKey::NONE;
    for (int code = 0; code <= FlxKey::MAX_CODE; ++code)
        if (keys_[size_t(code)].check(state)) return code;
    return FlxKey::NONE;
}

int FlxKeyboard::codeOf(std::string_view name) {
    return FlxKey::fromString(name);
}

void FlxKeyboard::beginFrame() {
    for (auto& k : keys_)
        k.roll();
}

void FlxKeyboard::clearJust() {
    for (auto& k : keys_)
        k.roll();
    // This runs in the middle of a frame, so the frame number alone would not show that the flags
    // changed; beginFrame needs no such call because the frame hook advances the number first.
    talvi::InputClock::changed();
}

// No release is dispatched for the keys dropped here, so onKeyUp listeners do not hear of them.
void FlxKeyboard::reset() {
    for (auto& k : keys_)
        k = InputFlags{};
    talvi::InputClock::changed();
}

void FlxKeyboard::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        // The shared pointer keeps the widget alive through the call, even if it gives up the
        // focus or is dropped by its owner meanwhile.
        if (auto target = talvi::TextInputTarget::focused()) target->onTextInput(e.text.text);
        return;
    }
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
    KeyboardEvent ev;
    ev.down = e.type == SDL_KEYDOWN;
    ev.keyCode = talvi::keyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
    ev.timestamp = e.key.timestamp;
    ev.time = eventTime(e.key.timestamp);
    ev.repeat = e.key.repeat != 0;
    ev.scancode = e.key.keysym.scancode;
    ev.shiftKey = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    ev.ctrlKey = (e.key.keysym.mod & KMOD_CTRL) != 0;
    ev.altKey = (e.key.keysym.mod & KMOD_ALT) != 0;

    // A key outside the table changes no state but still goes on to the listeners below.
    if (ev.keyCode >= 0 && ev.keyCode <= FlxKey::MAX_CODE) {
        InputFlags& f = keys_[size_t(ev.keyCode)];
        // After reset(), a repeat from a key still held marks it down again without making it just
        // pressed.
        if (!ev.down)
            f.release();
        else if (ev.repeat)
            f.down = true; // a repeat never starts a press
        else
            f.press();
        talvi::InputClock::changed();
    }

    if (ev.down) {
        onKeyDown.dispatch(ev);
        if (onTrayKey) onTrayKey(ev);
        // The focus is looked up after the listeners have run, so a widget focused by one of them
        // receives this same key-down.
        if (auto target = talvi::TextInputTarget::focused()) target->onKeyDown(ev);
    } else {
        onKeyUp.dispatch(ev);
    }
}

namespace {
using Args = std::span<const talvi::Dynamic>;
std::vector<int> intList(const talvi::Dynamic& d) {
    std::vector<int> out;
    talvi::DynConvert<std::vector<int>>::from(d, out);
    return out;
}
} // namespace

void FlxKeyboard::registerType(talvi::TypeBuilder<FlxKeyboard>& t) {
    // Keys by code or by name ("SPACE").
    auto code = [](Args a) {
        // No argument means NONE, and NONE is also the fallback handed to the integer conversion.
        if (a.empty()) return int(FlxKey::NONE);
        if (a[0].isString()) return FlxKey::fromString(a[0].asString());
        return int(a[0].asInt(FlxKey::NONE));
    };
    t.name("flixel.input.keyboard.FlxKeyboard")
        .field("enabled", &FlxKeyboard::enabled)
        .method("pressed", [code](FlxKeyboard& k, Args a) -> talvi::Dynamic { return k.pressed(code(a)); })
        .method("justPressed",
                [code](FlxKeyboard& k, Args a) -> talvi::Dynamic { return k.justPressed(code(a)); })
        .method("justReleased",
                [code](FlxKeyboard& k, Args a) -> talvi::Dynamic { return k.justReleased(code(a)); })
        .method("checkStatus",
                [code](FlxKeyboard& k, Args a) -> talvi::Dynamic {
                    return k.checkStatus(code(a), a.size() > 1 ? a[1].asInt(FlxInputState::PRESSED)
                                                               : int(FlxInputState::PRESSED));
                })
        .method("anyPressed",
                [](FlxKeyboard& k, Args a) -> talvi::Dynamic {
                    return !a.empty() && k.anyPressed(intList(a[0]));
                })
        .method("anyJustPressed",
                [](FlxKeyboard& k, Args a) -> talvi::Dynamic {
                    return !a.empty() && k.anyJustPressed(intList(a[0]));
                })
        .method("anyJustReleased",
                [](FlxKeyboard& k, Args a) -> talvi::Dynamic {
                    return !a.empty() && k.anyJustReleased(intList(a[0]));
                })
        .method("firstPressed", &FlxKeyboard::firstPressed)
        .method("firstJustPressed", &FlxKeyboard::firstJustPressed)
        .method("firstJustReleased", &FlxKeyboard::firstJustReleased);
}
