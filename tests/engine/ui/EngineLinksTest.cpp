#include "HeadlessGame.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/ui/EngineLinks.h"

#include <gtest/gtest.h>

TEST(EngineLinks, TrayKeysReachTheSoundAndTheMouseSeesCameras) {
    talvi::test::HeadlessGame g;
    talvi::connectEngineModules();
    g.frame();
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
    EXPECT_DOUBLE_EQ(world.x, screen.x + 100);
    EXPECT_DOUBLE_EQ(world.y, screen.y + 50);
}
