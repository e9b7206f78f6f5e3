// The play loop on a small chart: presses injected as key events, the opponent's hits, lost notes.
#include "PlayFixture.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "controls/PlayerSettings.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKey.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using PlayLoop = PlayFixture;

// Stops on the first frame at or past the target, so the position can overshoot by up to a frame.
// The cap of 2000 frames, about 33 s of simulated time, ends the loop if the song clock stalls;
// the caller's checks then have to notice that the target was not reached.
void runUntil(PlayFixture& f, double songPosition) {
    for (int i = 0; i < 2000 && Conductor::songPosition < songPosition; ++i)
        f.game->frame();
}

// Injecting only queues the event for the game, so a frame is run to let it take effect before the
// caller checks anything. Each press or release therefore also moves the song on by one frame.
void key(PlayFixture& f, int code, bool down) {
    f.game->game().injectEvent(talvi::makeKeyEvent(code, down));
    f.game->frame();
}

// Player lane 0 at 4000 ms, the opponent's lane 0 at 4000 ms, player lane 1 at 5000 ms left alone.
Dynamic smallChart() {
    return chart(
        {{true, {Dynamic::array({4000, 0, 0}), Dynamic::array({4000, 4, 0}), Dynamic::array({5000, 1, 0})}}});
}
} // namespace

TEST_F(PlayLoop, APressOnTimeIsSickTheOpponentSingsALostNoteIsOneMiss) {
    ClientPrefs::noteSplashes = true;
    ClientPrefs::scoreZoom = true;
    PlayState::SONG = smallChart();
    auto play = start();
    EXPECT_EQ(play->scoreTxt->text(), "Score: 0 | Misses: 0 | Rating: ?");

    // Stops between 3990 and about 4007 ms, close enough to the note at 4000 for a sick.
    runUntil(*this, 3990);
    ASSERT_FALSE(play->startingSong);
    // A baseline, because the group may already hold living splashes before the press.
    const int splashes = play->grpNoteSplashes->countLiving();
    key(*this, FlxKey::LEFT, true);
    EXPECT_EQ(play->sicks, 1);
    EXPECT_EQ(play->combo, 1);
    EXPECT_EQ(play->songScore, 350);
    EXPECT_EQ(play->ratingName, "Perfect!!");
    EXPECT_EQ(play->ratingFC.value_or(""), "SFC");
    EXPECT_EQ(play->playerStrums->members[0]->animation.name(), "confirm");
    EXPECT_EQ(play->grpNoteSplashes->countLiving(), splashes + 1); // a sick splashes
    // The hit enlarges the text to at most 1.075 and a tween shrinks it again. A frame has already
    // passed, so the test checks a range and not the exact peak.
    EXPECT_GT(play->scoreTxt->scale.x, 1);
    EXPECT_LE(play->scoreTxt->scale.x, 1.075);
    key(*this, FlxKey::LEFT, false);
    EXPECT_EQ(play->playerStrums->members[0]->animation.name(), "static");
    EXPECT_EQ(play->scoreTxt->text(), "Score: 350 | Misses: 0 | Rating: Perfect!! (100%) - SFC");

    runUntil(*this, 4100);
    EXPECT_EQ(play->dad->animation.name(), "singLEFT");
    EXPECT_EQ(play->opponentStrums->members[0]->animation.name(), "confirm");

    // Long enough for the untouched note at 5000 ms to be lost. The miss costs 10 points, 350 - 10
    // = 340, resets the combo and turns SFC into SDCB. The text tween has finished and been
    // cleared by then.
    runUntil(*this, 6000);
    EXPECT_DOUBLE_EQ(play->scoreTxt->scale.x, 1);
    EXPECT_FALSE(play->scoreTxtTween);
    EXPECT_EQ(play->songMisses, 1);
    EXPECT_EQ(play->combo, 0);
    EXPECT_EQ(play->songScore, 340);
    EXPECT_EQ(play->ratingFC.value_or(""), "SDCB");
    EXPECT_EQ(play->notes->countLiving(), 0);
    EXPECT_TRUE(play->unspawnNotes.empty());
}

TEST_F(PlayLoop, APressHittingNothingMissesOnlyWithoutGhostTapping) {
    for (bool ghost : {false, true}) {
        SCOPED_TRACE(ghost);
        ClientPrefs::ghostTapping = ghost;
        PlayState::SONG = smallChart();
        auto play = start();
        // The nearest note is still 3000 ms away, so the press cannot hit one.
        runUntil(*this, 1000);
        key(*this, FlxKey::DOWN, true);
        EXPECT_EQ(play->songMisses, ghost ? 0 : 1);
        EXPECT_EQ(play->songScore, ghost ? 0 : -10);
        EXPECT_EQ(play->playerStrums->members[1]->animation.name(), "pressed");
        // Stops the test before the next line could index past the end.
        ASSERT_GT(play->keysPressed.size(), 1u);
        EXPECT_TRUE(play->keysPressed[1]);
        key(*this, FlxKey::DOWN, false);
    }
}

TEST_F(PlayLoop, NotesEnterPlayWithinTheWindowAndStandByTheClock) {
    PlayState::SONG = smallChart();
    auto play = start();
    // At speed 1 the spawn window is 1500 ms. The notes at 4000 are 1400 ms away and in play,
    // while the one at 5000 is 2400 ms away and still waiting.
    runUntil(*this, 2600);
    EXPECT_EQ(play->notes->countLiving(), 2); // the two at 4000 ms
    ClientPrefs::downScroll = false;
    play->notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
        const auto& row = n->mustPress ? play->playerStrums : play->opponentStrums;
        EXPECT_DOUBLE_EQ(n->x, row->members[0]->x);
    });
}

TEST_F(PlayLoop, AHeldKeyHitsTheSustainPiecesAndALetGoHoldMissesThem) {
    for (bool hold : {true, false}) {
        SCOPED_TRACE(hold);
        PlayerSettings::init(); // what the title screen does: the held state comes from the controls
        // The 600 ms hold spans four steps of 150 ms and ends at 4600.
        PlayState::SONG = chart({{true, {Dynamic::array({4000, 0, 600})}}});
        auto play = start();
        runUntil(*this, 3995);
        key(*this, FlxKey::LEFT, true);
        ASSERT_EQ(play->sicks, 1);
        if (!hold) key(*this, FlxKey::LEFT, false);
        // Taken after the head is judged, so the later comparison shows what the sustain pieces
        // alone did to health.
        const double afterHead = play->health;
        runUntil(*this, 5500);
        if (hold) {
            EXPECT_EQ(play->songMisses, 0);
            EXPECT_GT(play->health, afterHead);
            key(*this, FlxKey::LEFT, false);
        } else {
            EXPECT_GT(play->songMisses, 0);
            EXPECT_LT(play->health, afterHead);
        }
        // Held pieces raise health but not the combo, which stays at the head's 1. Missed pieces
        // reset it to 0.
        EXPECT_EQ(play->combo, hold ? 1 : 0);
        EXPECT_EQ(play->notes->countLiving(), 0);
    }
}

TEST_F(PlayLoop, DownScrollNotesComeFromAbove) {
    ClientPrefs::downScroll = true;
    PlayState::SONG = smallChart();
    auto play = start();
    runUntil(*this, 3000);
    play->notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
        const auto& row = n->mustPress ? play->playerStrums : play->opponentStrums;
        // Screen y grows downwards, so a smaller y is higher up. With about 1000 ms left at speed
        // 1, the notes are some 450 pixels above their receptors.
        EXPECT_LT(n->y, row->members[0]->y);
    });
}

TEST_F(PlayLoop, PracticeHitsCountTowardAccuracyButNotScore) {
    PlayState::SONG = smallChart();
    auto play = start();
    // Set after start() because the screen must exist first, and before the first note is judged.
    play->practiceMode = true;
    runUntil(*this, 3990);
    key(*this, FlxKey::LEFT, true);
    key(*this, FlxKey::LEFT, false);
    EXPECT_EQ(play->songScore, 0);
    EXPECT_EQ(play->songHits, 0);
    EXPECT_EQ(play->totalPlayed, 1);
    EXPECT_EQ(play->ratingName, "Perfect!!");
    runUntil(*this, 6000); // the lane-1 note is lost
    EXPECT_EQ(play->songMisses, 1);
    // One sick weighs 1 and the lost note 0, so accuracy is 1 / 2.
    EXPECT_DOUBLE_EQ(play->ratingPercent, 0.5);
}
