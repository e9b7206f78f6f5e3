// The player's progress and settings followed across screens and restarts: a week finished in story
// mode opens the next one and shows its scores, a key bound in the controls menu plays the notes, and
// the gameplay settings and modifiers reach the song. A restart is the statics put back and the save
// read again by the title screen, as at start.
#include "GameState.h"
#include "HeadlessGame.h"
#include "PlayHarness.h"
#include "TempDir.h"

#include "content/Note.h"
#include "content/StrumNote.h"
#include "content/WeekData.h"
#include "menus/FreeplayState.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/OptionsState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Highscore.h"
#include "shell/MusicBeatState.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using talvi::Dynamic;
using talvi::test::HeadlessGame;
using talvi::test::playChart;
using talvi::test::PlayHarness;
using talvi::test::ScriptedKey;

namespace {

// A run that ends as the process would: what the save did not flush is lost (the harness puts the
// statics back at its end, which would close the slot and so write it).
struct UntilExit : PlayHarness {
    using PlayHarness::PlayHarness;
    ~UntilExit() { FlxG::save = FlxSave(); }
};

class ProgressRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayHarness::prepareGameFolder();
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldHome_ = old;
        setenv("XDG_DATA_HOME", home_.path.c_str(), 1); // a fresh save for each test
        talvi::test::resetGameState();
    }
    void TearDown() override {
        menu_.reset();
        FlxG::sound.destroy(true);
        FlxG::sound.music = nullptr;
        talvi::test::resetGameState();
        FlxG::keys.reset();
        if (oldHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    }

    // A start of the game: what was not flushed is lost as when the process ends, every static as
    // at process start, the default keys taken before any setting is read (as the game object is
    // made), then the title screen loads settings, scores and completed weeks from the save.
    void boot() {
        menu_.reset();
        FlxG::sound.destroy(true);
        FlxG::sound.music = nullptr;
        FlxG::save = FlxSave(); // unbound without a flush: closing it would write it
        talvi::test::resetGameState();
        FlxG::keys.reset();
        ClientPrefs::loadDefaultKeys();
        show<TitleState>();
        menu_.reset();
        FlxG::sound.destroy(true);
        FlxG::sound.music = nullptr;
    }

    // A menu screen of its own game, without its fade-in.
    template <class T> std::shared_ptr<T> show() {
        menu_.reset(); // one game at a time
        FlxTransitionableState::skipNextTransOut = true;
        menu_ = std::make_unique<HeadlessGame>([] { return makeState<T>(); });
        menu_->frame();
        return menu_->state<T>();
    }
    void frames(int n) { menu_->frames(n); }
    void press(int key) {
        menu_->game().injectEvent(talvi::makeKeyEvent(key, true, uint32_t(menu_->game().ticks())));
        menu_->frame();
        menu_->game().injectEvent(talvi::makeKeyEvent(key, false, uint32_t(menu_->game().ticks())));
        menu_->frame();
    }
    void closeMenu() {
        menu_.reset();
        FlxG::sound.destroy(true);
        FlxG::sound.music = nullptr;
    }

    static int weekIndex(const std::string& name) {
        const auto& weeks = WeekData::weeksList;
        auto it = std::find(weeks.begin(), weeks.end(), name);
        return it == weeks.end() ? -1 : int(it - weeks.begin());
    }
    static bool lockShown(const StoryMenuState& menu, int week) {
        for (const auto& lock : menu.grpLocks->members)
            if (lock && lock->ID == week) return true;
        return false;
    }

    std::unique_ptr<HeadlessGame> menu_;

  private:
    talvi::test::TempDir home_;
    std::string oldHome_;
};

// Frames of the harness until it shows a screen of type T other than `old`.
template <class T>
std::shared_ptr<T> nextScreen(PlayHarness& h, const std::shared_ptr<FlxState>& old, double seconds) {
    for (int i = 0; i < int(seconds * h.options().updateRate); ++i) {
        auto now = h.game().state<T>();
        if (now && now != old) return now;
        h.frame();
    }
    return nullptr;
}

ScriptedKey keyDown(double t, int key) {
    return {t, key, true};
}
ScriptedKey keyUp(double t, int key) {
    return {t, key, false};
}

// Four notes in the player's left lane.
Dynamic leftLaneChart(double speed = 1) {
    return playChart({{true,
                       {Dynamic::array({2000, 0, 0}), Dynamic::array({2600, 0, 0}),
                        Dynamic::array({3200, 0, 0}), Dynamic::array({3800, 0, 0})}}},
                     speed);
}

// Two taps and a hold in the player's left lane.
Dynamic tapsAndHoldChart() {
    return playChart(
        {{true,
          {Dynamic::array({2000, 0, 0}), Dynamic::array({2600, 0, 0}), Dynamic::array({3200, 0, 400})}}});
}

} // namespace

TEST_F(ProgressRoad, FinishingWeekOneOpensTheNextWeekAndItsScoresSurviveARestart) {
    boot();
    auto story = show<StoryMenuState>();
    ASSERT_TRUE(story);
    const int week1 = weekIndex("week1"), week6 = weekIndex("week6");
    ASSERT_GE(week1, 0);
    ASSERT_GE(week6, 0);
    EXPECT_FALSE(StoryMenuState::weekIsLocked(week1));
    EXPECT_TRUE(StoryMenuState::weekIsLocked(week6)) << "a fresh save has week1 unfinished";
    EXPECT_FALSE(lockShown(*story, week1));
    EXPECT_TRUE(lockShown(*story, week6));
    closeMenu();

    int sum = 0, last = 0;
    {
        UntilExit h;
        boot();
        // The week is picked in the story menu, on hard.
        StoryMenuState::curWeek = week1;
        StoryMenuState::curDifficulty = 2;
        story = show<StoryMenuState>();
        frames(6);
        press(FlxKey::ENTER);
        ASSERT_TRUE(story->selectedWeek);
        EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Sidestep", "Groove", "Night Duel"}));
        EXPECT_EQ(PlayState::storyDifficulty, 2);
        EXPECT_TRUE(PlayState::isStoryMode);
        PlayState::seenCutscene = true; // the intro dialogue waits for a reader
        // The menu's own way into the song reaches it; the harness then plays it from the start.
        std::shared_ptr<PlayState> reached;
        for (int i = 0; i < 600 && !reached; ++i) {
            menu_->frame();
            reached = menu_->state<PlayState>();
        }
        ASSERT_TRUE(reached);
        EXPECT_EQ(PlayState::SONG.get("song").asString(), "Sidestep");
        reached.reset();
        closeMenu();

        auto play = h.start();
        for (int song = 0; song < 3; ++song) {
            ASSERT_TRUE(play);
            h.setScript(h.perfectScript());
            ASSERT_TRUE(h.runToEnd(240));
            EXPECT_EQ(play->songMisses, 0);
            sum += play->songScore;
            last = play->songScore;
            if (song < 2) play = nextScreen<PlayState>(h, play, 3);
        }
        auto back = nextScreen<StoryMenuState>(h, play, 10);
        ASSERT_TRUE(back);
        EXPECT_FALSE(StoryMenuState::weekIsLocked(week6));
        EXPECT_FALSE(lockShown(*back, week6)) << "the menu the week returns to shows it open";
        EXPECT_EQ(StoryMenuState::curWeek, week1);
        EXPECT_EQ(back->intendedScore, sum);
    }
    ASSERT_GT(sum, 0);

    boot();
    EXPECT_TRUE(StoryMenuState::weekCompleted["week1"]);
    EXPECT_FALSE(StoryMenuState::weekIsLocked(week6)) << "still open after a restart";
    StoryMenuState::curWeek = week1;
    StoryMenuState::curDifficulty = 2;
    story = show<StoryMenuState>();
    EXPECT_FALSE(lockShown(*story, week6));
    EXPECT_EQ(story->intendedScore, sum);
    frames(120);
    EXPECT_EQ(story->scoreText->text(), "WEEK SCORE:" + std::to_string(sum));
    press(FlxKey::LEFT); // normal: never played
    EXPECT_EQ(story->intendedScore, 0);
    // The opened week can be started.
    story->changeWeek(week6 - StoryMenuState::curWeek);
    frames(2);
    press(FlxKey::ENTER);
    EXPECT_TRUE(story->selectedWeek);
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Harkun"}));
    closeMenu();

    FreeplayState::curDifficulty = 2;
    auto free = show<FreeplayState>();
    ASSERT_TRUE(free);
    auto at = std::find_if(free->songs.begin(), free->songs.end(),
                           [](const auto& s) { return s.songName == "Night Duel"; });
    ASSERT_NE(at, free->songs.end());
    free->changeSelection(int(at - free->songs.begin()) - FreeplayState::curSelected);
    EXPECT_EQ(free->intendedScore, last);
    frames(120);
    EXPECT_EQ(free->scoreText->text().rfind("PERSONAL BEST: " + std::to_string(last) + " (", 0), 0u)
        << free->scoreText->text();
    free->changeDiff(-1);
    EXPECT_EQ(free->intendedScore, 0);
}

TEST_F(ProgressRoad, AKeyBoundInTheControlsMenuPlaysTheNotesAndHoldsAfterARestart) {
    // A for the left lane's first slot becomes J; the second slot (the arrow) stays.
    {
        UntilExit h({.keepSettings = true});
        boot();
        auto opts = show<options::OptionsState>();
        opts->openSelectedSubstate("Controls");
        frames(8);
        ASSERT_TRUE(std::dynamic_pointer_cast<options::ControlsSubState>(opts->subState));
        press(FlxKey::ENTER);
        press(FlxKey::J);
        EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (ClientPrefs::KeyList{FlxKey::J, FlxKey::LEFT}));
        press(FlxKey::ESCAPE);
        EXPECT_FALSE(opts->subState);
        closeMenu();

        h.useChart(tapsAndHoldChart());
        auto play = h.start();
        h.setScript({keyDown(2000, FlxKey::A), keyUp(2050, FlxKey::A), keyDown(2600, FlxKey::J),
                     keyUp(2650, FlxKey::J), keyDown(3200, FlxKey::J), keyUp(3650, FlxKey::J)});
        h.runUntil(3000);
        ASSERT_EQ(h.hits().size(), 1u) << "the old key hits nothing";
        EXPECT_DOUBLE_EQ(h.hits()[0].strumTime, 2600);
        EXPECT_EQ(play->songMisses, 1);
        h.runUntil(3900);
        ASSERT_GE(h.hits().size(), 2u);
        EXPECT_DOUBLE_EQ(h.hits()[1].strumTime, 3200);
        EXPECT_EQ(play->songMisses, 1) << "the new key held through the hold drops none of it";
    }
    {
        UntilExit h({.keepSettings = true});
        boot();
        EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (ClientPrefs::KeyList{FlxKey::J, FlxKey::LEFT}));
        h.useChart(leftLaneChart());
        h.start();
        h.setScript({keyDown(2000, FlxKey::J), keyUp(2050, FlxKey::J), keyDown(2600, FlxKey::A),
                     keyUp(2650, FlxKey::A)});
        h.runUntil(3000);
        ASSERT_EQ(h.hits().size(), 1u) << "the binding held over the restart";
        EXPECT_DOUBLE_EQ(h.hits()[0].strumTime, 2000);
    }
    {
        UntilExit h({.keepSettings = true});
        boot();
        auto opts = show<options::OptionsState>();
        opts->openSelectedSubstate("Controls");
        frames(8);
        press(FlxKey::UP); // the reset row
        ASSERT_EQ(options::ControlsSubState::curSelected, 26);
        press(FlxKey::ENTER);
        press(FlxKey::ESCAPE);
        closeMenu();
        EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (ClientPrefs::KeyList{FlxKey::A, FlxKey::LEFT}));

        h.useChart(leftLaneChart());
        h.start();
        h.setScript({keyDown(2000, FlxKey::A), keyUp(2050, FlxKey::A), keyDown(2600, FlxKey::J),
                     keyUp(2650, FlxKey::J)});
        h.runUntil(3000);
        ASSERT_EQ(h.hits().size(), 1u);
        EXPECT_DOUBLE_EQ(h.hits()[0].strumTime, 2000);
    }
    boot();
    EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (ClientPrefs::KeyList{FlxKey::A, FlxKey::LEFT}))
        << "the reset was saved";
}

namespace {
// Frames of the menu game until it shows a screen of type T with no overlay.
template <class T> std::shared_ptr<T> settle(HeadlessGame& game, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        auto s = game.state<T>();
        if (s && !s->subState) return s;
        game.frame();
    }
    return nullptr;
}

const Note* playerNoteAt(const PlayState& play, double strumTime) {
    if (play.notes)
        for (const auto& n : play.notes->members)
            if (n && n->alive && n->mustPress && n->strumTime == strumTime) return n.get();
    return nullptr;
}
} // namespace

TEST_F(ProgressRoad, GameplaySettingsAndModifiersSetInTheMenusReachTheSong) {
    boot();
    // Downscroll on and ghost tapping off on the gameplay page, a delay of 100 ms on the calibration
    // screen, a scroll speed of 1.5 among the modifiers.
    auto opts = show<options::OptionsState>();
    opts->openSelectedSubstate("Gameplay");
    frames(8);
    press(FlxKey::ENTER);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_FALSE(ClientPrefs::ghostTapping);
    opts->openSelectedSubstate("Adjust Delay and Combo");
    auto calibration = settle<options::NoteOffsetState>(*menu_);
    ASSERT_TRUE(calibration);
    press(FlxKey::ENTER); // the delay
    for (int i = 0; i < 100; ++i)
        press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 100);
    press(FlxKey::ESCAPE);
    ASSERT_TRUE(settle<options::OptionsState>(*menu_)) << "back in the options, which save on entry";
    closeMenu();
    auto free = show<FreeplayState>(); // the modifiers open from free play
    frames(2);
    press(FlxKey::SHIFT);
    frames(8);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameplayChangersSubstate>(free->subState));
    for (int i = 0; i < 5; ++i)
        press(FlxKey::RIGHT);
    press(FlxKey::ESCAPE);
    EXPECT_DOUBLE_EQ(ClientPrefs::gameplaySettings.at("scrollspeed").asFloat(), 1.5);
    closeMenu();

    int firstScore = 0;
    {
        UntilExit h({.keepSettings = true});
        boot();
        ASSERT_TRUE(ClientPrefs::downScroll);
        ASSERT_FALSE(ClientPrefs::ghostTapping);
        ASSERT_EQ(ClientPrefs::noteOffset, 100);
        h.useChart(leftLaneChart(2));
        auto play = h.start();
        ASSERT_TRUE(play);
        EXPECT_DOUBLE_EQ(play->songSpeed, 3) << "the chart's speed times the modifier";
        EXPECT_FALSE(play->cpuControlled);
        // A press at the chart's time is 100 ms early; one 100 ms later is on time; one in an empty
        // lane counts a miss without ghost tapping.
        const int empty = PlayHarness::laneKey(3);
        h.setScript({keyDown(2000, FlxKey::A), keyUp(2030, FlxKey::A), keyDown(2700, FlxKey::A),
                     keyUp(2730, FlxKey::A), keyDown(2900, empty), keyUp(2930, empty)});
        h.runUntil(1950);
        const Note* first = playerNoteAt(*play, 2100);
        ASSERT_TRUE(first) << "note times carry the delay";
        const auto& strum = play->playerStrums->members[0];
        EXPECT_GT(strum->y, FlxG::height / 2.0);
        EXPECT_LT(first->y, strum->y) << "with downscroll notes come from above";
        const double earlier = first->y;
        h.frame();
        EXPECT_GT(first->y, earlier);
        h.runUntil(3000);
        ASSERT_EQ(h.hits().size(), 2u);
        EXPECT_DOUBLE_EQ(h.hits()[0].strumTime, 2100);
        EXPECT_NEAR(h.hits()[0].offset, 100, 17);
        EXPECT_NE(h.hits()[0].judgement, "sick");
        EXPECT_DOUBLE_EQ(h.hits()[1].strumTime, 2700);
        EXPECT_NEAR(h.hits()[1].offset, 0, 17);
        EXPECT_EQ(h.hits()[1].judgement, "sick");
        EXPECT_EQ(play->songMisses, 1);
        h.setScript({keyDown(3300, FlxKey::A), keyUp(3330, FlxKey::A), keyDown(3900, FlxKey::A),
                     keyUp(3930, FlxKey::A)});
        h.runUntil(4300);
        firstScore = play->songScore;
        ASSERT_GT(firstScore, 0);
        ASSERT_TRUE(play->endSong());
        EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), firstScore);
    }

    // Bot play on: it plays the lane alone, earns nothing and leaves the best score as it was.
    boot();
    auto host = show<MusicBeatState>();
    host->openSubState(std::make_shared<GameplayChangersSubstate>());
    frames(8);
    for (int i = 0; i < 5; ++i)
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    closeMenu();
    {
        UntilExit h({.keepSettings = true});
        boot();
        h.useChart(leftLaneChart());
        auto play = h.start();
        EXPECT_TRUE(play->cpuControlled);
        h.runUntil(4300);
        EXPECT_EQ(play->sicks, 4);
        EXPECT_EQ(play->songMisses, 0);
        ASSERT_TRUE(play->endSong());
        EXPECT_EQ(play->songScore, 0);
        EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), firstScore);
    }

    // Bot play off, practice on, ghost tapping back on: the player's hits are judged but earn
    // nothing, an empty lane costs nothing, and the best score stays.
    boot();
    host = show<MusicBeatState>();
    host->openSubState(std::make_shared<GameplayChangersSubstate>());
    frames(8);
    for (int i = 0; i < 5; ++i)
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    press(FlxKey::UP);
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    closeMenu();
    opts = show<options::OptionsState>();
    opts->openSelectedSubstate("Gameplay");
    frames(8);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    closeMenu();
    {
        UntilExit h({.keepSettings = true});
        boot();
        ASSERT_TRUE(ClientPrefs::ghostTapping);
        h.useChart(leftLaneChart());
        auto play = h.start();
        EXPECT_FALSE(play->cpuControlled);
        EXPECT_TRUE(play->practiceMode);
        auto script = h.perfectScript();
        const int empty = PlayHarness::laneKey(3);
        script.push_back(keyDown(2300, empty));
        script.push_back(keyUp(2330, empty));
        h.setScript(script);
        h.runUntil(4300);
        EXPECT_EQ(h.hits().size(), 4u);
        EXPECT_EQ(play->songMisses, 0);
        EXPECT_EQ(play->sicks, 4);
        EXPECT_EQ(play->songScore, 0) << "practice earns nothing";
        ASSERT_TRUE(play->endSong());
        EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), firstScore);
    }
    boot();
    EXPECT_EQ(Highscore::getScore("Test Song", PlayState::storyDifficulty), firstScore);
    EXPECT_TRUE(ClientPrefs::gameplaySettings.at("practice").asBool());
    EXPECT_FALSE(ClientPrefs::gameplaySettings.at("botplay").asBool());

    // Story mode plays without the modifiers, the settings still apply.
    {
        UntilExit h({.keepSettings = true});
        boot();
        ClientPrefs::gameplaySettings["botplay"] = true;
        PlayState::isStoryMode = true;
        PlayState::storyPlaylist = {"Test Song"};
        h.useChart(leftLaneChart(2));
        auto play = h.start();
        EXPECT_FALSE(play->cpuControlled);
        EXPECT_FALSE(play->practiceMode);
        EXPECT_DOUBLE_EQ(play->songSpeed, 2);
        h.runUntil(1950);
        EXPECT_TRUE(playerNoteAt(*play, 2100));
        EXPECT_GT(play->playerStrums->members[0]->y, FlxG::height / 2.0);
    }
}

TEST_F(ProgressRoad, AFreePlaySongReturnsToItsRowShowingTheNewBestPerDifficulty) {
    int score = 0;
    {
        UntilExit h;
        boot();
        FreeplayState::curDifficulty = 2;
        auto free = show<FreeplayState>();
        frames(2);
        auto at = std::find_if(free->songs.begin(), free->songs.end(),
                               [](const auto& s) { return s.songName == "Sidestep"; });
        ASSERT_NE(at, free->songs.end());
        const int row = int(at - free->songs.begin());
        free->changeSelection(row - FreeplayState::curSelected);
        EXPECT_EQ(free->intendedScore, 0);
        press(FlxKey::ENTER);
        EXPECT_FALSE(PlayState::isStoryMode);
        EXPECT_EQ(PlayState::storyDifficulty, 2);
        EXPECT_EQ(PlayState::SONG.get("song").asString(), "Sidestep");
        closeMenu();

        auto play = h.start();
        ASSERT_TRUE(play);
        h.setScript(h.perfectScript());
        ASSERT_TRUE(h.runToEnd(240));
        score = play->songScore;
        ASSERT_GT(score, 0);
        auto back = nextScreen<FreeplayState>(h, play, 5);
        ASSERT_TRUE(back);
        EXPECT_EQ(FreeplayState::curSelected, row);
        EXPECT_EQ(FreeplayState::curDifficulty, 2);
        EXPECT_EQ(back->intendedScore, score) << "the row played shows its new best";
    }
    boot();
    EXPECT_EQ(Highscore::getScore("Sidestep", 2), score);
    EXPECT_EQ(Highscore::getScore("Sidestep", 1), 0);
    EXPECT_GT(Highscore::getRating("Sidestep", 2), 0.99);
}

TEST_F(ProgressRoad, ASavedNoteDelayStillLetsAWholeSongBePlayedToItsEnd) {
    // The last notes move past the music's end by the delay; the end waits for them.
    boot();
    ClientPrefs::noteOffset = 300;
    ClientPrefs::saveSettings();
    int score = 0;
    {
        UntilExit h({.keepSettings = true});
        boot();
        ASSERT_EQ(ClientPrefs::noteOffset, 300);
        h.useSong("sidestep");
        auto play = h.start();
        const int heads = int(std::count_if(play->unspawnNotes.begin(), play->unspawnNotes.end(),
                                            [](const auto& n) { return n->mustPress && !n->isSustainNote; }));
        h.setScript(h.perfectScript());
        ASSERT_TRUE(h.runToEnd(240));
        for (int i = 0; i < 60; ++i)
            h.frame();
        EXPECT_EQ(play->songMisses, 0);
        EXPECT_EQ(play->sicks, heads);
        score = play->songScore;
        EXPECT_EQ(score, 350 * heads);
    }
    boot();
    EXPECT_EQ(Highscore::getScore("Sidestep", 1), score);
}
