// The widget screen in the real window (an X display, as scripts/test provides under Xvfb): the open
// list's rows and the caret are drawn where the hit tests put them.
#include "WidgetTestScreen.h"
#include "engine/core/Application.h"
#include "engine/gfx/GLRenderer.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using talvi::test::WidgetTestScreen;

TEST(WidgetWindow, OpenListRowsAndCaretStandWhereTheHitTestsPutThem) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::WindowAttributes a;
    a.title = "widget window test";
    auto clock = std::make_shared<talvi::SimulatedClock>();
    try {
        talvi::Application::initWindowed(a, clock);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window: " << e.what();
    }
    auto& r = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
    r.setCapture(true);
    {
        auto screen = std::make_shared<WidgetTestScreen>();
        FlxGame game(
            1280, 720, [screen] { return screen; }, 1, 60, 60, true, false);
        talvi::connectEngineModules();
        FlxG::mouse.letterbox = [] { return talvi::Letterbox{1280, 720, 1280, 720, 1280, 720}; };
        auto step = [&] {
            clock->advance(1.0 / 60);
            game.update();
            game.draw();
        };
        auto click = [&](FlxPoint p) {
            int x = int(std::lround(p.x)), y = int(std::lround(p.y));
            game.injectEvent(talvi::test::UiTest::motionEvent(x, y));
            game.injectEvent(talvi::test::UiTest::buttonEvent(true, x, y));
            step();
            game.injectEvent(talvi::test::UiTest::buttonEvent(false, x, y));
            step();
        };
        step();
        step();
        int w = 0, h = 0;
        auto pixel = [&](const std::vector<uint8_t>& px, FlxPoint p) {
            return &px[(size_t(p.y / 720 * h) * size_t(w) + size_t(p.x / 1280 * w)) * 4];
        };
        auto& list = *screen->list;
        auto btn = list.header->button;
        click(WidgetTestScreen::onScreen(btn->x + 5, btn->y + 5));
        ASSERT_TRUE(list.dropPanel->visible);
        screen->input->setHasFocus(true);
        for (const char* t : {"a", "b", "c"}) {
            game.injectEvent(talvi::makeTextEvent(t));
            step();
        }
        ASSERT_EQ(screen->input->getText(), "abc");
        step();
        auto px = r.readPixels(w, h);
        ASSERT_GT(w, 0);

        // The first row of the upward list, above the tab box: the light panel shows through it.
        auto row = list.list[0];
        ASSERT_GE(row->y, 0);
        auto rowMid = WidgetTestScreen::onScreen(row->x + row->width - 10, row->y + 4);
        EXPECT_GT(pixel(px, rowMid)[1], 200) << "row at " << rowMid.x << "," << rowMid.y;
        // Beside the list, above the tab box: the black background.
        auto beside = WidgetTestScreen::onScreen(row->x - 30, row->y + 4);
        EXPECT_LT(pixel(px, beside)[1], 40);

        // The caret: dark on the light field, with light just after it.
        auto& caret = *screen->input->caret;
        auto onCaret = WidgetTestScreen::onScreen(caret.x + 0.5, caret.y + caret.height / 2);
        auto after = WidgetTestScreen::onScreen(caret.x + 4, caret.y + caret.height / 2);
        EXPECT_LT(pixel(px, onCaret)[1], 80) << "caret at " << onCaret.x << "," << onCaret.y;
        EXPECT_GT(pixel(px, after)[1], 180);
        screen->input->setHasFocus(false);
    }
    FlxG::cameras.list.clear();
    FlxCamera::defaultCameras.clear();
    FlxG::camera = nullptr;
    talvi::Application::shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
