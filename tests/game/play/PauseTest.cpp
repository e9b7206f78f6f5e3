// Holding play under an overlay, the presence on focus changes, and the pause menu's rows and actions.
#include "FlowSupport.h"

#include "LuaRecorder.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/Song.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PauseSubState.h"
#include "script/KovarLua.h"
#include "shell/Alphabet.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"
#include "shell/FlxTransitionableState.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/script/LuaState.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/NumTween.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using Pausing = PlayFixture;
using PausingScripts = TempFolderFixture;
using PauseMenu = PlayFixture;

// Keys are bound and the chart is stored before set-up, then the countdown is run out. Tests that
// need the countdown itself must call start() directly instead.
std::shared_ptr<PlayState> startPlaying(PlayFixture& f, Dynamic chart = flowtest::twoNoteChart()) {
    flowtest::bindControls();
    PlayState::SONG = std::move(chart);
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}

// What the opener does before it builds the menu, then the menu opened and shown.
std::shared_ptr<PauseSubState> pause(PlayFixture& f, const std::shared_ptr<PlayState>& play) {
    // The paused flag has to be set before the overlay opens, because an overlay opened over
    // unpaused play holds nothing. The camera is handed over before the menu is built, and the
    // frame at the end lets the overlay actually open.
    play->persistentUpdate = false;
    play->paused = true;
    PauseSubState::transCamera = play->camOther;
    auto menu = std::make_shared<PauseSubState>();
    play->openSubState(menu);
    f.game->frame();
    return menu;
}

// A chart of the content pack, with its instrumental and vocals.
Dynamic withMusic() {
    // The first name is the chart and the second the song's folder, so "sidestep-easy" with
    // "sidestep" gives another difficulty of the same song.
    return Song::loadFromJson("sidestep", "sidestep");
}

// At 100 seconds it cannot finish within a test, so an inactive tween means it was held, not that
// it ran out.
std::shared_ptr<FlxTween> longTween() {
    return FlxTween::num(0, 1, 100, {}, [](double) {});
}
std::shared_ptr<FlxTimer> longTimer() {
    // Long for the same reason as the tween above: only a hold can make it inactive here.
    auto t = std::make_shared<FlxTimer>();
    t->start(100);
    return t;
}

std::vector<std::string> rowTexts(const PauseSubState& menu) {
    std::vector<std::string> out;
    for (const auto& row : menu.grpMenuShit->members)
        if (row) out.push_back(row->text);
    return out;
}

int liveSounds() {
    int n = 0;
    // Slots can be empty or keep a sound that no longer exists, so the size of the list would
    // count too many.
    for (const auto& s : FlxG::sound.list.members)
        if (s && s->exists) ++n;
    return n;
}
} // namespace

// Pausing works from a fixed set: certain tweens and timers of the play state, the character's
// colour tween and the two modchart maps. A new tween that should stop under the menu has to join
// that set.
TEST_F(Pausing, AnOverlayOpenedWhilePausedHoldsTheListedTimersAndTweensOnly) {
    auto play = startPlaying(*this, withMusic());
    play->songSpeedTween = longTween();
    play->strobeLightsBlackTween = longTween();
    play->phillyCityLightsEventTween = longTween();
    play->carTimer = longTimer();
    play->boyfriend->colorTween = longTween();
    play->modchartTweens["a"] = longTween();
    play->modchartTimers["b"] = longTimer();
    // Kept in no field of the play state, this one is the control. It must go on running, which
    // shows that pausing does not freeze the whole tween manager.
    auto unlisted = longTween();
    const std::vector<std::shared_ptr<FlxTween>> tweens = {
        play->songSpeedTween, play->strobeLightsBlackTween, play->phillyCityLightsEventTween,
        play->boyfriend->colorTween, play->modchartTweens["a"]};
    const std::vector<std::shared_ptr<FlxTimer>> timers = {play->carTimer, play->modchartTimers["b"]};

    auto menu = pause(*this, play);
    // Instrumental and vocals are separate sounds, and both have to stop or they would drift apart
    // on resume.
    EXPECT_TRUE(FlxG::sound.music->paused());
    EXPECT_TRUE(play->vocals->paused());
    for (const auto& t : tweens)
        EXPECT_FALSE(t->active);
    for (const auto& t : timers)
        EXPECT_FALSE(t->active);
    // Both positions are read once the menu is up, so the second that follows moves only what was
    // not held.
    const double held = tweens[0]->percent(), running = unlisted->percent();
    run(1);
    EXPECT_DOUBLE_EQ(tweens[0]->percent(), held);
    EXPECT_GT(unlisted->percent(), running);

    // A fade overlay opened from the menu holds again; nothing is let go without a close.
    play->openSubState(std::make_shared<FlxSubState>());
    // This second overlay replaces the menu while play is still paused. Replacing must not count
    // as a resume, or the song would start again beneath the fade.
    game->frame();
    EXPECT_TRUE(play->paused);
    EXPECT_FALSE(tweens[0]->active);

    // Called directly, with no frame after it, so the checks below show that everything is let go
    // within the call itself.
    play->closeSubState();
    for (const auto& t : tweens)
        EXPECT_TRUE(t->active);
    for (const auto& t : timers)
        EXPECT_TRUE(t->active);
    EXPECT_FALSE(play->paused);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_GT(DiscordClient::lastPresence.endTimestamp, 0); // the time left, the countdown being over
    EXPECT_EQ(DiscordClient::lastPresence.details, play->detailsText);
}

// The flag decides, not the overlay: with paused still false, the same call leaves tweens and
// music running.
TEST_F(Pausing, AnOverlayOpenedWhileNotPausedHoldsNothing) {
    auto play = startPlaying(*this, withMusic());
    play->modchartTweens["a"] = longTween();
    play->openSubState(std::make_shared<FlxSubState>());
    game->frame();
    EXPECT_TRUE(play->modchartTweens["a"]->active);
    EXPECT_TRUE(FlxG::sound.music->playing());
}

TEST_F(Pausing, TheCountdownStopsUnderThePauseMenuAndGoesOnAfterIt) {
    flowtest::bindControls();
    PlayState::SONG = withMusic();
    auto play = start();
    run(0.5);
    // Guards the rest of the test: if the song had already begun after half a second, there would
    // be no countdown left to hold.
    ASSERT_TRUE(play->startingSong);
    const int ticks = play->startTimer->elapsedLoops();
    auto menu = pause(*this, play);
    EXPECT_FALSE(play->startTimer->active);
    // The tick count must not change in these three seconds; a timer that went on would tick and
    // could start the song beneath the menu.
    run(3);
    EXPECT_EQ(play->startTimer->elapsedLoops(), ticks);
    menu->close();
    game->frame();
    EXPECT_TRUE(play->startTimer->active);
    EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0); // no time left during the countdown
    // Music may not exist yet during the countdown, so the pointer is tested first. Resuming must
    // not start the song early.
    EXPECT_FALSE(FlxG::sound.music && FlxG::sound.music->playing());
    // The remaining ticks are run out to show that the held timer still leads into the song.
    flowtest::runUntilStarted(*this, play);
    EXPECT_FALSE(play->startingSong);
    EXPECT_TRUE(FlxG::sound.music->playing());
}

TEST_F(Pausing, FocusChangesTouchOnlyThePresence) {
    struct Case {
        const char* name;
        double health;
        bool paused;
        double songPosition;
        bool lost;
        // A marker rather than the text itself, because the real texts are known only once the
        // play state exists.
        const char* details; // "" when the presence stays as it was
        bool withTime;
    };
    // Losing focus changes the presence only while the player is alive and play is not paused. On
    // return, the remaining time is sent only if the song position is above 0: yes at 1000, no at
    // 0.
    const Case cases[] = {
        {"focus lost in play", 1, false, 1000, true, "paused", false},
        {"focus lost while paused", 1, true, 1000, true, "", false},
        {"focus lost after death", 0, false, 1000, true, "", false},
        {"focus back in play", 1, false, 1000, false, "playing", true},
        {"focus back before the song", 1, false, 0, false, "playing", false},
    };
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so empty details afterwards mean that no new presence was sent.
        DiscordClient::lastPresence = {};
        play->health = c.health;
        play->paused = c.paused;
        Conductor::songPosition = c.songPosition;
        if (c.lost)
            play->onFocusLost();
        else
            play->onFocus();
        // Turns the marker into the expected text; an empty result stands for an untouched
        // presence.
        const std::string want = std::string(c.details) == "paused"    ? play->detailsPausedText
                                 : std::string(c.details) == "playing" ? play->detailsText
                                                                       : "";
        EXPECT_EQ(DiscordClient::lastPresence.details, want);
        if (!want.empty()) {
            EXPECT_EQ(DiscordClient::lastPresence.state, "Test Song (" + play->storyDifficultyText + ")");
            EXPECT_EQ(DiscordClient::lastPresence.endTimestamp > 0, c.withTime);
        }
    }
    play->paused = false;
}

TEST_F(PausingScripts, ScriptsSeeTheResumeWithPausedCleared) {
    // Starting from nil tells three outcomes apart: nil if onResume never ran, true if it ran too
    // early, false if paused was already cleared. The file has to exist before play starts, which
    // is when scripts are loaded.
    write("mods/scripts/resume.lua", "seen = nil\nfunction onResume() seen = getProperty('paused') end\n");
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto menu = pause(*this, play);
    menu->close();
    // No frame runs after close(), so the callback has to be raised within it.
    EXPECT_EQ(play->luaArray[0]->lua->getGlobal("seen"), Dynamic(false));
}

// The answer is compared with the current stop value, and true counts as 1. So true refuses the
// pause while stop is 1 but not once it is 2, whereas the answer 2 does the reverse. A nil or
// false answer lets the pause go ahead in these cases.
TEST_F(PausingScripts, OnPauseRefusesByTheScriptsStopRule) {
    // The answer of onPause, and the stop value a script may have set first.
    struct Case {
        const char* answer;
        const char* stopValue;
        bool pauses;
    } cases[] = {
        {"Function_Stop", "1", false},
        {"true", "1", false},
        {"1", "1", false},
        {"nil", "1", true},
        {"Function_Continue", "1", true},
        {"false", "1", true},
        {"2", "1", true},
        {"2", "2", false},
        {"true", "2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " with stop " + c.stopValue);
        // The stop value is changed in onCreate, so it is already in place when onPause is asked.
        // Each case rewrites the same file, which keeps the number of loaded scripts at one.
        write("mods/scripts/refuse.lua",
              std::string("function onCreate() setPropertyFromClass('KovarLua', 'Function_Stop', ") +
                  c.stopValue + ") end\nfunction onPause() return " + c.answer + " end\n");
        auto play = startPlaying(*this);
        ASSERT_EQ(play->luaArray.size(), 1u);
        // The real key is used because this path asks the scripts first; the pause() helper opens
        // the menu without asking.
        flowtest::tap(*this, FlxKey::ENTER);
        EXPECT_EQ(play->paused, c.pauses);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<PauseSubState>(play->subState)), c.pauses);
        // The stop value belongs to the class and outlives the play state, so a 2 left behind
        // would change later cases and tests.
        KovarLua::resetToDefaults();
    }
}

TEST_F(PauseMenu, OpensOnResumeWithTheInfoLinesAndTheRowsWrap) {
    PlayState::deathCounter = 4;
    auto play = startPlaying(*this);
    auto menu = pause(*this, play);
    EXPECT_EQ(rowTexts(*menu),
              (std::vector<std::string>{"Resume", "Restart Song", "Change Difficulty", "Exit to menu"}));
    // The first row starts selected at full opacity, and the row next to it is dimmed to 0.6.
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(menu->grpMenuShit->members[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpMenuShit->members[1]->alpha, 0.6);
    EXPECT_FALSE(menu->practiceText->visible);
    // Aligned to the right: its right edge ends 20 pixels short of the screen's, whatever the
    // width of the text.
    EXPECT_DOUBLE_EQ(menu->practiceText->x, FlxG::width - (menu->practiceText->width + 20));
    EXPECT_EQ(menu->cameras.size(), 1u);
    EXPECT_EQ(menu->cameras[0], play->camOther);
    bool counter = false;
    // The line is looked up by its text among all the menu's members. Its number is the death
    // counter set before play started.
    for (const auto& m : menu->members)
        if (auto t = std::dynamic_pointer_cast<FlxText>(m)) counter = counter || t->text() == "Epic Fails: 4";
    EXPECT_TRUE(counter);

    struct Step {
        int key;
        int selected;
    };
    // Four rows, so going up from 0 wraps to 3 and going down from 3 wraps back to 0.
    for (const Step s : {Step{FlxKey::UP, 3}, Step{FlxKey::DOWN, 0}, Step{FlxKey::DOWN, 1}}) {
        flowtest::tap(*this, s.key);
        EXPECT_EQ(menu->curSelected, s.selected);
    }
    // Up and down in one frame: two scroll sounds, the highlight where it was.
    run(2); // the earlier scroll sounds are over
    const int before = liveSounds();
    // Both events are queued before a single frame so that they arrive together; two taps would
    // spread them over separate frames. Both moves are carried out, 1 to 0 and back to 1, each
    // with its own sound.
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::UP, true));
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::DOWN, true));
    game->frame();
    EXPECT_EQ(liveSounds(), before + 2);
    EXPECT_EQ(menu->curSelected, 1);
    // The keys are let go again so that neither stays held in the input state.
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::UP, false));
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::DOWN, false));
    game->frame();
}

TEST_F(PauseMenu, PracticeModeShowsItsMarkAtOnce) {
    auto play = startPlaying(*this);
    // Set before the menu is built, as the mark is checked right after opening. It must be at full
    // opacity at once, with no fade-in.
    play->practiceMode = true;
    auto menu = pause(*this, play);
    EXPECT_TRUE(menu->practiceText->visible);
    EXPECT_EQ(menu->practiceText->alpha, 1);
}

TEST_F(PauseMenu, TheMusicGrowsToHalfVolumeInFiftySeconds) {
    auto play = startPlaying(*this);
    auto menu = pause(*this, play);
    EXPECT_LT(menu->pauseMusic->getVolume(), 0.01);
    // Playback starts somewhere in the first half of the track; the extra 100 ms allows for what
    // has played since opening.
    EXPECT_LE(menu->pauseMusic->getTime(), menu->pauseMusic->length() / 2 + 100);
    run(25);
    // The volume grows by 0.01 a second, so 25 seconds give 0.25.
    EXPECT_NEAR(menu->pauseMusic->getVolume(), 0.25, 0.01);
    run(30);
    // After 55 seconds in all, the same rate would give 0.55, so this also proves the cap at 0.5.
    EXPECT_NEAR(menu->pauseMusic->getVolume(), 0.5, 0.01);
}

TEST_F(PauseMenu, TheDifficultyListHasItsRowsAndBackReturnsToResume) {
    auto play = startPlaying(*this);
    auto menu = pause(*this, play);
    // Two steps down lead from "Resume" to "Change Difficulty".
    flowtest::tap(*this, FlxKey::DOWN);
    flowtest::tap(*this, FlxKey::DOWN);
    flowtest::tap(*this, FlxKey::ENTER);
    // The menu holds a pointer to the list in use, so the addresses are compared, not the
    // contents.
    EXPECT_EQ(menu->menuItems, &menu->difficultyChoices);
    EXPECT_EQ(rowTexts(*menu), (std::vector<std::string>{"Easy", "Normal", "Hard", "BACK"}));
    EXPECT_EQ(menu->curSelected, 0);
    // Up from the first row wraps to "BACK", the last one. Choosing it switches the list back and
    // puts the selection on the first row.
    flowtest::tap(*this, FlxKey::UP);
    flowtest::tap(*this, FlxKey::ENTER);
    EXPECT_EQ(menu->menuItems, &menu->menuItemsOG);
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(rowTexts(*menu).front(), "Resume");
}

TEST_F(PauseMenu, ADifficultyLoadsItsChartAndRebuildsTheScreen) {
    struct Case {
        int index;
        const char* chart;
    };
    // The normal difficulty has no suffix in its chart name, while hard adds "-hard". Both passes
    // start from the easy chart, so either choice is a real change.
    for (const Case c : {Case{1, "sidestep"}, Case{2, "sidestep-hard"}}) {
        SCOPED_TRACE(c.chart);
        // These statics survive from one pass to the next, so without the reset the second pass
        // could succeed on the result of the first.
        PlayState::changedDifficulty = false;
        PlayState::storyDifficulty = 0;
        auto play = startPlaying(*this, Song::loadFromJson("sidestep-easy", "sidestep"));
        auto menu = pause(*this, play);
        // Goes straight to the difficulty list. regenMenu() must follow the change of list, or the
        // rows and the selection would still belong to the main one.
        menu->menuItems = &menu->difficultyChoices;
        menu->regenMenu();
        menu->changeSelection(c.index);
        flowtest::tap(*this, FlxKey::ENTER);
        const auto expected = Song::loadFromJson(c.chart, "sidestep");
        // Compared as JSON text, so that the content counts and not whether both are the same
        // object.
        EXPECT_EQ(talvi::toJson(PlayState::SONG), talvi::toJson(expected));
        EXPECT_EQ(PlayState::storyDifficulty, c.index);
        EXPECT_TRUE(PlayState::changedDifficulty);
        // Loading the chart is not enough: the old play state has to give way to a new one, since
        // the notes are built at set-up.
        EXPECT_TRUE(flowtest::nextPlayState(*this, play));
    }
}

// The chart has to load before anything is replaced. If the song or the difficulty were written
// first, a failed load would leave them out of step with the running game.
TEST_F(PauseMenu, AMissingDifficultyChartLeavesTheSongAndTheMenuAsTheyWere) {
    auto play = startPlaying(*this);
    auto menu = pause(*this, play);
    // Taken as text, so a later change to the shared chart cannot alter the copy compared below.
    const auto song = talvi::toJson(PlayState::SONG);
    const int difficulty = PlayState::storyDifficulty;
    menu->menuItems = &menu->difficultyChoices;
    menu->regenMenu();
    menu->changeSelection(2);
    flowtest::tap(*this, FlxKey::ENTER);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Error");
    EXPECT_EQ(talvi::toJson(PlayState::SONG), song);
    EXPECT_EQ(PlayState::storyDifficulty, difficulty);
    EXPECT_FALSE(PlayState::changedDifficulty);
    // A second is run to catch a restart or a close that only takes effect some frames later.
    run(1);
    EXPECT_EQ(game->state<PlayState>(), play);
    EXPECT_EQ(play->subState, menu);
}

TEST_F(PauseMenu, ADifficultyNamedLikeAMainRowIsChosenFirst) {
    // The selected name is looked up among the difficulties before the main actions, even when the
    // main list is showing. A difficulty that shares a name with a main row therefore takes that
    // row over.
    CoolUtil::difficulties = {"Resume", "Normal", "Hard"};
    auto play = startPlaying(*this);
    auto menu = pause(*this, play);
    flowtest::tap(*this, FlxKey::ENTER);  // "Resume" of the main list, read as difficulty 0
    EXPECT_EQ(alerts->alerts.size(), 1u); // its chart does not exist
    run(0.5);
    EXPECT_EQ(play->subState, menu); // not resumed
}

// Only leaving the song clears the death counter and the seen flag. Resume and restart keep both,
// so a restarted story song does not replay its intro and the count of fails goes on.
TEST_F(PauseMenu, TheActionsLeaveTheStaticsAsTheyShould) {
    struct Case {
        const char* name;
        int row;
        bool story;
        int counterAfter;
    };
    const Case cases[] = {
        {"resume", 0, false, 3},
        {"restart", 1, false, 3},
        {"exit in free play", 3, false, 0},
        {"exit in story mode", 3, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Story mode decides which menu the exit row leads to, so it is set before play starts.
        PlayState::isStoryMode = c.story;
        PlayState::deathCounter = 3;
        PlayState::seenCutscene = true;
        auto play = startPlaying(*this);
        auto menu = pause(*this, play);
        // The move is relative, but a fresh menu starts on row 0, so the amount equals the row
        // number.
        menu->changeSelection(c.row);
        flowtest::tap(*this, FlxKey::ENTER);
        EXPECT_EQ(PlayState::deathCounter, c.counterAfter);
        // Row 3 is the exit row, the only one that clears the flag.
        EXPECT_EQ(PlayState::seenCutscene, c.row != 3);
        if (c.row == 0) {
            EXPECT_FALSE(play->subState);
            EXPECT_FALSE(play->paused);
        } else if (c.row == 1) {
            EXPECT_TRUE(flowtest::nextPlayState(*this, play));
        } else if (c.story) {
            EXPECT_TRUE(flowtest::reaches<StoryMenuState>(*this));
        } else {
            EXPECT_TRUE(flowtest::reaches<FreeplayState>(*this));
        }
    }
}

TEST_F(Pausing, ThePauseKeyOpensTheMenuAndResumeGoesOn) {
    auto play = startPlaying(*this, withMusic());
    run(1);
    flowtest::tap(*this, FlxKey::ENTER); // pause and accept share the key: the menu stays open
    auto menu = std::dynamic_pointer_cast<PauseSubState>(play->subState);
    // Stops the test if the key opened no menu, since every later check relies on play being held.
    ASSERT_TRUE(menu);
    EXPECT_TRUE(play->paused);
    EXPECT_EQ(PauseSubState::transCamera, play->camOther);
    // Read after the menu is open, so any movement during the next second would show that the song
    // clock was not held.
    const double held = Conductor::songPosition;
    run(1);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, held);
    flowtest::tap(*this, FlxKey::ENTER); // "Resume"
    EXPECT_FALSE(play->paused);
    EXPECT_FALSE(play->subState);
    run(0.5);
    // Half a second of play should add about 500 ms; asking for more than 300 proves that the
    // clock runs again and leaves room for the restart of the music.
    EXPECT_GT(Conductor::songPosition, held + 300);
}
