#include "WindowRoad.h"
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "engine/input/FlxKey.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/FlashingState.h"
#include "menus/FreeplayState.h"
#include "menus/MainMenuState.h"
#include "menus/TitleState.h"
#include "play/PlayState.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

double litShare(const Frame& f) {
    size_t lit = 0, all = 0;
    for (int y = 0; y < f.h; y += 5)
        for (int x = 0; x < f.w; x += 5, ++all) {
            const uint8_t* p = &f.px[(size_t(y) * f.w + x) * 4];
            if (p[0] > 24 || p[1] > 24 || p[2] > 24) ++lit;
        }
    return all ? double(lit) / double(all) : 0;
}

double meanDifference(const Frame& a, const Frame& b) {
    if (a.px.size() != b.px.size() || a.px.empty()) return 255;
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); i += 4 * 13, ++n)
        for (int c = 0; c < 3; ++c)
            sum += std::abs(int(a.px[i + c]) - int(b.px[i + c]));
    return sum / double(n * 3);
}
} // namespace

// A new player's road with the keyboard only: the warning, the title (skip, leave), the main menu,
// free play with a preview, and the first song's start.
TEST(PlayerRoad, NewPlayerReachesTheFirstSong) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = std::filesystem::current_path();
    // A new player: a save folder of this test's own.
    auto home = std::filesystem::temp_directory_path() / ("talvi-road-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    auto started = Clock::now();
    ApplicationMain::setup(nullptr);
    auto& renderer = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
    renderer.setCapture(true);
    auto& game = *Main::instance->game;
    FlxG::autoPause = false;

    double toTitleFrame = -1;
    int draws = 0;
    auto run = [&](double seconds) {
        talvi::test::runGameTime(game, seconds, [&] {
            if (toTitleFrame < 0 && game.drawsRun() > draws &&
                std::dynamic_pointer_cast<TitleState>(game.state))
                toTitleFrame = std::chrono::duration<double>(Clock::now() - started).count();
            draws = game.drawsRun();
        });
    };
    auto key = [&](int code) {
        game.injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        run(0.05);
        game.injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
    };
    std::vector<std::pair<std::string, Frame>> stops;
    auto stop = [&](const std::string& name) {
        Frame f;
        f.px = renderer.readPixels(f.w, f.h);
        stops.emplace_back(name, std::move(f));
    };

    run(1.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<FlashingState>(game.state)) << typeid(*game.state).name();
    stop("warning");
    key(FlxKey::ENTER);
    run(3.5); // flicker, the title's second of black, then the intro
    ASSERT_TRUE(std::dynamic_pointer_cast<TitleState>(game.state));
    stop("intro");
    key(FlxKey::ENTER);
    run(1.5);
    EXPECT_TRUE(std::static_pointer_cast<TitleState>(game.state)->skippedIntro);
    stop("title");
    key(FlxKey::ENTER);
    run(3);
    ASSERT_TRUE(std::dynamic_pointer_cast<MainMenuState>(game.state));
    stop("main menu");
    key(FlxKey::DOWN);
    run(1);
    key(FlxKey::ENTER);
    run(3.5); // the item's one-second flicker, the fades
    ASSERT_TRUE(std::dynamic_pointer_cast<FreeplayState>(game.state));
    stop("free play");
    key(FlxKey::SPACE);
    run(1.5);
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_TRUE(FreeplayState::vocals->playing());
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("Inst.ogg"), std::string::npos);
    stop("preview");
    key(FlxKey::ENTER);
    run(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<PlayState>(game.state));
    EXPECT_FALSE(PlayState::SONG.get("song").isNull());
    run(4); // the countdown, then the song
    ASSERT_TRUE(std::dynamic_pointer_cast<PlayState>(game.state));
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_GT(FlxG::sound.music->getTime(), 0);
    stop("song");
    EXPECT_FALSE(game.quitRequested());

    for (size_t i = 0; i < stops.size(); ++i) {
        const auto& [name, f] = stops[i];
        EXPECT_GT(litShare(f), 0.05) << name << " is black";
        if (i > 0) {
            EXPECT_GT(meanDifference(stops[i - 1].second, f), 1.0)
                << name << " looks like " << stops[i - 1].first;
        }
    }
    if (HasFailure())
        for (const auto& [name, f] : stops)
            talvi::writePng("road-" + name + ".png", {f.w, f.h, f.px});
    std::cout << "start to the title's first frame: " << toTitleFrame << " s" << std::endl;
    RecordProperty("titleFirstFrameSeconds", std::to_string(toTitleFrame));

    game.quit(0);
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    std::filesystem::remove_all(home);
}
