/*
 * Checks the mapping from window points to game pixels, then the mouse state that builds on it.
 * Injected SDL events carry window coordinates; handling them gives the screen position through
 * the letterbox, and the world position follows through the static camera mapping. The small
 * builders here start from zeroed events, so each sets just the fields its kind of event needs.
 */
#include "InputFixture.h"

namespace {
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event button(uint8_t b, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL marks reversed scrolling by a direction flag beside the count, so the flag is set here and
// the count keeps its sign.
SDL_Event wheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}
} // namespace

TEST(Letterbox, WindowPointsMapToGamePixels) {
    // Each box lists window size, drawable size and game size. In a window 1000 high the 720 game
    // rows leave 280, so each bar is 140 and window y 140 is game y 0; y 20 gives -120, not
    // clamped. A width of 2000 leaves side bars of 360. In the high-DPI case window x 640 is
    // drawable 1280, and at scale 2 that is game x 640.
    struct Case {
        talvi::Letterbox box;
        double wx, wy, gx, gy;
    } cases[] = {
        {{1280, 720, 1280, 720, 1280, 720}, 640, 360, 640, 360}, // same size
        {{640, 360, 640, 360, 1280, 720}, 320, 180, 640, 360},   // half size
        {{1280, 1000, 1280, 1000, 1280, 720}, 0, 140, 0, 0},     // bars above and below
        {{1280, 1000, 1280, 1000, 1280, 720}, 1280, 860, 1280, 720},
        {{1280, 1000, 1280, 1000, 1280, 720}, 640, 20, 640, -120}, // on the bar: outside the game
        {{2000, 720, 2000, 720, 1280, 720}, 360, 0, 0, 0},         // bars left and right
        {{1280, 720, 2560, 1440, 1280, 720}, 640, 360, 640, 360},  // high-DPI drawable
    };
    for (const auto& c : cases) {
        FlxPoint p = c.box.toGame(c.wx, c.wy);
        EXPECT_NEAR(p.x, c.gx, 1e-9) << c.box.windowW << "x" << c.box.windowH << " @" << c.wx;
        EXPECT_NEAR(p.y, c.gy, 1e-9) << c.box.windowW << "x" << c.box.windowH << " @" << c.wy;
    }
}

TEST_F(InputTest, MouseButtonsPositionAndMovement) {
    // The window is half the game's size, so the point (100, 50) becomes (200, 100). SetUp clears
    // the letterbox again for the next test.
    FlxG::mouse.letterbox = [] { return talvi::Letterbox{640, 360, 640, 360, 1280, 720}; };
    inject(motion(100, 50));
    frame();
    EXPECT_EQ(FlxG::mouse.screenX, 200);
    EXPECT_EQ(FlxG::mouse.screenY, 100);
    EXPECT_EQ(FlxG::mouse.x, 200); // no camera mapping yet: world = screen
    EXPECT_TRUE(FlxG::mouse.justMoved());
    frame();
    EXPECT_FALSE(FlxG::mouse.justMoved());
    inject(button(SDL_BUTTON_LEFT, true, 100, 50));
    inject(button(SDL_BUTTON_MIDDLE, true, 100, 50));
    frame();
    EXPECT_TRUE(FlxG::mouse.justPressed());
    EXPECT_TRUE(FlxG::mouse.pressedMiddle());
    EXPECT_FALSE(FlxG::mouse.pressedRight());
    frame();
    EXPECT_TRUE(FlxG::mouse.pressed());
    EXPECT_FALSE(FlxG::mouse.justPressed());
    inject(button(SDL_BUTTON_LEFT, false, 100, 50));
    // Only the left button was released; the middle one, with no event of its own, must stay down.
    frame();
    EXPECT_TRUE(FlxG::mouse.justReleased());
    EXPECT_TRUE(FlxG::mouse.pressedMiddle());
}

TEST_F(InputTest, WheelCountsWholeNotchesPerFrame) {
    inject(wheel(1));
    inject(wheel(2));
    frame();
    EXPECT_EQ(FlxG::mouse.wheel, 3);
    // The flag turns +1 into -1, and the -1 also shows that the 3 of the frame before was not
    // carried over.
    inject(wheel(1, true)); // "natural" scrolling reports the other sign
    frame();
    EXPECT_EQ(FlxG::mouse.wheel, -1);
    frame();
    EXPECT_EQ(FlxG::mouse.wheel, 0);
}

TEST_F(InputTest, CameraMappingComesFromTheDisplayModule) {
    // SetUp removed the letterbox, so window coordinates pass through unchanged as (300, 200).
    inject(motion(300, 200));
    frame();
    FlxMouse::cameraMapping.toWorld = [](const std::shared_ptr<FlxCamera>&, FlxPoint s) {
        return FlxPoint(s.x + 1000, s.y); // a camera scrolled 1000 to the right
    };
    FlxMouse::cameraMapping.toCameraScreen = [](const std::shared_ptr<FlxCamera>&, FlxPoint s) {
        return FlxPoint(s.x / 2, s.y / 2);
    };
    frame();
    EXPECT_EQ(FlxG::mouse.x, 1300); // follows the camera without mouse movement
    // Without a camera argument the position is the plain screen one and toCameraScreen isn't
    // applied.
    EXPECT_EQ(FlxG::mouse.getScreenPosition(), FlxPoint(300, 200));
    // The pointer only has to be non-null: there is no camera behind it, so it must not be
    // dereferenced, and the deleter does nothing.
    auto fakeCamera = std::shared_ptr<FlxCamera>(reinterpret_cast<FlxCamera*>(0x1), [](FlxCamera*) {});
    EXPECT_EQ(FlxG::mouse.getScreenPosition(fakeCamera), FlxPoint(150, 100));
    // The mapping is static and the fixture doesn't reset it, so later tests would otherwise
    // inherit the shifted world.
    FlxMouse::cameraMapping = {};
}
