/*
 * Runs a headless game with the engine's modules connected and checks the effects that cross them:
 * a key press reaches the sound settings, and mouse positions and overlap tests go through
 * cameras. Input is injected as SDL events and takes effect when the next frame runs, so each
 * injection is followed by a frame before anything is checked.
 */
#include "engine/ui/EngineLinks.h"
#include "HeadlessGame.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <gtest/gtest.h>

namespace {
SDL_Event motion(int x, int y) {
    // Zeroed first, so that the event fields not set here have a defined value.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
} // namespace

TEST(EngineLinks, TrayKeysReachTheSoundAndTheMouseSeesCameras) {
    talvi::test::HeadlessGame g;
    talvi::connectEngineModules();
    g.frame();
    // The sound front end is global, so a known state is set first; otherwise a mute that was
    // already on would be toggled off.
    FlxG::sound.muted = false;
    FlxG::sound.muteKeys = {FlxKey::ZERO};
    g.game().injectEvent(talvi::makeKeyEvent(FlxKey::ZERO, true, 0));
    g.frame();
    EXPECT_TRUE(FlxG::sound.muted);

    auto cam = FlxG::camera;
    ASSERT_TRUE(cam);
    cam->scroll.set(100, 50);
    auto world = FlxG::mouse.getWorldPosition(cam);
    auto screen = FlxG::mouse.getScreenPosition();
    // At zoom 1 the world position is the screen position plus the camera's scroll.
    EXPECT_DOUBLE_EQ(world.x, screen.x + 100);
    EXPECT_DOUBLE_EQ(world.y, screen.y + 50);

    // The mouse's own x and y are in the default camera's world: a scrolled, zoomed editor camera
    // moves them, also while the mouse stands still.
    g.game().injectEvent(motion(640 + 100, 360 + 40));
    g.frame();
    EXPECT_DOUBLE_EQ(FlxG::mouse.x, 640 + 100 + 100);
    cam->zoom = 2;
    cam->scroll.set(0, 1000);
    // No new motion is injected, so the frame itself must recompute the position. With zoom 2, x
    // is 640 + 100 / 2 = 690 and y is 360 + 40 / 2 + 1000 = 1380.
    g.frame();
    EXPECT_DOUBLE_EQ(FlxG::mouse.x, 640 + 50) << "zoomed about the centre";
    EXPECT_DOUBLE_EQ(FlxG::mouse.y, 1000 + 360 + 20);
    EXPECT_EQ(FlxG::mouse.getScreenPosition(), FlxPoint(740, 400)) << "the screen position stays the game's";
}

TEST(EngineLinks, MouseOverlapsObjectsAndGroupsThroughACamera) {
    talvi::test::HeadlessGame g;
    talvi::connectEngineModules();
    g.game().injectEvent(motion(50, 50));
    g.frame();
    auto cam = FlxG::camera;
    ASSERT_TRUE(cam);
    cam->scroll.set(0, 500); // an editor view scrolled down its grid

    auto note = std::make_shared<FlxSprite>(40, 540);
    note->makeGraphic(20, 20);
    auto hud = std::make_shared<FlxSprite>(40, 40); // fixed on screen
    hud->makeGraphic(20, 20);
    hud->scrollFactor.set(0, 0);
    auto far = std::make_shared<FlxSprite>(40, 40); // in the world above the view
    far->makeGraphic(20, 20);
    // The mouse at (50, 50) sees world (50, 550), inside the note's 40 to 60 by 540 to 560. The
    // scroll factor of 0 keeps hud at its screen place, while far lies 500 pixels higher in the
    // world.
    EXPECT_TRUE(FlxG::mouse.overlaps(*note));
    EXPECT_TRUE(FlxG::mouse.overlaps(*hud));
    EXPECT_FALSE(FlxG::mouse.overlaps(*far));

    FlxTypedGroup<FlxSprite> notes;
    notes.add(far);
    // A group overlaps when at least one living member does, so far alone is not enough and adding
    // the note changes the answer.
    EXPECT_FALSE(FlxG::mouse.overlaps(notes));
    notes.add(note);
    EXPECT_TRUE(FlxG::mouse.overlaps(notes));
    note->kill();
    EXPECT_FALSE(FlxG::mouse.overlaps(notes)) << "dead members do not count";

    auto zoomed = std::make_shared<FlxCamera>(0, 0, 1280, 720, 2);
    // Without this the last check would be false just because the note is dead, and would tell
    // nothing about the zoomed camera.
    note->revive();
    // Zoomed 2x about the centre with no scroll, screen (50, 50) sees world (345, 205).
    auto there = std::make_shared<FlxSprite>(340, 200);
    there->makeGraphic(10, 10);
    EXPECT_TRUE(FlxG::mouse.overlaps(*there, zoomed));
    EXPECT_FALSE(FlxG::mouse.overlaps(*note, zoomed));
}
