/*
 * Drives the chart editor's play-test screen frame by frame and reads back its fields, sprites and
 * counters. A test builds a chart, starts the screen at a song position, then moves the clock with
 * timed key presses or by running to a moment. Preferences, tempo and the current song are statics
 * shared with the game, so a test sets them before the start that should see them. The tests fall
 * into three groups: building notes from a chart, running the song until the screen is left, and
 * judging presses.
 */
#include "EditorPlayFixture.h"

#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "editors/ChartingState.h"
#include "editors/EditorLua.h"

#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cmath>

using namespace playtest;

namespace {
// Notes wait in unspawnNotes and move to the live group as their time comes near, so both are
// merged and the result does not depend on how far the song has run. Dead or null members are
// skipped, which leaves out notes already hit or missed.
std::vector<std::shared_ptr<Note>> allNotes(const editors::EditorPlayState& s) {
    std::vector<std::shared_ptr<Note>> out(s.unspawnNotes.begin(), s.unspawnNotes.end());
    for (const auto& n : s.notes->members)
        if (n && n->alive) out.push_back(n);
    // By time, player first among notes of one moment.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // Comparing the bools with > puts true first. Notes equal in both keys keep their
        // collected order, because the sort is stable.
        return a->strumTime != b->strumTime ? a->strumTime < b->strumTime : a->mustPress > b->mustPress;
    });
    return out;
}
// Counts sprites that are alive and exist instead of taking the group's size, since a group can
// keep null or finished members in its list.
int liveCombo(const editors::EditorPlayState& s) {
    int n = 0;
    for (const auto& m : s.comboGroup->members)
        if (m && m->exists && m->alive) ++n;
    return n;
}
} // namespace

using EditorPlayGeneration = PlayTest;

TEST_F(EditorPlayGeneration, KeepsEntriesFromTheStartAndBuildsSidesLanesAndPieces) {
    // Tempo 100: a step is 150 ms. Speed 1.5 puts the first piece 100 ms after its head.
    start(chart({{true,
                  {entry(800, 0, 600), entry(1200, 2), entry(1200, 5), entry(1500, 1, 300),
                   entry(1800, 3, 100), entry(1900, -1)}}},
                1.5),
          1200);
    const auto notes = allNotes(*screen);
    struct Want {
        double time;
        int lane;
        bool player, sustain;
    };
    // Rows follow the order of allNotes. A hold of 300 ms is two steps of 150 and gives three
    // pieces, at 1600, 1750 and 1900, so the last one sorts after the head at 1800.
    const Want want[] = {
        {1200, 2, true, false},  // exactly at the start: kept
        {1200, 1, false, false}, // lane 5 of a must-hit section: the opponent's lane 1
        {1500, 1, true, false},  // a two-step sustain: three pieces
        {1500 + 100, 1, true, true},
        {1500 + 150 + 100, 1, true, true},
        {1800, 3, true, false}, // under a step: no pieces
        {1500 + 300 + 100, 1, true, true},
    };
    // This has to stop the test on a mismatch, because the loop below uses the note index to read
    // the want table.
    ASSERT_EQ(notes.size(), std::size(want)); // the hold begun at 800 is dropped whole, the event too
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        // Note times carry the player's offset preference on top of the chart's time. The
        // tolerance covers rounding in the summed piece times.
        EXPECT_NEAR(notes[i]->strumTime, want[i].time + ClientPrefs::noteOffset, 1e-9);
        EXPECT_EQ(notes[i]->noteData, want[i].lane);
        EXPECT_EQ(notes[i]->mustPress, want[i].player);
        EXPECT_EQ(notes[i]->isSustainNote, want[i].sustain);
    }
    // Player notes sit on the player's half of the screen.
    EXPECT_GT(notes[0]->x, FlxG::width / 2.0);
    // Both heads fall at 1200, so index 1 is the opponent's only because allNotes puts the player
    // first in a tie.
    EXPECT_LT(notes[1]->x, FlxG::width / 2.0);
    EXPECT_TRUE(screen->generatedMusic);
    EXPECT_FALSE(screen->noteTypeMap); // used up by create
}

// An entry's fourth value may be a type name or an index into the type list: 3 and "Hurt Note"
// give the same type, so five notes need just two scripts.
TEST_F(EditorPlayGeneration, NoteTypesByNameIndexAndPastTheListWithOneScriptEach) {
    // onCreate stores the number of waiting notes and get hands it back later, which lets the test
    // see the moment the script was started.
    writeNoteScript("Hurt Note", "started = (started or 0) + 1\n"
                                 "function onCreate() seen = getProperty('unspawnNotes.length') end\n"
                                 "function get() return seen end");
    writeNoteScript("Custom", "function onCreate() end");
    start(chart({{true,
                  {entry(100, 0, 0, 3), entry(200, 1, 0, "Custom"), entry(300, 2, 0, 99),
                   entry(400, 3, 0, "Hurt Note"), entry(500, 0)}}}));
    const auto notes = allNotes(*screen);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0]->noteType(), std::optional<std::string>("Hurt Note"));
    EXPECT_TRUE(notes[0]->ignoreNote); // the type's setter saw mustPress first
    EXPECT_EQ(notes[1]->noteType(), std::optional<std::string>("Custom"));
    // An index past the list leaves the note with no type at all, which differs from the empty
    // string of an entry that names none.
    EXPECT_EQ(notes[2]->noteType(), std::nullopt);
    EXPECT_EQ(notes[4]->noteType(), std::optional<std::string>(""));
    // One host per type that has a script, in first-met order, until its timer closes it.
    ASSERT_EQ(screen->openScripts().size(), 2u);
    // The test keeps its own hold on the host, so its lua can still be looked at after the screen
    // has dropped it from the list.
    auto first = screen->openScripts()[0];
    EXPECT_EQ(first->getBool("inChartEditor"), true);
    EXPECT_EQ(first->call("get", {}).asInt(), 5); // all still waiting while onCreate ran
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/" + modName + "/custom_notetypes/Hurt Note.lua"));
    // Ten frames of 16.7 ms, about 167 ms, are enough for the closing timer to run out.
    for (int i = 0; i < 10; ++i)
        game->frame();
    EXPECT_TRUE(screen->openScripts().empty());
    EXPECT_FALSE(first->lua);
}

// Taken from a custom_notetypes folder directly under mods, this name climbs out and comes back
// down to the script just written. The list must stay empty although that file exists.
TEST_F(EditorPlayGeneration, ATypeThatLeavesTheModFoldersGetsNoScript) {
    writeNoteScript("inside", "function onCreate() end");
    start(chart({{true, {entry(100, 0, 0, "../" + modName + "/custom_notetypes/inside")}}}));
    EXPECT_TRUE(screen->openScripts().empty());
}

TEST_F(EditorPlayGeneration, SpeedAndTempoTheClockCannotUseAreClamped) {
    // Speed is a Dynamic so that the table can also hold null, text and NaN. Usable speeds round
    // to two decimals, 1.256 to 1.26, and the rest end at the floor of 0.01.
    struct Case {
        Dynamic speed;
        double rounded;
    } cases[] = {{1.256, 1.26},     {0.5, 0.5},     {0.0, 0.01}, {-2.0, 0.01},
                 {Dynamic(), 0.01}, {"fast", 0.01}, {NAN, 0.01}};
    for (const auto& c : cases) {
        // roundedSpeed takes no argument and reads the current song, so the chart has to be stored
        // first.
        PlayState::SONG = chart({}, c.speed);
        EXPECT_DOUBLE_EQ(editors::EditorPlayState::roundedSpeed(), c.rounded) << c.speed.toString();
    }
    // Without a usable tempo the chart editor's stays; a sustain still builds finite pieces.
    Dynamic song = chart({{true, {entry(0, 0, 400)}}}, 0.0);
    // With speed 0 and tempo -5 neither value can be used. The 120 handed to start is the chart
    // editor's tempo, and it must survive.
    song.set("bpm", -5);
    start(song, 0, 120);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
    for (const auto& n : allNotes(*screen))
        EXPECT_TRUE(std::isfinite(n->strumTime));
    // A few frames are run as well, so that the loop and not just the note building meets these
    // values.
    for (int i = 0; i < 5; ++i)
        game->frame();
}

// The lead-in is one beat of the tempo in force at construction, here 60000 / 150 = 400 ms, which
// is why the tempo is changed first.
TEST_F(EditorPlayGeneration, ConstructionTakesTheEditorsBeatAsLeadIn) {
    Conductor::changeBPM(150);
    // The screen is constructed but never made the current state, so create has not run and
    // noteTypeMap is still an object at the end of this test.
    auto held = std::make_shared<editors::EditorPlayState>(3000);
    auto& s = *held;
    EXPECT_DOUBLE_EQ(s.startPos, 3000);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 3000);
    EXPECT_DOUBLE_EQ(s.startOffset, 400);
    EXPECT_DOUBLE_EQ(s.timerToStart, 400);
    EXPECT_TRUE(s.startingSong);
    // Every field by name, as scripts reach them.
    const Dynamic self(held);
    for (const char* name : {"startPos", "startOffset", "timerToStart", "COMBO_X", "COMBO_Y"})
        EXPECT_TRUE(talvi::getField(self, name).isNumber()) << name;
    EXPECT_EQ(talvi::getField(self, "COMBO_X").asFloat(), 400);
    EXPECT_TRUE(talvi::getField(self, "noteTypeMap").isObject());
}

using EditorPlayLoop = PlayTest;

TEST_F(EditorPlayLoop, LeadInRunsOneBeatBeforeTheStartWithNoStepsThenStartsBothTracks) {
    start(chart({{true, {entry(2000, 0)}}}));
    EXPECT_TRUE(screen->startingSong);
    // The beat at the default tempo here is 600 ms, and start has already run one frame of it.
    EXPECT_NEAR(Conductor::songPosition, -600 + frameMs(), 1e-6);
    int frames = 0;
    // The cap of 100 keeps a song that never starts from hanging the test. startingSong is tested
    // first, so the final check adds nothing to frames.
    while (screen->startingSong && frames++ < 100) {
        EXPECT_LE(screen->curStep, 0);
        game->frame();
    }
    EXPECT_FALSE(screen->startingSong);
    // 600 ms at 16.7 ms a frame is 36 frames; the tolerance of one covers the frame spent in start
    // and the rounding.
    EXPECT_NEAR(frames, 36, 1);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 1);
}

// The window is 1500 ms at speed 1 and above, and 1500 / speed below it. At 0.5 that is 3000, so
// 2900 is in and 3100 is not; at 2 it stays 1500 and does not shrink to 750.
TEST_F(EditorPlayLoop, LookAheadGrowsOnlyBelowSpeedOne) {
    struct Case {
        double speed;
        double time;
        bool spawned;
    } cases[] = {{0.5, 2900, true}, {0.5, 3100, false}, {2, 1400, true}, {2, 1600, false}};
    for (const auto& c : cases) {
        start(chart({{true, {entry(c.time, 0)}}}, c.speed), 0);
        runTo(0);
        // The chart has one note, so an empty waiting list means that it has spawned.
        EXPECT_EQ(screen->unspawnNotes.empty(), c.spawned) << c.speed << " " << c.time;
    }
}

TEST_F(EditorPlayLoop, UnhitNotesScrollOffAsMissesWithoutResettingTheCombo) {
    start(chart({{true,
                  {entry(300, 0), entry(1000, 1, 300), entry(1004, 1), entry(1500, 2, 0, "Hurt Note"),
                   entry(2500, 3)}},
                 {false, {entry(1003, 5)}}}));
    // One hit sets the combo to 1, so that a reset by the later misses would show.
    tap(0, 300);
    ASSERT_EQ(screen->combo, 1);
    // 2400 lies before the last note at 2500, which therefore cannot add to the count.
    runTo(2400);
    // The head and its three pieces count; the stacked twin 4 ms later leaves with it, and so does the
    // opponent's note of that lane and kind 3 ms away; the hurt note counts nothing.
    EXPECT_EQ(screen->songMisses, 4);
    // A note that scrolls off mutes the vocals and counts as a miss but leaves the combo alone,
    // unlike a missed press, which clears it.
    EXPECT_EQ(screen->combo, 1);
    EXPECT_DOUBLE_EQ(screen->vocals->getVolume(), 0);
    EXPECT_EQ(screen->songHits, 1);
}

TEST_F(EditorPlayLoop, NotesArriveAndLeaveOnTheirSideInBothScrollDirections) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "downscroll" : "upscroll");
        // The game is reset before the preference is set, so the second pass starts without the
        // first one's screen and counters and still gets its own scroll direction.
        resetGame();
        ClientPrefs::downScroll = down;
        start(chart({{true, {entry(1000, 0), entry(1400, 1), entry(3000, 2)}}}));
        runTo(0);
        EXPECT_EQ(screen->songMisses, 0);
        const double strumY = screen->playerStrums->members[0]->y;
        int shown = 0;
        for (const auto& n : screen->notes->members)
            if (n && n->alive && n->visible) {
                ++shown;
                // Still on its way: above the receptors with downscroll, below them otherwise.
                EXPECT_EQ(n->y < strumY, down) << n->strumTime;
            }
        // Without this the loop above could pass by finding no visible note to check.
        EXPECT_GT(shown, 0);
        tap(0, 1000);
        tap(1, 1400);
        EXPECT_EQ(screen->songHits, 2);
        EXPECT_EQ(screen->songMisses, 0);
        runTo(2990);
        EXPECT_EQ(screen->songMisses, 0);
        runTo(3700); // the unhit note has passed the edge it scrolls toward
        EXPECT_EQ(screen->songMisses, 1);
        // The score text is written from the values of the frame before, so the new miss needs one
        // more frame to appear.
        game->frame();
        EXPECT_EQ(screen->scoreTxt->text(), "Hits: 2 | Misses: 1");
    }
}

// With middle scroll the opponent's notes and receptors are hidden, yet the notes are still played
// and light their receptor.
TEST_F(EditorPlayLoop, OpponentNotesLightTheirReceptorAndCountNothing) {
    ClientPrefs::middleScroll = true;
    start(chart({{false, {entry(300, 1), entry(600, 2, 300)}}}));
    runTo(320);
    EXPECT_EQ(screen->strumLineNotes->members[1]->animation.name(), "confirm");
    // The comparison gives a bool that is widened to 1 or 0, so this holds exactly when resetAnim
    // is above 0.1.
    EXPECT_DOUBLE_EQ(screen->strumLineNotes->members[1]->resetAnim > 0.1, true);
    for (const auto& n : screen->notes->members)
        if (n && n->alive && !n->mustPress) {
            EXPECT_FALSE(n->visible);
        }
    // 2000 is well past the hold's end at 900, so a piece wrongly counted as a miss would have
    // shown by now.
    runTo(2000);
    EXPECT_EQ(screen->songMisses, 0);
    EXPECT_EQ(screen->songHits, 0);
    EXPECT_FALSE(screen->opponentStrums->members[0]->visible);
}

TEST_F(EditorPlayLoop, CountersShowLastFramesValues) {
    start(chart({{true, {entry(300, 0)}}}));
    tap(0, 300);
    game->frame();
    EXPECT_EQ(screen->scoreTxt->text(), "Hits: 1 | Misses: 0");
    // Beats last 600 ms here, and 1300 / 600 is 2.17, so the counter reads 2.
    runTo(1300);
    game->frame();
    EXPECT_EQ(screen->beatTxt->text(), "Beat: 2");
}

TEST_F(EditorPlayLoop, EscAndTheSongsEndSwitchOnceToTheChartEditor) {
    start(chart({{true, {entry(3000, 0)}}}));
    const Dynamic held = PlayState::SONG;
    // Kept as text, because held refers to the same record as the song and would change along with
    // it.
    const std::string before = held.get("notes")[0].toString();
    // ESC in the lead-in, and the instrumental's end in the same frame.
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::ESCAPE, true), game->clock().now());
    // endSong is called here, ahead of the frame that delivers the key, so ESC meets a screen that
    // is already leaving. A second switch would raise leaveCalls to 2.
    screen->endSong();
    game->frame();
    EXPECT_EQ(screen->leaveCalls(), 1);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_EQ(PlayState::SONG.get("notes")[0].toString(), before); // the play-test changed nothing
    // The switch is asked for in one frame, and the chart editor is checked as the current state
    // after the next.
    game->frame();
    EXPECT_TRUE(std::dynamic_pointer_cast<ChartingState>(FlxG::state()));
    EXPECT_TRUE(PlayState::SONG == held); // the same record for the chart editor
}

// Here the screen is left on its first frames, before the timer that normally closes the script
// hosts, so leaving has to close them itself.
TEST_F(EditorPlayLoop, ASwitchBeforeTheTimerStillClosesTheHosts) {
    writeNoteScript("Custom", "function onCreate() end");
    start(chart({{true, {entry(500, 0, 0, "Custom")}}}));
    auto host = screen->openScripts().at(0);
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::ESCAPE, true), game->clock().now());
    game->frame();
    EXPECT_EQ(screen->leaveCalls(), 1); // ESC alone
    game->frame();
    EXPECT_TRUE(std::dynamic_pointer_cast<ChartingState>(FlxG::state()));
    EXPECT_FALSE(host->lua);
}

TEST_F(EditorPlayLoop, FocusPausesAndPlaysTheVocals) {
    Dynamic song = chart({{true, {entry(3000, 0)}}});
    // The chart must ask for a vocal track before start.
    song.set("needsVoices", true);
    start(song);
    // Running past 0 gets through the lead-in, during which the tracks are not yet playing.
    runTo(100);
    ASSERT_TRUE(screen->vocals->playing());
    screen->onFocusLost();
    EXPECT_FALSE(screen->vocals->playing());
    screen->onFocus();
    EXPECT_TRUE(screen->vocals->playing());
}

TEST_F(EditorPlayLoop, StepsResyncTheClockOnlyPastTwentyMilliseconds) {
    start(chart({{true, {entry(3000, 0)}}}));
    runTo(400);
    auto& music = FlxG::sound.music;
    for (double drift : {15.0, 40.0}) {
        // The music is pushed ahead of the song clock and stepHit is called by hand: a gap of 15
        // ms is left alone, one of 40 ms moves the clock.
        music->setTime(Conductor::songPosition + drift);
        const double before = Conductor::songPosition;
        screen->stepHit();
        EXPECT_EQ(std::fabs(Conductor::songPosition - before) > 1, drift > 20) << drift;
    }
}

using EditorPlayJudging = PlayTest;

// The distance is measured from 8 ms after the note. With z at 100, up to 25 is sick, up to 50
// good and up to 75 bad, bounds included: a press at 1033 is 25 away, one at 958 is 50.
TEST_F(EditorPlayJudging, RatingBoundsCarryTheEightMillisecondBias) {
    const double z = 100;
    struct Case {
        double strum, at;
        const char* rating;
    } cases[] = {
        {1000, 1008, "sick"},  {1000, 1033, "sick"}, {1000, 1033.01, "good"}, {1000, 958, "good"},
        {1000, 957.99, "bad"}, {1000, 1083, "bad"},  {1000, 1083.01, "shit"}, {1000, 1020, "sick"},
        {1000, 980, "good"}, // the bias: 20 ms late is nearer than 20 ms early
    };
    for (const auto& c : cases)
        EXPECT_EQ(editors::EditorPlayState::ratingOf(c.strum, c.at, z), c.rating) << c.at;
}

TEST_F(EditorPlayJudging, ChordsWithinTenMillisecondsAreTakenByOnePress) {
    // The first pair is 5 ms apart and goes with one press. The second is 50 ms apart, so its
    // press takes the note at 1500 and leaves the one at 1550.
    start(chart({{true, {entry(500, 0), entry(505, 0), entry(1500, 1), entry(1550, 1)}}}));
    key(0, 500);
    EXPECT_EQ(screen->songHits, 2);
    EXPECT_EQ(screen->combo, 2);
    key(0, 530, false);
    key(1, 1500);
    EXPECT_EQ(screen->songHits, 3);
}

TEST_F(EditorPlayJudging, GhostTappingSharesOneMissFlagAcrossTheFramesLanes) {
    start(chart({{true, {entry(500, 0), entry(2000, 2)}}}));
    key(1, 300); // an empty lane alone
    EXPECT_EQ(screen->songMisses, 0);
    key(1, 350, false);
    // Ghost tapping is still on, but the hit in lane 0 makes the empty press in lane 1 count. The
    // hit is handled first: it raises the combo to 1 and the miss then clears it.
    keys({0, 1}, 500); // left hits, down in the same frame misses
    EXPECT_EQ(screen->songHits, 1);
    EXPECT_EQ(screen->songMisses, 1);
    EXPECT_EQ(screen->combo, 0);
    keys({0, 1}, 600, false);
    // With ghost tapping off, an empty press is a miss even when no other lane is pressed.
    ClientPrefs::ghostTapping = false;
    key(3, 900);
    EXPECT_EQ(screen->songMisses, 2);
}

TEST_F(EditorPlayJudging, PressesAreJudgedAtTheKeysMomentNotTheFrames) {
    start(chart({{true, {entry(500, 0)}}}));
    // Pressed 8 ms after the note (the bias makes that dead on) inside a frame of 16.7 ms.
    key(0, 508);
    EXPECT_EQ(screen->songHits, 1);
    // A splash with alpha above 0 is taken as the sign of a sick hit; the pre-warmed splash also
    // lives in this group but has alpha 0.
    bool sick = false;
    for (const auto& m : screen->grpNoteSplashes->members)
        if (m && m->alive && m->alpha > 0) sick = true;
    EXPECT_TRUE(sick);
}

TEST_F(EditorPlayJudging, ComboDigitsShowTheComboBeforeTheHit) {
    // One sprite is the rating, the rest are digits, at least three of them. Digits appear when
    // the old combo is 0 or at least 10, so 9 shows the rating alone although the hit makes it 10.
    // The combo stops at 9999.
    struct Case {
        int before, sprites, after;
    } cases[] = {{0, 4, 1}, {5, 1, 6}, {9, 1, 10}, {10, 4, 11}, {1000, 5, 1001}, {9999, 5, 9999}};
    std::vector<Dynamic> entries;
    for (size_t i = 0; i < std::size(cases); ++i)
        entries.push_back(entry(400 + 1500.0 * double(i), 0));
    start(chart({{true, entries}}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Far enough apart that the last hit's sprites are gone.
        runTo(400 + 1500.0 * double(i) - 20);
        // Sprites left from the previous hit would be added to this one's count.
        ASSERT_EQ(liveCombo(*screen), 0) << i;
        screen->combo = cases[i].before;
        tap(0, 400 + 1500.0 * double(i));
        EXPECT_EQ(liveCombo(*screen), cases[i].sprites) << cases[i].before;
        EXPECT_EQ(screen->combo, cases[i].after) << cases[i].before;
    }
}

TEST_F(EditorPlayJudging, HoldPiecesHurtNotesAndTheReceptors) {
    ClientPrefs::noteSplashes = false;
    start(chart({{true, {entry(500, 0, 300), entry(1500, 1, 0, "Hurt Note")}}}));
    key(0, 500);
    EXPECT_EQ(screen->playerStrums->members[0]->animation.name(), "confirm");
    runTo(900);
    EXPECT_EQ(screen->songHits, 1); // the pieces add nothing
    EXPECT_EQ(screen->combo, 1);
    EXPECT_EQ(screen->playerStrums->members[0]->animation.name(), "confirm"); // held: still lit
    key(0, 920, false);
    EXPECT_EQ(screen->playerStrums->members[0]->animation.name(), "static");
    // Pressing a hurt note clears the combo and mutes the vocals as a miss does, but songMisses
    // does not rise.
    key(1, 1500);
    EXPECT_EQ(screen->songMisses, 0);
    EXPECT_EQ(screen->combo, 0);
    EXPECT_DOUBLE_EQ(screen->vocals->getVolume(), 0);
    for (const auto& m : screen->grpNoteSplashes->members)
        if (m && m->alive) {
            EXPECT_EQ(m->alpha, 0); // splashes off: only the hidden pre-warm one
        }
}

TEST_F(EditorPlayJudging, APressAndAReleaseInOneFrameLeaveTheReceptorStatic) {
    start(chart({{true, {entry(2000, 0)}}}));
    runTo(300);
    // Times here are in seconds: the press comes 2 ms and the release 3 ms from now, so both fall
    // inside the next 16.7 ms frame. The release is handled last and decides the receptor's look.
    const double at = game->clock().now() + 0.002;
    game->game().injectEvent(talvi::makeKeyEvent(talvi::test::PlayHarness::laneKey(2), true), at);
    game->game().injectEvent(talvi::makeKeyEvent(talvi::test::PlayHarness::laneKey(2), false), at + 0.001);
    game->frame();
    EXPECT_EQ(screen->playerStrums->members[2]->animation.name(), "static");
}
