#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "engine/save/FlxSave.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// Starts the real game window on the X display that scripts/test provides. A returning player (the
// flashing choice saved) sees one second of black before the title scene.
TEST(GameWindow, ShowsABlackFrameAndQuitsCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = std::filesystem::current_path();
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    {
        FlxSave seed;
        seed.bind("kovar", "dravemoss");
        seed.data.set("flashing", true);
        seed.flush();
    }
    ApplicationMain::setup(nullptr);
    auto* app = talvi::Application::current();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->window(), nullptr);
    EXPECT_EQ(app->window()->videoDriver(), "x11");
    auto& renderer = static_cast<talvi::GLRenderer&>(app->renderer());
    renderer.setCapture(true);
    auto& game = *Main::instance->game;
    FlxG::autoPause = false; // another window on the test server may hold the focus
    for (int i = 0; i < 10; ++i) {
        game.update();
        game.draw();
    }
    int w = 0, h = 0;
    auto px = renderer.readPixels(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    ASSERT_EQ(px.size(), size_t(w) * h * 4);
    // Black away from the frame counter's corner.
    size_t lit = 0;
    for (int y = 100; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            const uint8_t* p = &px[(size_t(y) * w + x) * 4];
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) ++lit;
        }
    EXPECT_EQ(lit, 0u);
    // The frame counter's white text at (10, 3).
    size_t counter = 0;
    for (int y = 3; y < 40; ++y)
        for (int x = 10; x < 200; ++x) {
            const uint8_t* p = &px[(size_t(y) * w + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++counter;
        }
    EXPECT_GT(counter, 20u);
    if (HasFailure()) talvi::writePng("game-window-failure.png", {w, h, px});

    game.quit(0);
    EXPECT_TRUE(game.quitRequested());
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}
