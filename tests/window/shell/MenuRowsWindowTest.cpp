/*
 * Runs a five-row list menu in a real window for 90 simulated frames, then checks where the rows
 * came to rest, first by their coordinates and then by the pixels drawn. The clock moves only when
 * the loop advances it, so the easing covers the same 1.5 s on a slow machine as on a fast one.
 * The pixel bands are cut from the rows' final positions, so they are read after the last draw and
 * while the game still exists.
 */
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "shell/Alphabet.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// A list menu of five bold rows, the third one selected.
struct MenuScreen : MusicBeatState {
    std::vector<std::shared_ptr<Alphabet>> rows;
    void create() override {
        const char* names[] = {"TUTORIAL", "FIRST SONG", "SELECTED", "ANOTHER", "LAST ONE"};
        for (int i = 0; i < 5; ++i) {
            auto row = std::make_shared<Alphabet>(0, 70.0 * i + 30, names[i], true);
            row->isMenuItem = true;
            // Distance from the selected row: -2, -1, 0, 1, 2, so the third row is the one at rest
            // in the selected place.
            row->targetY = i - 2;
            rows.push_back(row);
            add(row);
        }
        MusicBeatState::create();
    }
};

// Share of lit pixels in a horizontal band of the frame.
double litShare(const std::vector<uint8_t>& px, int w, int y0, int y1) {
    // Samples every second line and every third column. A pixel counts as lit when one of its
    // colour channels exceeds 60, and a band without samples gives 0 instead of dividing by zero.
    size_t lit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(720, y1); y += 2)
        for (int x = 0; x < w; x += 3, ++all) {
            const uint8_t* p = &px[(size_t(y) * w + x) * 4];
            if (p[0] > 60 || p[1] > 60 || p[2] > 60) ++lit;
        }
    return all ? double(lit) / all : 0;
}
} // namespace

TEST(MenuRowsWindow, BoldRowsEaseIntoTheirPlaces) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = std::filesystem::current_path();
    // The asset paths are relative, so the test runs from the game folder and goes back at its
    // end.
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    if (!std::filesystem::exists("assets/images/alphabet.png")) GTEST_SKIP() << "no generated content";

    auto clock = std::make_shared<talvi::SimulatedClock>();
    talvi::WindowAttributes attrs;
    attrs.title = "menu rows";
    talvi::Application::initWindowed(attrs, clock);
    auto& renderer = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
    renderer.setCapture(true);
    FlxTransitionableState::skipNextTransOut = true; // no fade-in over the menu
    FlxG::autoPause = false;                         // other windows on the same display may take the focus
    {
        FlxGame game(
            1280, 720, [] { return makeState<MenuScreen>(); }, 1, 60, 60);
        std::vector<double> firstY;
        for (int i = 0; i < 90; ++i) {
            clock->advance(1.0 / 60);
            game.update();
            game.draw();
            auto menu = std::dynamic_pointer_cast<MenuScreen>(game.state);
            ASSERT_TRUE(menu);
            // Taken after the first update, so the later comparison shows movement between frames
            // and not just a difference from the constructor's position.
            if (i == 0)
                for (auto& r : menu->rows)
                    firstY.push_back(r->y);
        }
        auto menu = std::dynamic_pointer_cast<MenuScreen>(game.state);
        for (int i = 0; i < 5; ++i) {
            // Rows settle 156 px apart around 345.6: the first at 33.6, the selected one at 345.6,
            // the last at 657.6.
            double target = (i - 2) * 1.3 * 120 + 0.48 * 720;
            EXPECT_NEAR(menu->rows[i]->y, target, 0.5) << i;
            EXPECT_NE(firstY[i], menu->rows[i]->y) << i;                           // it moved there
            EXPECT_NEAR(menu->rows[i]->x + menu->rows[i]->width / 2, 640, 1) << i; // centred
        }
        int w = 0, h = 0;
        auto px = renderer.readPixels(w, h);
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 720);
        const auto& sel = *menu->rows[2];
        // Letters where the selected row settled, nothing between it and the rows beside it.
        EXPECT_GT(litShare(px, w, int(sel.y) + 10, int(sel.y + sel.height) - 10), 0.02);
        EXPECT_LT(litShare(px, w, int(sel.y + sel.height) + 4, int(menu->rows[3]->y) - 4), 0.005);
        EXPECT_GT(
            litShare(px, w, int(menu->rows[3]->y) + 10, int(menu->rows[3]->y + menu->rows[3]->height) - 10),
            0.02);
        if (HasFailure()) talvi::writePng("menu-rows-failure.png", {w, h, px});
    }
    // The block above has ended, so the game and its menu are gone before the images, the renderer
    // and SDL are torn down.
    Paths::destroyLoadedImages(true);
    FlxG::autoPause = true;
    talvi::Application::shutdown();
    SDL_Quit();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}
