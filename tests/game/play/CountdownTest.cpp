// Receptor rows, the five countdown ticks, the song start and the vocal resync.
#include "PlayFixture.h"

#include "LuaRecorder.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"

#include <cmath>

using namespace playtest;
using talvi::Dynamic;

namespace {
using Countdown = PlayFixture;
using CountdownScripts = TempFolderFixture;

// The order of the members is kept, so comparing the result with a list checks the lane order as
// well as the places.
std::vector<double> lefts(const FlxTypedGroup<StrumNote>& row) {
    std::vector<double> out;
    for (const auto& r : row.members)
        out.push_back(r->x);
    return out;
}

// Runs frames until the countdown timer has fired `ticks` times in all.
void untilTick(PlayFixture& f, PlayState& play, int ticks) {
    // The limit of 600 frames ends the loop when the timer stops ticking, so a broken countdown
    // fails the caller's next check instead of hanging the run. `ticks` counts from the
    // countdown's start: asking for 4 after 1 waits for three more.
    for (int i = 0; i < 600 && play.startTimer->elapsedLoops() < ticks; ++i)
        f.game->frame();
}
} // namespace

TEST_F(Countdown, FreePlayReceptorsDropInLaneByLane) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    // Lanes lie 112 apart, and the player's row is the opponent's moved right by 640.
    EXPECT_EQ(lefts(*play->opponentStrums), (std::vector<double>{92, 204, 316, 428}));
    EXPECT_EQ(lefts(*play->playerStrums), (std::vector<double>{732, 844, 956, 1068}));
    for (const auto& r : play->strumLineNotes->members) {
        EXPECT_DOUBLE_EQ(r->y, 40);
        EXPECT_DOUBLE_EQ(r->alpha, 0);
    }
    // The time the last lane needs: 0.5 s before the first drop, 0.2 s for each of the three lanes
    // ahead of it, 1 s for the drop itself and 0.1 s to spare, 2.2 s in all.
    run(0.5 + 0.2 * 3 + 1 + 0.1);
    for (const auto& r : play->strumLineNotes->members) {
        EXPECT_NEAR(r->y, 50, 1e-9);
        EXPECT_DOUBLE_EQ(r->alpha, 1);
    }
}

TEST_F(Countdown, StoryReceptorsAppearAtOnce) {
    PlayState::isStoryMode = true;
    // In story mode an unseen cutscene could hold the countdown, so it is marked as seen before
    // the start.
    PlayState::seenCutscene = true;
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    for (const auto& r : play->strumLineNotes->members) {
        EXPECT_DOUBLE_EQ(r->y, 50);
        EXPECT_DOUBLE_EQ(r->alpha, 1);
    }
}

TEST_F(Countdown, MiddleScrollMovesTheRowsAndDimsTheOpponent) {
    ClientPrefs::middleScroll = true;
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    // One note for each side, so that both alphas are compared below. At 5000 ms they are far from
    // due when the countdown ticks, which is why the test puts them into the live group itself.
    PlayState::SONG = chart({{false, {Dynamic::array({5000, 0, 0}), Dynamic::array({5000, 4, 0})}}});
    auto play = start();
    // The player's row moves left by 320, from 732 to 412. The opponent's is split around it, two
    // lanes on the left and two on the right.
    EXPECT_EQ(lefts(*play->playerStrums), (std::vector<double>{412, 524, 636, 748}));
    EXPECT_EQ(lefts(*play->opponentStrums), (std::vector<double>{82, 194, 971, 1083}));
    for (const auto& r : play->opponentStrums->members)
        EXPECT_DOUBLE_EQ(r->alpha, 0.5);
    // Notes already on screen take their own alpha, halved on the opponent's side, at each tick.
    for (const auto& n : play->unspawnNotes)
        play->notes->add(n);
    untilTick(*this, *play, 1);
    for (const auto& n : play->notes->members)
        EXPECT_DOUBLE_EQ(n->alpha, n->mustPress ? n->multAlpha : n->multAlpha * 0.5);
}

TEST_F(Countdown, DownScrollPutsTheRowsAtTheBottom) {
    ClientPrefs::downScroll = true;
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = true;
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    for (const auto& r : play->strumLineNotes->members)
        EXPECT_DOUBLE_EQ(r->y, 720 - 150);
}

TEST_F(Countdown, TheGirlfriendDancesEveryGfSpeedTicks) {
    // Speed 2 dances on ticks 0, 2 and 4. The rows with 0 and -2 keep the interval usable: 0 must
    // not become a divisor, and a sign must not change the rhythm.
    struct Case {
        int gfSpeed;
        std::vector<bool> dances; // ticks 0 to 4
    } cases[] = {
        {1, {true, true, true, true, true}},
        {2, {true, false, true, false, true}},
        {0, {true, true, true, true, true}},    // 0 counts as 1
        {-2, {true, false, true, false, true}}, // a negative speed as its size
    };
    for (const auto& c : cases) {
        PlayState::SONG = chart({{true, {}}});
        auto play = start();
        play->gfSpeed = c.gfSpeed;
        // A dance is recognised below by `danced` flipping, which needs a character that
        // alternates between two idle poses. With any other the comparison would say nothing.
        ASSERT_TRUE(play->gf->danceIdle);
        for (int tick = 0; tick < 5; ++tick) {
            // Read before the tick, since only the change across it tells whether she danced.
            bool before = play->gf->danced;
            untilTick(*this, *play, tick + 1);
            EXPECT_EQ(play->gf->danced != before, c.dances[size_t(tick)]) << c.gfSpeed << " tick " << tick;
        }
    }
}

TEST_F(Countdown, PicturesShowFadeAndGo) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    untilTick(*this, *play, 1);
    // Holding its own pointer lets the test look at the sprite after the screen has dropped it.
    auto emoji = play->countdownEmoji;
    ASSERT_TRUE(emoji);
    EXPECT_TRUE(play->members.end() != std::find(play->members.begin(), play->members.end(), emoji));
    EXPECT_NEAR(emoji->x + emoji->width / 2, 640, 1);
    EXPECT_DOUBLE_EQ(emoji->scrollFactor.x, 0);
    EXPECT_TRUE(emoji->cameras.empty()); // drawn by the default camera: the game's
    // By the fourth tick the other three pictures have been made, and the first has faded, left
    // the members and been destroyed.
    untilTick(*this, *play, 4);
    EXPECT_TRUE(play->countdownReady && play->countdownSet && play->countdownGo);
    EXPECT_TRUE(emoji->isDestroyed());
    EXPECT_TRUE(play->members.end() == std::find(play->members.begin(), play->members.end(), emoji));
}

TEST_F(Countdown, PixelStagesShowThePixelPicturesSixTimesLarger) {
    loadChart("harkun");
    auto play = start();
    // The chart's song has to bring a pixel stage; otherwise the checks below would be looking at
    // the ordinary pictures.
    ASSERT_TRUE(PlayState::isPixelStage);
    untilTick(*this, *play, 1);
    EXPECT_FALSE(play->countdownEmoji); // no first picture on pixel stages
    untilTick(*this, *play, 4);
    for (const auto& p : {play->countdownReady, play->countdownSet, play->countdownGo}) {
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->scale.x, 6);
        EXPECT_FALSE(p->antialiasing);
    }
}

TEST_F(Countdown, TheSongStartsWhenTheClockReachesZero) {
    loadChart("tutorial");
    auto play = start();
    untilTick(*this, *play, 5);
    // The fifth tick does not start the song by itself: the clock still has to reach zero, and two
    // more frames take it there.
    game->frames(2);
    ASSERT_FALSE(play->startingSong);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_FALSE(FlxG::sound.music->looped);
    EXPECT_DOUBLE_EQ(play->songLength, FlxG::sound.music->length());
    // The time bar and its text fade in once the song has begun, so they are read 0.6 s later.
    run(0.6);
    EXPECT_DOUBLE_EQ(play->timeBar->alpha, 1);
    EXPECT_DOUBLE_EQ(play->timeTxt->alpha, 1);
}

TEST_F(Countdown, ResyncPutsTheVocalsOnTheMusicButNotWhileFinishing) {
    loadChart("tutorial");
    auto play = start();
    untilTick(*this, *play, 5);
    game->frames(30);
    // Puts the vocals 300 ms ahead. The check below asks for more than 250, which leaves room for
    // small differences between the two sounds' clocks.
    play->vocals->setTime(FlxG::sound.music->getTime() + 300);
    // The timer is never started: its presence alone tells resyncVocals that the song is
    // finishing.
    play->finishTimer = std::make_shared<FlxTimer>();
    play->resyncVocals();
    EXPECT_GT(play->vocals->getTime() - FlxG::sound.music->getTime(), 250);
    // With the timer gone the same call takes effect and moves both the vocals and the song
    // position to the music's time.
    play->finishTimer.reset();
    play->resyncVocals();
    EXPECT_NEAR(play->vocals->getTime(), FlxG::sound.music->getTime(), 1);
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound.music->getTime(), 1);
}

TEST_F(CountdownScripts, ScriptsHearEveryTickAndTheReceptorPlaces) {
    // Has to be in place before start(), because the screen loads its scripts while it is being
    // made.
    script("mods/scripts/rec.lua");
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    auto& host = *play->luaArray.at(0);
    EXPECT_EQ(talvi::test::globalValue(host, "defaultPlayerStrumX0"), Dynamic(732.0));
    EXPECT_EQ(talvi::test::globalValue(host, "defaultPlayerStrumY0"), Dynamic(40.0)); // before the drop
    EXPECT_EQ(talvi::test::globalValue(host, "defaultOpponentStrumX3"), Dynamic(428.0));
    untilTick(*this, *play, 5);
    game->frames(2);
    std::vector<int> ticks;
    Dynamic calls = talvi::test::recordedCalls(host);
    // The recorder keeps other callbacks too, so the list is filtered by name; the first argument
    // is the tick's number, counted from 0.
    for (const auto& c : calls.elements())
        if (c.get("event").asString() == "onCountdownTick") ticks.push_back(c.get("args").at(0).asInt());
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2, 3, 4}));
    auto events = talvi::test::recordedEvents(host);
    EXPECT_EQ(std::count(events.begin(), events.end(), "onSongStart"), 1);
}
