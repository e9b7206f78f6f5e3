/*
 * Drives a headless game with injected SDL events, so that a test works the widgets as a player
 * would and then reads back what they reported. The fixture starts the game on a screen that
 * appends each widget event to a log. The gesture helpers inject their events and then run a
 * frame, so their effect can be checked as soon as they return. Keyboard and mouse state is
 * global: SetUp resets it before the first frame, and TearDown drops the text focus before the
 * game goes.
 */
#pragma once
#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/input/TextInputTarget.h"
#include "engine/ui/EngineLinks.h"
#include "engine/ui/FlxUIState.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace talvi::test {

// A UI screen that writes down every widget event it hears.
class EventLogState : public FlxUIState {
  public:
    struct Entry {
        std::string id;
        // Kept for identity only: the log does not keep the sender alive, so compare the address
        // and do not follow it once the widget may be gone.
        const FlxBasic* sender;
        std::string data;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> log;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const Dynamic& data,
                  const std::vector<Dynamic>&) override {
        // Turning the data into text lets entries be compared with == and printed.
        log.push_back({id, sender.get(), data.toString()});
    }
};

// GoogleTest finds this by argument-dependent lookup and prints readable entries when a comparison
// of logs fails.
inline std::ostream& operator<<(std::ostream& os, const EventLogState::Entry& e) {
    return os << e.id << "(" << e.sender << ", " << e.data << ")";
}

// Real SDL mouse, wheel and key events through the headless game, one frame per step.
class UiTest : public ::testing::Test {
  protected:
    std::unique_ptr<HeadlessGame> game;
    std::shared_ptr<EventLogState> screen;

    void SetUp() override {
        game = std::make_unique<HeadlessGame>([] { return std::make_shared<EventLogState>(); });
        connectEngineModules();
        FlxG::keys.reset();
        FlxG::mouse.reset();
        FlxG::mouse.letterbox = nullptr;
        game->frame();
        screen = game->state<EventLogState>();
    }
    void TearDown() override {
        TextInputTarget::setFocus(nullptr);
        // The fixture shares ownership of the screen, so it lets go first; otherwise the screen
        // would outlive its game.
        screen = nullptr;
        game.reset();
    }
    void inject(const SDL_Event& e) { game->game().injectEvent(e); }
    void frame(int n = 1) { game->frames(n); }

  public:
    static SDL_Event motionEvent(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y;
        return e;
    }
    static SDL_Event buttonEvent(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        return e;
    }

  protected:
    void moveTo(int x, int y) {
        inject(motionEvent(x, y));
        frame();
    }
    void press(int x, int y) {
        // The pointer is moved before the button goes down, both ahead of the same frame.
        inject(motionEvent(x, y));
        inject(buttonEvent(true, x, y));
        frame();
    }
    void release(int x, int y) {
        inject(buttonEvent(false, x, y));
        frame();
    }
    void click(int x, int y) {
        // Press and release fall in separate frames, so a click takes two.
        press(x, y);
        release(x, y);
    }
    void wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        inject(e);
        frame();
    }
    void keyDown(int code) {
        inject(makeKeyEvent(code, true));
        frame();
    }
    void keyUp(int code) {
        inject(makeKeyEvent(code, false));
        frame();
    }
    void tap(int code) {
        keyDown(code);
        keyUp(code);
    }
    // A key that types: its key-down, its text, then its key-up.
    void typeKey(int code, const std::string& text) {
        inject(makeKeyEvent(code, true));
        inject(makeTextEvent(text));
        frame();
        keyUp(code);
    }
    void typeText(const std::string& utf8) {
        inject(makeTextEvent(utf8));
        frame();
    }
};

} // namespace talvi::test
