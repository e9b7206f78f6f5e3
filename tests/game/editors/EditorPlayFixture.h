#pragma once
// The chart play-test run headless: a chart record in PlayState::SONG, the screen built with a start
// position, keys injected at the clock moment a song time is reached, alerts and trace lines kept.
#include "GameState.h"
#include "HeadlessGame.h"
#include "PlayHarness.h"

#include "app/ManifestResources.h"
#include "controls/PlayerSettings.h"
#include "editors/EditorPlayState.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Paths.h"

#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace playtest {

using talvi::Dynamic;

// [time, lane, sustain, type]
inline Dynamic entry(double time, double lane, double sustain = 0, Dynamic type = Dynamic()) {
    Dynamic e = Dynamic::array({time, lane, sustain});
    if (!type.isNull()) e.push(type);
    return e;
}

// A chart of one pack song, so the instrumental exists; bpm 100 (a beat of 600 ms).
inline Dynamic chart(const std::vector<std::pair<bool, std::vector<Dynamic>>>& sections, Dynamic speed = 1.0,
                     double bpm = 100) {
    Dynamic c = talvi::test::playChart(sections, 1, bpm);
    c.set("song", "tutorial");
    c.set("speed", speed);
    return c;
}

struct PlayTest : ::testing::Test {
    std::unique_ptr<talvi::test::HeadlessGame> game;
    std::shared_ptr<editors::EditorPlayState> screen;
    std::shared_ptr<talvi::RecordingAlertService> alerts = std::make_shared<talvi::RecordingAlertService>();
    std::vector<std::string> traces;
    talvi::TraceSink oldSink;
    std::string modName;
    static constexpr int kFps = 60;

    void SetUp() override {
        talvi::test::PlayHarness::prepareGameFolder();
        std::filesystem::current_path(TALVI_GAME_DIR); // an earlier test may have moved elsewhere
        ManifestResources::init(nullptr);              // or dropped the asset libraries
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        resetGame();
        talvi::AlertService::install(alerts);
        oldSink = talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The statics as a fresh chart editor would leave them, keys bound, scripts in a mod folder of
    // this process alone.
    void resetGame() {
        talvi::test::resetGameState();
        Paths::destroyLoadedImages(true);
        FlxG::bitmap.clearCache(); // images an earlier test left half released
        FlxCamera::defaultCameras.clear();
        FlxG::keys.reset(); // no key left down by an earlier test
        FlxTransitionableState::skipNextTransOut = true;
        FlxTransitionableState::skipNextTransIn = true;
        PlayerSettings::init();
        ClientPrefs::loadDefaultKeys();
        ClientPrefs::reloadControls();
        modName = "playtest-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Paths::currentModDirectory = modName;
    }
    void TearDown() override {
        screen.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path("mods") / modName, ec);
        talvi::test::resetGameState();
        FlxTransitionableState::skipNextTransOut = false;
        FlxTransitionableState::skipNextTransIn = false;
        talvi::setTraceSink(oldSink);
        talvi::AlertService::install(nullptr);
    }

    void writeNoteScript(const std::string& type, const std::string& code) const {
        auto p = std::filesystem::path("mods") / modName / "custom_notetypes" / (type + ".lua");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << code;
    }

    // Builds and creates the screen (one frame) on the chart, with the tempo the chart editor left.
    void start(const Dynamic& song, double startPos = 0, double editorBpm = 100) {
        screen.reset();
        game.reset(); // one application at a time
        PlayState::SONG = song;
        Conductor::changeBPM(editorBpm);
        game = std::make_unique<talvi::test::HeadlessGame>(
            // As the chart editor opens it.
            [startPos] {
                return LoadingState::getNextState(std::make_shared<editors::EditorPlayState>(startPos));
            },
            kFps);
        FlxG::random.setSeed(1);
        game->frame();
        screen = game->state<editors::EditorPlayState>();
        ASSERT_TRUE(screen);
    }

    static double frameMs() { return 1000.0 / kFps; }
    // Frames until the next frame would pass `songTime`.
    void runTo(double songTime, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames && Conductor::songPosition + frameMs() < songTime; ++i)
            game->frame();
    }
    // A key of a lane going down (or up) when the song reaches `songTime`, then that frame.
    void key(int lane, double songTime, bool down = true) { keys({lane}, songTime, down); }
    void keys(const std::vector<int>& lanes, double songTime, bool down = true) {
        runTo(songTime);
        const double at = game->clock().now() + std::max(0.0, songTime - Conductor::songPosition) / 1000;
        for (int lane : lanes)
            game->game().injectEvent(talvi::makeKeyEvent(talvi::test::PlayHarness::laneKey(lane), down), at);
        game->frame();
    }
    void tap(int lane, double songTime) {
        key(lane, songTime, true);
        key(lane, songTime + 30, false);
    }
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace playtest
