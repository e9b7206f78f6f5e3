/*
 * Runs a fresh headless game for each test, with SDL events queued through inject or key and
 * handled by the next call to frame.
 */
#pragma once
#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"

#include <gtest/gtest.h>
#include <memory>

// A headless game whose frames are driven by the test; input starts clean.
class InputTest : public ::testing::Test {
  protected:
    std::unique_ptr<talvi::test::HeadlessGame> game;
    void SetUp() override {
        game = std::make_unique<talvi::test::HeadlessGame>();
        FlxG::keys.reset();
        FlxG::mouse.reset();
        FlxG::mouse.letterbox = nullptr;
        for (auto& pad : FlxG::gamepads.getActiveGamepads())
            FlxG::gamepads.disconnect(pad->id);
        // Once this frame has run, the first frame a test drives is never the game's very first.
        game->frame();
    }
    void TearDown() override {
        // FlxG::keys is static and outlives the game, so listeners capturing a test's locals must
        // go here.
        FlxG::keys.onKeyDown.removeAll();
        FlxG::keys.onKeyUp.removeAll();
        game.reset();
    }
    void inject(const SDL_Event& e) { game->game().injectEvent(e); }
    void key(int code, bool down, uint32_t ts = 0, bool repeat = false) {
        inject(talvi::makeKeyEvent(code, down, ts, repeat));
    }
    void frame() { game->frame(); }
};
