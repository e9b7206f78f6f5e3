/*
 * Drives one game from its start to a playing song by injected keys, reading the screen back at
 * named stops along the way. The frames are judged only after the last stop: each must be lit
 * enough, and each must differ from the one before it. A hook run after the road's steps times the
 * first frame drawn on the title, counted from before the game was made.
 */
#include "WindowRoad.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "engine/input/FlxKey.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/FreeplayState.h"
#include "menus/TitleState.h"
#include "play/PlayState.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace {
using Clock = std::chrono::steady_clock;

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// Samples every fifth pixel both ways, four bytes to a pixel. One colour channel above 24 is
// enough to count as lit, so a near-black background does not. An empty frame gives 0.
double litShare(const Frame& f) {
    size_t lit = 0, all = 0;
    for (int y = 0; y < f.h; y += 5)
        for (int x = 0; x < f.w; x += 5, ++all) {
            const uint8_t* p = &f.px[(size_t(y) * f.w + x) * 4];
            if (p[0] > 24 || p[1] > 24 || p[2] > 24) ++lit;
        }
    return all ? double(lit) / double(all) : 0;
}

// Mean per-channel difference, 0 to 255, over every 13th pixel with the fourth byte left out.
// Frames that differ only by 30 in red give 10. Empty or unequally sized frames give 255, the
// largest difference.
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
    auto started = Clock::now();
    // A new player: a save folder of this test's own.
    talvi::test::WindowRoad road("talvi-road");
    ASSERT_TRUE(road.game);
    auto& renderer = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
    renderer.setCapture(true);
    auto& game = *road.game;

    double toTitleFrame = -1;
    int draws = 0;
    road.afterStep = [&] {
        // A higher draw count than after the previous step means that this step drew; being on the
        // title alone is not enough. The negative start value lets the time be set only once.
        if (toTitleFrame < 0 && game.drawsRun() > draws && road.is<TitleState>())
            toTitleFrame = std::chrono::duration<double>(Clock::now() - started).count();
        draws = game.drawsRun();
    };
    std::vector<std::pair<std::string, Frame>> stops;
    auto stop = [&](const std::string& name) {
        Frame f;
        f.px = renderer.readPixels(f.w, f.h);
        stops.emplace_back(name, std::move(f));
    };

    ASSERT_TRUE(road.toMainMenu(stop));
    road.key(FlxKey::DOWN);
    road.key(FlxKey::ENTER);
    ASSERT_TRUE(road.reach<FreeplayState>()); // after the item's one-second flicker and the fades
    stop("free play");
    road.key(FlxKey::SPACE);
    ASSERT_TRUE(road.until([&] { return FreeplayState::vocals && FreeplayState::vocals->playing(); }));
    ASSERT_TRUE(FlxG::sound.music);
    // Tells the song's instrumental from any menu music that was playing before.
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("Inst.ogg"), std::string::npos);
    ASSERT_TRUE(road.run(0.5));
    stop("preview");
    road.key(FlxKey::ENTER);
    auto play = road.reach<PlayState>();
    ASSERT_TRUE(play);
    EXPECT_FALSE(PlayState::SONG.get("song").isNull());
    // The countdown, then the song.
    ASSERT_TRUE(road.until([&] {
        return play->startedCountdown && !play->startingSong && FlxG::sound.music &&
               FlxG::sound.music->playing() && FlxG::sound.music->getTime() > 0;
    }));
    EXPECT_TRUE(road.is<PlayState>());
    EXPECT_TRUE(FlxG::sound.music->playing());
    ASSERT_TRUE(road.run(0.5));
    play.reset();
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
    // The pictures go to the current directory, and only when a check has failed, for example
    // "road-preview.png".
    if (HasFailure())
        for (const auto& [name, f] : stops)
            talvi::writePng("road-" + name + ".png", {f.w, f.h, f.px});
    std::cout << "start to the title's first frame: " << toTitleFrame << " s" << std::endl;
    RecordProperty("titleFirstFrameSeconds", std::to_string(toTitleFrame));
}
