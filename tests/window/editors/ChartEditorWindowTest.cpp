// The chart editor in the real window on a content-pack song: from the gameplay screen into the editor,
// a note placed with the mouse, and back to the gameplay screen, which plays that note at its time.
#include "UiDriver.h"
#include "WindowRoad.h"
#include "content/Note.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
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
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(ChartEditorWindow, ANotePlacedInTheEditorComesDownInTheSong) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::test::WindowRoad road("talvi-chart");
    ASSERT_TRUE(road.game);
    auto& game = *road.game;
    FlxG::mouse.letterbox = [] { return talvi::Letterbox{1280, 720, 1280, 720, 1280, 720}; };
    auto run = [&](double seconds) { road.run(seconds); };
    auto key = [&](int code) { road.key(code); };
    run(1);

    // A song of the pack plays; the gameplay screen's chart-editor key switches to a new editor.
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    ASSERT_TRUE(PlayState::SONG.isObject());
    MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>()));
    ASSERT_TRUE(road.reach<PlayState>());
    MusicBeatState::switchState(makeState<ChartingState>());
    auto ed = road.reach<ChartingState>();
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
    auto play = road.reach<PlayState>();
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
    EXPECT_TRUE(road.until([&] { return Conductor::songPosition >= time + 300; }, 20));
    EXPECT_TRUE(note->wasGoodHit || note->hitByOpponent || !note->alive || note->isDestroyed());
}
