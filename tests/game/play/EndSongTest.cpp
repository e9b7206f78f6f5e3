// The end of a song on a small chart: the note-offset wait, the charge for unplayed notes, the save,
// the script veto and where the game goes next.
#include "FlowSupport.h"

#include "LuaRecorder.h"
#include "content/Note.h"
#include "content/WeekData.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "script/KovarLua.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "engine/script/LuaState.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"

#include <cmath>

using namespace playtest;
using talvi::Dynamic;

namespace {
using EndSong = PlayFixture;
using EndSongScripts = TempFolderFixture;

// Returns once the song is under way, when ending it can charge for notes. A test that needs the
// time before that calls start() itself.
std::shared_ptr<PlayState> startPlaying(PlayFixture& f, Dynamic chart = flowtest::twoNoteChart()) {
    PlayState::SONG = std::move(chart);
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}
} // namespace

TEST_F(EndSong, TheFinishWaitsForTheNoteOffset) {
    // An offset of zero or less leaves nothing to wait for, so the song ends inside finishSong. A
    // positive one starts finishTimer with that many milliseconds.
    struct Case {
        int offset;
        bool endsAtOnce;
    };
    for (const Case c : {Case{0, true}, Case{-30, true}, Case{250, false}}) {
        SCOPED_TRACE(c.offset);
        ClientPrefs::noteOffset = c.offset;
        auto play = startPlaying(*this);
        play->finishSong();
        EXPECT_FALSE(play->updateTime);
        EXPECT_EQ(play->vocals->getVolume(), 0);
        // `transitioning` is how these tests tell that endSong has gone through.
        EXPECT_EQ(play->transitioning, c.endsAtOnce);
        if (c.endsAtOnce) continue;
        EXPECT_EQ(FlxG::sound.music->getVolume(), 0);
        ASSERT_TRUE(play->finishTimer);
        // 0.2 s is short of the 250 ms wait, and the further 0.1 s passes it.
        run(0.2);
        EXPECT_FALSE(play->transitioning);
        run(0.1);
        EXPECT_TRUE(play->transitioning);
    }
}

TEST_F(EndSong, APauseDuringTheNoteOffsetWaitHoldsIt) {
    ClientPrefs::noteOffset = 250;
    auto play = startPlaying(*this);
    play->finishSong();
    // The test sets by hand the state of a paused screen before it opens the menu. Opening the
    // menu is what stops the finish timer, and closing it starts the timer again.
    play->persistentUpdate = false;
    play->paused = true;
    auto menu = std::make_shared<PauseSubState>();
    play->openSubState(menu);
    EXPECT_FALSE(play->finishTimer->active);
    // Four times the wait, so a timer that kept running under the menu would have ended the song
    // by now.
    run(1);
    EXPECT_FALSE(play->transitioning);
    menu->close();
    EXPECT_TRUE(play->finishTimer->active);
    EXPECT_FALSE(play->paused);
    // The wait was held before any of it had run, so all 250 ms are still to come.
    run(0.3);
    EXPECT_TRUE(play->transitioning);
}

TEST_F(EndSong, OnlyThePlayersUnhitNotesBeforeTheEndAreChargedAndOnlyOnce) {
    struct Case {
        const char* name;
        double lengthPastLast; // songLength - safe zone - 5000
        const char* mark;      // what is done to the 5000 ms note
        int charged;           // notes charged
    };
    const Case cases[] = {
        {"the last note at the boundary costs nothing", 0, "", 1},
        {"a millisecond past it costs", 1, "", 2},
        {"a hit note is no debt", 1, "hit", 1},
        {"a note to be left alone is no debt", 1, "ignore", 1},
    };
    // The note at 4000 ms is left unhit in all the rows and always owes, so the rows differ only
    // in whether the one at 5000 ms adds a second charge.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto play = startPlaying(*this);
        // Notes are charged when they lie before songLength less the safe zone. That limit is 5000
        // plus lengthPastLast: at 0 the note at 5000 is not before it, at 1 it is.
        play->songLength = 5000 + Conductor::safeZoneOffset + c.lengthPastLast;
        // With a loss factor of 2 each charged note costs 0.1, so two notes bring the health from
        // 1 to 0.8.
        play->healthLoss = 2;
        for (const auto& note : play->unspawnNotes) {
            if (!note->mustPress || note->strumTime != 5000) continue;
            if (std::string(c.mark) == "hit") note->wasGoodHit = true;
            if (std::string(c.mark) == "ignore") note->ignoreNote = true;
        }
        play->health = 1;
        play->endSong();
        EXPECT_NEAR(play->health, 1 - 0.1 * c.charged, 1e-9);
        // The song can be asked to end more than once, for example after a script's veto, so the
        // notes must not be charged again.
        play->endSong(); // a later run charges nothing more
        EXPECT_NEAR(play->health, 1 - 0.1 * c.charged, 1e-9);
    }
}

TEST_F(EndSong, NoChargeAndNoDeathCheckBeforeTheSongStarts) {
    // Uses start() and not startPlaying, so the song has not begun when endSong runs.
    PlayState::SONG = flowtest::twoNoteChart();
    auto play = start();
    ASSERT_TRUE(play->startingSong);
    // So low that a single charge would take it below zero and show up as a death.
    play->health = 0.01;
    play->endSong();
    EXPECT_DOUBLE_EQ(play->health, 0.01);
    EXPECT_FALSE(play->isDead);
    EXPECT_TRUE(play->transitioning);
}

TEST_F(EndSong, AChargeBelowZeroIsAGameOverWithNothingSaved) {
    // Both passes end with health below zero, but practice goes on to end the song. As practice
    // comes second, the death counted in the first pass must also be gone from deathCounter by its
    // end.
    for (bool practice : {false, true}) {
        SCOPED_TRACE(practice);
        Highscore::resetToDefaults();
        ClientPrefs::gameplaySettings["practice"] = practice;
        PlayState::isStoryMode = false;
        auto play = startPlaying(*this);
        // Puts the limit at 4001, so the note at 4000 owes and the one at 5000 does not.
        play->songLength = 4000 + Conductor::safeZoneOffset + 1; // only the 4000 ms note owes
        play->health = 0.04;
        play->songScore = 500;
        const bool ended = play->endSong();
        EXPECT_LT(play->health, 0);
        EXPECT_EQ(play->isDead, !practice);
        // endSong returns false when the game over takes the place of the ending, and true when
        // the song really ended.
        EXPECT_EQ(ended, practice);
        EXPECT_EQ(play->transitioning, practice);
        EXPECT_EQ(PlayState::deathCounter, practice ? 0 : 1);
        EXPECT_TRUE(Highscore::songScores.empty()); // practice saves no score either
    }
}

TEST_F(EndSong, FreePlaySavesTheScoreUnlessItWasPracticeOrBotPlay) {
    struct Case {
        const char* name;
        bool practice, botplay, validScore, saved;
    };
    const Case cases[] = {
        {"a plain run", false, false, true, true},
        {"practice", true, false, true, false},
        {"bot play", false, true, true, false},
        {"a chart that cannot score", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scores are static and outlive each screen, so without this the first row's 1234 would
        // still be there for the rows that must save nothing.
        Highscore::resetToDefaults();
        ClientPrefs::gameplaySettings["practice"] = c.practice;
        ClientPrefs::gameplaySettings["botplay"] = c.botplay;
        PlayState::changedDifficulty = true;
        Dynamic song = flowtest::twoNoteChart();
        song.set("validScore", c.validScore);
        auto play = startPlaying(*this, song);
        play->songScore = 1234;
        // A rating that is not a number must not reach the saved scores; it is stored as 0.
        play->ratingPercent = std::nan("");
        traces.clear();
        EXPECT_TRUE(play->endSong());
        // A song without a saved score reads as 0, which stands for nothing saved in the last
        // three rows.
        EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), c.saved ? 1234 : 0);
        if (c.saved) {
            EXPECT_EQ(Highscore::getRating("Test Song", PlayState::storyDifficulty), 0);
        }
        EXPECT_TRUE(traced("WENT BACK TO FREEPLAY??"));
        EXPECT_FALSE(PlayState::changedDifficulty);
        EXPECT_FALSE(play->canPause);
        EXPECT_TRUE(play->endingSong);
        EXPECT_FALSE(play->timeTxt->visible);
        EXPECT_TRUE(flowtest::reaches<FreeplayState>(*this));
        ASSERT_TRUE(FlxG::sound.music);
        EXPECT_TRUE(FlxG::sound.music->playing());
    }
}

TEST_F(EndSong, TheLastSongOfAWeekOpensTheStoryMenuAndMarksTheWeek) {
    // A chart that cannot score still completes the week: the mark is set in both passes, and only
    // the week's score depends on validScore.
    for (bool validScore : {true, false}) {
        SCOPED_TRACE(validScore);
        // The scores and the completed weeks are static, so each pass clears them. The save is
        // bound as well, because the mark is also read back from its data.
        Highscore::resetToDefaults();
        StoryMenuState::weekCompleted.clear();
        FlxG::save.bind("kovar", "dravemoss");
        WeekData::reloadWeekFiles(true);
        PlayState::isStoryMode = true;
        PlayState::storyWeek = 1;
        // The only entry is the song being played, so ending it empties the list and with it the
        // week.
        PlayState::storyPlaylist = {"Test Song"};
        PlayState::campaignScore = 100;
        Dynamic song = flowtest::twoNoteChart();
        song.set("validScore", validScore);
        auto play = startPlaying(*this, song);
        play->songScore = 50;
        ASSERT_TRUE(play->endSong());
        EXPECT_TRUE(PlayState::storyPlaylist.empty());
        // The week's total of 100 gains this song's 50 before it is saved, so the 150 below
        // includes the last song.
        EXPECT_EQ(PlayState::campaignScore, 150);
        const std::string week = WeekData::weeksList[1];
        EXPECT_TRUE(StoryMenuState::weekCompleted[week]);
        EXPECT_EQ(Highscore::getWeekScore(week, PlayState::storyDifficulty), validScore ? 150 : 0);
        EXPECT_TRUE(FlxG::save.data.get("weekCompleted").get(week).asBool());
        EXPECT_TRUE(flowtest::reaches<StoryMenuState>(*this));
    }
}

TEST_F(EndSong, AMissingNextChartReturnsToTheStoryMenuWithTheWeekUnmarked) {
    WeekData::reloadWeekFiles(true);
    PlayState::isStoryMode = true;
    PlayState::storyWeek = 1;
    // The second name has no chart, so the failure comes while moving on, after the first song's
    // score has been saved.
    PlayState::storyPlaylist = {"Test Song", "No Such Song"};
    auto play = startPlaying(*this);
    play->songScore = 70;
    play->endSong();
    EXPECT_TRUE(traced("LOADING NEXT SONG"));
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Error");
    EXPECT_TRUE(StoryMenuState::weekCompleted.empty());
    EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), 70); // its own score stays
    // The chart that failed to load must not replace the current one, and the camera position kept
    // for the next song is given up too.
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Test Song");
    EXPECT_FALSE(PlayState::prevCamFollowPos);
    EXPECT_TRUE(flowtest::reaches<StoryMenuState>(*this));
}

TEST_F(EndSongScripts, AVetoHoldsTheEndUntilALaterRunLetsItPass) {
    script("mods/scripts/rec.lua");
    PlayState::isStoryMode = true;
    PlayState::storyPlaylist = {"Test Song", "Test Song"};
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto& host = *play->luaArray[0];
    // The answer stands until it is replaced, so endSong is refused for as long as the script
    // returns it.
    talvi::test::answer(host, "onEndSong", KovarLua::Function_Stop);
    play->songScore = 10;
    // The scripts are asked part-way through. The screen is already marked as ending and can no
    // longer be paused, but the score, the week's total and the playlist are untouched, so a later
    // run can still do that work once.
    EXPECT_FALSE(play->endSong());
    EXPECT_FALSE(play->transitioning);
    EXPECT_TRUE(play->endingSong);
    EXPECT_FALSE(play->canPause);
    EXPECT_EQ(PlayState::storyPlaylist.size(), 2u);
    EXPECT_EQ(PlayState::campaignScore, 0);
    EXPECT_TRUE(Highscore::songScores.empty());

    // A null answer is no veto, so this run completes the ending: one song leaves the playlist.
    talvi::test::answer(host, "onEndSong", Dynamic());
    EXPECT_TRUE(play->endSong());
    EXPECT_TRUE(play->transitioning);
    EXPECT_EQ(PlayState::storyPlaylist.size(), 1u);
    // Handed over: a later run still asks the scripts and stops there.
    talvi::test::clearRecords(host);
    // Returning false here keeps the playlist at one entry; a second hand-over would take off a
    // song that was never played.
    EXPECT_FALSE(play->endSong());
    EXPECT_EQ(PlayState::storyPlaylist.size(), 1u);
    auto events = talvi::test::recordedEvents(host);
    EXPECT_NE(std::find(events.begin(), events.end(), "onEndSong"), events.end());
}

TEST_F(EndSongScripts, AnEndSongInsideOnEndSongIsIgnored) {
    // The script calls back into endSong from within its own callback. Without a guard each run
    // would call the script again without end.
    write("mods/scripts/again.lua", "runs = 0\nfunction onEndSong() runs = runs + 1 again() end\n");
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    // The function is stored in a script that the screen owns. Capturing a shared pointer would
    // make the two keep each other alive, so it holds a weak one and does nothing once the screen
    // is gone.
    std::weak_ptr<PlayState> weak = play;
    play->luaArray[0]->lua->registerFunction("again", [weak](std::span<const Dynamic>) -> Dynamic {
        if (auto p = weak.lock()) p->endSong();
        return {};
    });
    traces.clear();
    EXPECT_TRUE(play->endSong());
    // A count of 1 shows that the inner call was turned away before it reached the scripts.
    EXPECT_EQ(play->luaArray[0]->lua->getGlobal("runs"), Dynamic(1));
    EXPECT_TRUE(traced("already ending"));
}

namespace {
// A story week of the content pack's songs on Hard, the first one on screen.
std::shared_ptr<PlayState> startStory(PlayFixture& f, std::vector<std::string> playlist) {
    // The weeks, the story values and the first song's chart are static state that the screen
    // reads, so all of it is set before the start. Only the first chart is loaded here: later ones
    // are left to endSong. The playlist must not be empty, because its first name picks the chart.
    WeekData::reloadWeekFiles(true);
    PlayState::isStoryMode = true;
    PlayState::storyWeek = 1;
    PlayState::storyDifficulty = 2;
    PlayState::storyPlaylist = playlist;
    PlayFixture::loadChart(Paths::formatToSongPath(playlist.front()), "-hard");
    return f.start();
}
} // namespace

TEST_F(EndSong, TheNextStorySongLoadsItsSuffixedChartWithoutFadeAndKeepsTheCamera) {
    auto play = startStory(*this, {"Sidestep", "Groove"});
    // Kept so that the next screen can be shown to hold these same objects and not copies of them.
    auto follower = play->camFollowPos;
    auto target = play->camFollow;
    play->songScore = 300;
    play->songMisses = 2;
    ASSERT_TRUE(play->endSong());
    EXPECT_TRUE(traced("LOADING NEXT SONG"));
    EXPECT_TRUE(traced("groove-hard"));
    EXPECT_EQ(PlayState::storyPlaylist, std::vector<std::string>{"Groove"});
    EXPECT_EQ(PlayState::campaignScore, 300);
    EXPECT_EQ(PlayState::campaignMisses, 2);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Groove");
    EXPECT_TRUE(FlxTransitionableState::skipNextTransOut);
    // The follower is handed on in a static and taken out of the old screen's members. If it
    // stayed there, it would be destroyed along with that screen while the next one is using it.
    EXPECT_EQ(PlayState::prevCamFollowPos, follower);
    EXPECT_EQ(std::find(play->members.begin(), play->members.end(), follower), play->members.end());

    // A few frames are enough because the fade out is skipped; with a fade the old screen would
    // still be showing.
    for (int i = 0; i < 5; ++i)
        game->frame();
    auto next = game->state<PlayState>();
    ASSERT_TRUE(next);
    ASSERT_NE(next, play);
    EXPECT_TRUE(play->isDestroyed());
    EXPECT_EQ(next->camFollowPos, follower);
    EXPECT_EQ(next->camFollow, target);
    EXPECT_FALSE(follower->isDestroyed());
    EXPECT_FALSE(next->subState); // no fade
}

TEST_F(EndSong, CiderBlacksOutAndStartsTheNextSongLaterUnlessItEndsTheWeek) {
    for (bool last : {false, true}) {
        SCOPED_TRACE(last);
        auto play = last ? startStory(*this, {"Sidestep"}) : startStory(*this, {"Sidestep", "Groove"});
        // Renames only the loaded chart, after the start. The playlist still holds the pack's
        // names, so the next song loads as usual while the ending sees Cider.
        PlayState::SONG.set("song", "Cider");
        play->songMisses = 1; // no achievement pop-up in between
        ASSERT_TRUE(play->endSong());
        EXPECT_EQ(play->camHUD->visible, last);
        bool blackout = false;
        // The blackout has no member of its own to ask for, so it is recognised by its shape:
        // three screens wide and not moving with the camera.
        for (const auto& m : play->members)
            if (auto s = std::dynamic_pointer_cast<FlxSprite>(m))
                blackout = blackout || (s->width == FlxG::width * 3 && s->scrollFactor.x == 0);
        EXPECT_EQ(blackout, !last);
        // With no song left there is nothing to delay: the HUD stays visible and the story menu
        // opens in the ordinary way.
        if (last) {
            EXPECT_TRUE(flowtest::reaches<StoryMenuState>(*this));
            continue;
        }
        // The next song's screen must come between 1.4 and 1.6 s after the end, so the old one is
        // still showing here and replaced after the next run.
        run(1.4);
        EXPECT_EQ(game->state<PlayState>(), play);
        run(0.2);
        auto next = game->state<PlayState>();
        ASSERT_TRUE(next);
        EXPECT_NE(next, play);
    }
}

TEST_F(EndSong, TheCiderTimerDoesNotReachTheScreenAfterAnotherSwitch) {
    auto play = startStory(*this, {"Sidestep", "Groove"});
    PlayState::SONG.set("song", "Cider");
    ASSERT_TRUE(play->endSong());
    run(0.5);
    // Without the opening transition the switch is done within the 0.1 s below, well before
    // Cider's delay is over.
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<FreeplayState>());
    run(0.1);
    ASSERT_TRUE(game->state<FreeplayState>());
    // Runs past the moment the delayed switch was due. It belonged to the gameplay screen, so it
    // must not pull the player out of the menu.
    run(2);
    EXPECT_TRUE(game->state<FreeplayState>());
}
