/*
 * Checks through a headless game at 60 frames a second that the frame loop advances the global
 * tween and timer managers, and that a state switch empties both without completing anything.
 */
#include "HeadlessGame.h"
#include "engine/core/FlxObject.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTweenManager.h"
#include "engine/tween/VarTween.h"

#include <gtest/gtest.h>

using talvi::test::HeadlessGame;

// The frame loop drives the global tweens and timers, and a state switch ends them.
TEST(GlobalManagers, RunEachFrameAndEndOnStateSwitch) {
    HeadlessGame game(nullptr, 60);
    game.frame();
    auto obj = std::make_shared<FlxObject>();
    int timerFired = 0, tweenDone = 0;
    FlxTween::tween(obj, {{"x", 60}}, 1.0, {.onComplete = [&](FlxTween&) { ++tweenDone; }});
    std::make_shared<FlxTimer>()->start(
        0.5, [&](FlxTimer&) { ++timerFired; }, 0);
    game.frames(31);
    // x moves one pixel per frame, so 31 frames give 31. The 0.5 s timer is due after 30; the
    // extra frame absorbs rounding.
    EXPECT_NEAR(obj->x, 31, 1e-6);
    EXPECT_EQ(timerFired, 1);
    FlxG::switchState(std::make_shared<FlxState>());
    game.frames(60);
    EXPECT_NEAR(obj->x, 31, 1e-6);
    EXPECT_EQ(timerFired, 1);
    EXPECT_EQ(tweenDone, 0);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}
