/*
 * Wraps a HeadlessGame so that a test can inject events stamped with the game's own clock and then
 * step the frame that handles them. key() injects without stepping; frame() and padFrame() also
 * advance the game, so one-frame states must be read before the next call. The keyboard and
 * gamepad managers are global in FlxG, which is why the driver cleans them up at the end of its
 * life.
 */
#pragma once
// Drives the headless game with injected key and gamepad events, one frame at a time.
#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

namespace talvi::test {

struct KeyEvent {
    int key;
    bool down;
};

class InputDriver {
  public:
    // Clears keys left down by an earlier test, then steps once so that the test starts from a
    // game that has already run a frame.
    InputDriver() : game_(std::make_unique<HeadlessGame>()) {
        FlxG::keys.reset();
        game_->frame();
    }
    // This body runs before game_ is destroyed, so the pads are dropped while the game still
    // exists. An id passed to disconnectPad is still in pads_ and is disconnected again here.
    ~InputDriver() {
        for (int id : pads_)
            FlxG::gamepads.disconnect(id);
        FlxG::keys.reset();
    }

    HeadlessGame& game() { return *game_; }

    void key(int code, bool down) {
        game_->game().injectEvent(makeKeyEvent(code, down, static_cast<uint32_t>(game_->game().ticks())));
    }

    // One frame in which the listed key changes happen.
    void frame(std::initializer_list<KeyEvent> events = {}) {
        // All listed changes land in the same frame, injected in list order.
        for (auto& ev : events)
            key(ev.key, ev.down);
        game_->frame();
    }

    // A fake controller; it takes the lowest free id, which the test names.
    void connectPad(int expectedID) {
        auto pad = FlxG::gamepads.connectFake();
        // A failed ASSERT leaves only this function, which has to return void for it; the id is
        // then not stored.
        ASSERT_EQ(pad->id, expectedID);
        pads_.push_back(pad->id);
    }
    void disconnectPad(int id) { FlxG::gamepads.disconnect(id); }

    // One frame in which a button of pad `id` goes down or up (the stick directions by its axes).
    void padFrame(int id, int button, bool down) {
        auto pad = FlxG::gamepads.getByID(id);
        ASSERT_NE(pad, nullptr);
        auto t = static_cast<uint32_t>(game_->game().ticks());
        using B = FlxGamepadInputID;
        switch (button) {
        case B::LEFT_STICK_DIGITAL_UP:
        case B::LEFT_STICK_DIGITAL_DOWN:
        case B::LEFT_STICK_DIGITAL_LEFT:
        case B::LEFT_STICK_DIGITAL_RIGHT: {
            bool vertical = button == B::LEFT_STICK_DIGITAL_UP || button == B::LEFT_STICK_DIGITAL_DOWN;
            // SDL stick axes grow downwards and to the right, so up and left are -1. Button 34
            // going down puts LEFTY at -1; going up puts it back to 0.
            double dir = button == B::LEFT_STICK_DIGITAL_UP || button == B::LEFT_STICK_DIGITAL_LEFT ? -1 : 1;
            auto axis = vertical ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX;
            game_->game().injectEvent(makeGamepadAxisEvent(pad->instanceID, axis, down ? dir : 0.0, t));
            break;
        }
        // Buttons outside the table of sdlButton are injected as SDL_CONTROLLER_BUTTON_INVALID.
        default:
            game_->game().injectEvent(makeGamepadButtonEvent(pad->instanceID, sdlButton(button), down, t));
        }
        game_->frame();
    }

  private:
    static SDL_GameControllerButton sdlButton(int button) {
        using B = FlxGamepadInputID;
        switch (button) {
        case B::A:
            return SDL_CONTROLLER_BUTTON_A;
        case B::B:
            return SDL_CONTROLLER_BUTTON_B;
        case B::X:
            return SDL_CONTROLLER_BUTTON_X;
        case B::Y:
            return SDL_CONTROLLER_BUTTON_Y;
        case B::BACK:
            return SDL_CONTROLLER_BUTTON_BACK;
        case B::START:
            return SDL_CONTROLLER_BUTTON_START;
        case B::LEFT_STICK_CLICK:
            return SDL_CONTROLLER_BUTTON_LEFTSTICK;
        case B::DPAD_UP:
            return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case B::DPAD_DOWN:
            return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case B::DPAD_LEFT:
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case B::DPAD_RIGHT:
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        default:
            return SDL_CONTROLLER_BUTTON_INVALID;
        }
    }

    std::unique_ptr<HeadlessGame> game_;
    // Ids connected through connectPad, kept for the destructor.
    std::vector<int> pads_;
};

} // namespace talvi::test
