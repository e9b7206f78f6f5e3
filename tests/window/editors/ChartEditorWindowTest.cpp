// The chart editor in the real window on a content-pack song: from the gameplay screen into the editor,
// a note placed with the mouse, and back to the gameplay screen, which plays that note at its time.
#include "UiDriver.h"
#include "WindowRoad.h"
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "content/Note.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxMouse.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ChartEditorWindow, ANotePlacedInTheEditorComesDownInTheSong) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = std::filesystem::current_path();
    auto home = std::filesystem::temp_directory_path() / ("talvi-chart-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    ApplicationMain::setup(nullptr);
    auto& game = *Main::instance->game;
    FlxG::autoPause = false;
    FlxG::mouse.letterbox = [] { return talvi::Letterbox{1280, 720, 1280, 720, 1280, 720}; };
    auto run = [&](double seconds) { talvi::test::runGameTime(game, seconds); };
    auto key = [&](int code) {
        game.injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        run(0.05);
        game.injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        run(0.05);
    };
    run(1);

    // A song of the pack plays; the gameplay screen's chart-editor key switches to a new editor.
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    ASSERT_TRUE(PlayState::SONG.isObject());
    MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>()));
    run(3);
    ASSERT_TRUE(std::dynamic_pointer_cast<PlayState>(game.state));
    MusicBeatState::switchState(makeState<ChartingState>());
    run(2);
    auto ed = std::dynamic_pointer_cast<ChartingState>(game.state);
    ASSERT_TRUE(ed);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_TRUE(ed->_song.sameRef(PlayState::SONG));

    key(FlxKey::D);
    ASSERT_EQ(ChartingState::curSection, 1);
    // A free cell of lane 5 in section 1.
    const double start = ed->sectionStartTime(), step = Conductor::stepCrochet;
    int row = 0;
    for (; row < 16; ++row) {
        bool taken = false;
        for (const auto& e : ed->sectionNotes(1).elements())
            if (e.at(1).asInt() == 5 && e.at(0).asFloat() >= start + row * step - 1 &&
                e.at(0).asFloat() < start + (row + 1) * step + 1)
                taken = true;
        if (!taken) break;
    }
    ASSERT_LT(row, 16);
    const size_t before = ed->sectionNotes(1).size();
    int sx = int(40 * 6 + 5 - FlxG::camera->scroll.x), sy = int(row * 40 + 5 - FlxG::camera->scroll.y);
    game.injectEvent(talvi::test::UiTest::motionEvent(sx, sy));
    run(0.1);
    game.injectEvent(talvi::test::UiTest::buttonEvent(true, sx, sy));
    run(0.05);
    game.injectEvent(talvi::test::UiTest::buttonEvent(false, sx, sy));
    run(0.05);
    ASSERT_EQ(ed->sectionNotes(1).size(), before + 1);
    talvi::Dynamic placed = ed->sectionNotes(1).at(before);
    const double time = placed.at(0).asFloat();
    EXPECT_EQ(placed.at(1).asInt(), 5);
    EXPECT_NEAR(time, start + row * step, 1e-6);
    // Lane 5 is the side that the section does not give to its must-hit flag.
    const bool mustPress = !ed->section(1).get("mustHitSection").asBool();
    ed.reset();

    key(FlxKey::ENTER);
    run(2);
    auto play = std::dynamic_pointer_cast<PlayState>(game.state);
    ASSERT_TRUE(play);
    // The note is in the song, in lane 1 of the right half's side...
    auto find = [&]() -> std::shared_ptr<Note> {
        for (auto& n : play->unspawnNotes)
            if (n && !n->isSustainNote && std::abs(n->strumTime - time) < 1 && n->noteData == 1 &&
                n->mustPress == mustPress)
                return n;
        for (auto& n : play->notes->members)
            if (n && n->alive && !n->isSustainNote && std::abs(n->strumTime - time) < 1 && n->noteData == 1 &&
                n->mustPress == mustPress)
                return n;
        return nullptr;
    };
    auto note = find();
    if (!note)
        for (auto& n : play->unspawnNotes)
            if (n && std::abs(n->strumTime - time) < 300)
                ADD_FAILURE() << "near: " << n->strumTime << " lane " << n->noteData << " must "
                              << n->mustPress;
    ASSERT_TRUE(note) << time;
    // ...and comes down to be played when the song reaches its time.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Conductor::songPosition < time + 300 && std::chrono::steady_clock::now() < until)
        game.step();
    EXPECT_GE(Conductor::songPosition, time + 300);
    EXPECT_TRUE(note->wasGoodHit || note->hitByOpponent || !note->alive || note->isDestroyed());
    note.reset();
    play.reset();

    game.quit(0);
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    std::filesystem::remove_all(home);
}
