// The real window (an X display, as scripts/test provides under Xvfb): a frame of the game loop with a
// tinted sprite on a zoomed camera reaches the window's pixels.
#include "engine/core/Application.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxState.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxSprite.h"
#include "engine/gfx/GLRenderer.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
class BoxState : public FlxState {
  public:
    void create() override {
        FlxG::camera->bgColor = 0xFF202020;
        FlxG::camera->zoom = 2;
        auto box = std::make_shared<FlxSprite>(620, 340);
        box->makeGraphic(40, 40, 0xFFFFFFFF);
        box->color = 0x00FF00;
        add(box);
    }
};
} // namespace

TEST(WindowDisplay, ZoomedTintedBoxReachesTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::WindowAttributes a;
    a.title = "display window test";
    auto clock = std::make_shared<talvi::SimulatedClock>();
    try {
        talvi::Application::initWindowed(a, clock);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window: " << e.what();
    }
    auto& r = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
    r.setCapture(true);
    {
        FlxGame game(
            1280, 720, [] { return std::make_shared<BoxState>(); }, 1, 60, 60, true, false);
        clock->advance(1.0 / 60);
        game.update();
        game.draw();
        int w = 0, h = 0;
        auto px = r.readPixels(w, h);
        ASSERT_GT(w, 0);
        // The output may be scaled into the window; sample by fractions of it.
        auto at = [&](double fx, double fy) { return &px[(size_t(fy * h) * w + size_t(fx * w)) * 4]; };
        const uint8_t* centre = at(0.5, 0.5);
        EXPECT_LT(centre[0], 30);
        EXPECT_GT(centre[1], 220);
        // Zoom 2 about the centre: the 40-pixel box spans 80 game pixels, so 35 pixels off centre is inside.
        EXPECT_GT(at(0.5 + 35.0 / 1280, 0.5)[1], 220);
        EXPECT_NEAR(at(0.5 + 45.0 / 1280, 0.5)[1], 0x20, 12);
        EXPECT_NEAR(at(0.1, 0.1)[0], 0x20, 12);
    }
    FlxG::cameras.list.clear();
    FlxCamera::defaultCameras.clear();
    FlxG::camera = nullptr;
    talvi::Application::shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
