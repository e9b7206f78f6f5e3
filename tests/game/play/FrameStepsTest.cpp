// The frame's steps around the notes: time and score texts, health icons, reset and pause keys,
// events due together, judging at the moment of the key, and notes in lanes a script broke.
#include "PlayFixture.h"
#include "PlayHarness.h"

#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "controls/PlayerSettings.h"
#include "play/PlayRules.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKey.h"

using namespace playtest;
using talvi::Dynamic;
using talvi::test::PlayHarness;

namespace {
// Binds the keys before a test starts its PlayState, then lets the test move the game on by whole
// frames and feed it key events.
class FrameSteps : public PlayFixture {
  public:
    void SetUp() override {
        PlayFixture::SetUp();
        PlayerSettings::init();
        ClientPrefs::loadDefaultKeys();
        ClientPrefs::reloadControls();
    }
    // Stops on the first frame at or past the target, so the position can overshoot by up to a
    // frame. The cap of 3000 frames (50 s at 60 a second) keeps a song that stands still from
    // hanging the run; reaching it raises no failure here, so the checks that follow have to
    // notice.
    void runUntil(double songPosition) {
        for (int i = 0; i < 3000 && Conductor::songPosition < songPosition; ++i)
            game->frame();
    }
    // The second frame runs with the key up, so a later tap of the same key counts as a new press.
    void tap(int code) {
        game->game().injectEvent(talvi::makeKeyEvent(code, true));
        game->frame();
        game->game().injectEvent(talvi::makeKeyEvent(code, false));
        game->frame();
    }
};

// The reset, pause and event tests stop at about 2000 ms or sooner, before this note is due.
Dynamic oneNote() {
    return chart({{true, {Dynamic::array({4000, 0, 0})}}});
}
} // namespace

// Minutes stay unpadded and seconds take two digits: 750 is 12 * 60 + 30, hence 12:30. A negative
// count is clamped to zero.
TEST(ClockText, MinutesAndPaddedSeconds) {
    struct Row {
        int seconds;
        const char* text;
    };
    for (const Row& r : {Row{0, "0:00"}, Row{-3, "0:00"}, Row{5, "0:05"}, Row{61, "1:01"}, Row{65, "1:05"},
                         Row{750, "12:30"}})
        EXPECT_EQ(playrules::clockText(r.seconds), r.text) << r.seconds;
}

// With 62900 ms of song, about 61900 are left at 1000, cut down to 61 whole seconds, or 1:01. In
// the second row the position has passed the length, so the time left would be negative and shows
// as 0:00. "Song Name" keeps the title the text began with.
TEST_F(FrameSteps, TheTimeTextShowsTimeLeftElapsedOrIsLeftAlone) {
    struct Row {
        const char* setting;
        double at, length;
        const char* text;
    };
    for (const Row& r :
         {Row{"Time Left", 1000, 62900, "1:01"}, Row{"Time Left", 5000, 4000, "0:00"},
          Row{"Time Elapsed", 5400, 62900, "0:05"}, Row{"Song Name", 5400, 62900, "Test Song"}}) {
        SCOPED_TRACE(r.setting);
        ClientPrefs::timeBarType = r.setting;
        PlayState::SONG = oneNote();
        auto play = start();
        // Stopping 20 ms early leaves room for a frame of about 16.7 ms without reaching the
        // target, so at least one more frame recomputes the text from the new length.
        runUntil(r.at - 20);
        play->songLength = r.length;
        runUntil(r.at);
        EXPECT_EQ(play->timeTxt->text(), r.text);
        EXPECT_GE(play->songPercent, 0);
    }
}

TEST_F(FrameSteps, NoSongLengthMeansNoProgressRatherThanADivisionByZero) {
    PlayState::SONG = oneNote();
    auto play = start();
    runUntil(500);
    // Zeroed with the song already under way, so the next frame has a position of about 500 to
    // divide by 0. In floating point that gives infinity rather than a crash, which is why the
    // test asks for exactly 0.
    play->songLength = 0;
    game->frame();
    EXPECT_EQ(play->songPercent, 0);
}

// Icon frame 2 is for the side that is ahead, 1 for the side behind and 0 for both when health is
// even at 1. A health of 2.3 has to come down to 2 within one frame.
TEST_F(FrameSteps, HealthAboveTwoIsCappedAndTheIconsShowWhoIsAhead) {
    struct Row {
        double health;
        int player, opponent;
    };
    PlayState::SONG = oneNote();
    auto play = start();
    for (const Row& r : {Row{2.3, 2, 1}, Row{1, 0, 0}, Row{0.2, 1, 2}}) {
        play->health = r.health;
        game->frame();
        EXPECT_LE(play->health, 2);
        game->frame(); // the bar reads the value of the frame before
        ASSERT_TRUE(play->iconP1->animation.curAnim);
        EXPECT_EQ(play->iconP1->animation.curAnim->curFrame, r.player) << r.health;
        EXPECT_EQ(play->iconP2->animation.curAnim->curFrame, r.opponent) << r.health;
    }
}

TEST_F(FrameSteps, TheResetKeyEmptiesHealthUnlessSwitchedOffOrInACutscene) {
    struct Row {
        bool noReset, cutscene, resets;
    };
    for (const Row& r : {Row{false, false, true}, Row{true, false, false}, Row{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << r.noReset << r.cutscene);
        // The traces of the first row would otherwise still hold the reset message and fail the
        // two rows that expect none.
        traces.clear();
        ClientPrefs::noReset = r.noReset;
        PlayState::SONG = oneNote();
        auto play = start();
        runUntil(1000);
        // Set after the song has run to 1000 ms, so the flag affects the key press and not the
        // start of the song.
        play->inCutscene = r.cutscene;
        tap(FlxKey::R);
        EXPECT_EQ(play->health == 0, r.resets);
        EXPECT_EQ(traced("RESET = True"), r.resets);
    }
}

TEST_F(FrameSteps, PauseNeedsTheCountdownAndPermissionAndScriptsMayRefuse) {
    // The expected result follows the class registry: without a registered PauseSubState an
    // allowed pause leaves the flag off.
    const bool menu = talvi::findClass("PauseSubState") != nullptr;
    PlayState::SONG = oneNote();
    auto play = start();
    // Puts the screen back into its state before the countdown, where Enter must not pause.
    play->startedCountdown = false;
    play->startingSong = true;
    tap(FlxKey::ENTER);
    EXPECT_FALSE(play->paused);

    // A new screen, because the flags of the first were forced by hand.
    play = start();
    runUntil(500);
    play->canPause = false;
    tap(FlxKey::ENTER);
    EXPECT_FALSE(play->paused);
    // Same screen as the refused press, which shows that a refusal does not block a later pause.
    play->canPause = true;
    tap(FlxKey::ENTER);
    EXPECT_EQ(play->paused, menu);
}

TEST_F(FrameSteps, EventsDueTogetherRunInOneFrameInListOrder) {
    PlayState::SONG = oneNote();
    auto play = start();
    // Replaces the generated list, so these entries must already be in time order. The first field
    // is the time and the third the name; A and B each carry one null value, which must not stop
    // them from running.
    play->eventNotes = {
        Dynamic::array({Dynamic(), 0, "C", "", ""}), Dynamic::array({2000, 0, "A", "1", Dynamic()}),
        Dynamic::array({2000, 0, "B", Dynamic(), "2"}), Dynamic::array({3000, 0, "D", "", ""})};
    runUntil(1);
    // The null time counts as 0 and is already due.
    ASSERT_EQ(play->eventNotes.size(), 3u);
    EXPECT_EQ(play->eventNotes[0].at(2).asString(), "A");
    // The loop ends on the first frame at or past 2000, so finding both A and B gone means that
    // one frame ran the two of them.
    runUntil(2000);
    ASSERT_EQ(play->eventNotes.size(), 1u);
    EXPECT_EQ(play->eventNotes[0].at(2).asString(), "D");
}

TEST_F(FrameSteps, ANoteInALaneAScriptBrokeFollowsItsLaneAndSingsNothing) {
    PlayState::SONG = chart({{false, {Dynamic::array({3000, 0, 0}), Dynamic::array({3500, 1, 0})}}});
    auto play = start();
    runUntil(2000);
    // Lanes run from 0 to 3, so 6 lies above the range and -3 below it. The 3200 splits the two
    // notes: the one at 3000 gets 6, the one at 3500 gets -3.
    for (const auto& n : play->notes->members)
        if (n) n->noteData = n->strumTime < 3200 ? 6 : -3;
    runUntil(4000);
    // rfind with position 0 is a prefix test; npos means the name does not begin with "sing".
    EXPECT_EQ(play->dad->animation.name().rfind("sing", 0), std::string::npos);
    for (const auto& strum : play->opponentStrums->members)
        EXPECT_NE(strum->animation.name(), "confirm");
}

// The note is at 0 and the press at -40, so the offset is 40 early. At 30 updates a second a frame
// lasts 33 ms, yet the tolerance is a millionth, so the offset must come from the time of the
// event and not from the frame that handles it.
TEST(JudgedAtTheKey, APressDuringTheCountdownIsJudgedAtTheCountdownClock) {
    for (int rate : {30, 60, 240}) {
        SCOPED_TRACE(rate);
        PlayHarness h({.updateRate = rate});
        h.useChart(talvi::test::playChart({{true, {Dynamic::array({0, 2, 0})}}}));
        h.start();
        h.setScript({{-40, PlayHarness::laneKey(2), true}, {-20, PlayHarness::laneKey(2), false}});
        h.runUntil(300);
        ASSERT_EQ(h.hits().size(), 1u);
        EXPECT_NEAR(h.hits()[0].offset, 40, 1e-6);
        EXPECT_EQ(h.hits()[0].judgement, "sick");
    }
}

TEST(JudgedAtTheKey, WhichNotesAPressCanTakeIsDecidedAtItsMoment) {
    // A note at 1000 ms pressed 170 ms late (outside the 166 ms window) is never taken, however late
    // the frame that handles the press comes; 160 ms late it is, at every rate.
    for (double late : {160.0, 170.0}) {
        // At 30 updates a second, a press at 1160 may be handled as late as 1193, when the note is
        // already beyond the window; it must still be taken.
        for (int rate : {30, 240}) {
            SCOPED_TRACE(testing::Message() << late << " at " << rate);
            PlayHarness h({.updateRate = rate});
            h.useChart(talvi::test::playChart({{true, {Dynamic::array({1000, 1, 0})}}}));
            h.start();
            h.setScript({{1000 + late, PlayHarness::laneKey(1), true},
                         {1000 + late + 5, PlayHarness::laneKey(1), false}});
            h.runUntil(1500);
            EXPECT_EQ(h.hits().size(), late < 166 ? 1u : 0u);
        }
    }
}
