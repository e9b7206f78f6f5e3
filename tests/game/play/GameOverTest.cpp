// Death and the game-over screen on the simulated clock: when the check starts it, the course of
// the screen, retry and leaving.
#include "FlowSupport.h"

#include "LuaRecorder.h"
#include "content/Boyfriend.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "script/KovarLua.h"
#include "shell/FlxTransitionableState.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/NumTween.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace playtest;
using talvi::Dynamic;

namespace {
using Death = PlayFixture;
using DeathScripts = TempFolderFixture;

// The song has to be set before start() builds the screen from it. The screen comes back past its
// countdown, with the first notes still due at 4000 ms.
std::shared_ptr<PlayState> startPlaying(PlayFixture& f) {
    flowtest::bindControls();
    PlayState::SONG = flowtest::twoNoteChart();
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}

// Null when no substate is open or when it is of another type, so callers assert on the result
// before using it.
std::shared_ptr<GameOverSubstate> gameOverOf(const std::shared_ptr<PlayState>& play) {
    return std::dynamic_pointer_cast<GameOverSubstate>(play->subState);
}

// Dies at once and runs the frame that opens the game-over screen.
std::shared_ptr<GameOverSubstate> die(PlayFixture& f, const std::shared_ptr<PlayState>& play) {
    play->health = 0;
    f.game->frame();
    // Null if the death was refused, for example by practice mode or a script.
    return gameOverOf(play);
}

// Compares whole names, so "onGameOver" does not also count "onGameOverStart". The cast lets
// results be compared with plain int literals.
int count(const std::vector<std::string>& events, const std::string& name) {
    return int(std::count(events.begin(), events.end(), name));
}
} // namespace

// Calls the check directly, with no frame between setting the health and asking. In these cases
// death comes either from health 0 outside practice, or from a miss with instakill on, whatever
// the health: 1.5 still dies. The argument of doDeathCheck stands for the miss.
TEST_F(Death, TheCheckStartsTheGameOverOnlyWhenItShould) {
    struct Case {
        const char* name;
        double health;
        bool practice, instakill, skipHealthCheck, dies;
    };
    const Case cases[] = {
        {"health exactly 0", 0, false, false, false, true},
        {"health left", 0.5, false, false, false, false},
        {"practice at health 0", 0, true, false, false, false},
        {"instakill on a miss", 1.5, false, true, true, true},
        {"instakill without a miss", 0.5, false, true, false, false},
        {"a miss without instakill", 0.5, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is static and outlives the screens, so it would carry over from one case to
        // the next.
        PlayState::deathCounter = 0;
        auto play = startPlaying(*this);
        play->practiceMode = c.practice;
        play->instakillOnMiss = c.instakill;
        play->health = c.health;
        // Ten seconds long, so it cannot end by itself during the case; if it is inactive later,
        // the death stopped it.
        auto tween = FlxTween::num(0, 1, 10, {}, [](double) {});
        play->modchartTweens["t"] = tween;
        EXPECT_EQ(play->doDeathCheck(c.skipHealthCheck), c.dies);
        EXPECT_EQ(play->isDead, c.dies);
        EXPECT_EQ(PlayState::deathCounter, c.dies ? 1 : 0);
        // The rest describes a screen that has died and does not apply to the surviving cases.
        if (!c.dies) continue;
        EXPECT_TRUE(play->paused);
        // In Flixel these two flags decide whether a state goes on updating and drawing beneath
        // its substate. With both off, the playfield stands still and hidden behind the game over.
        EXPECT_FALSE(play->persistentUpdate);
        EXPECT_FALSE(play->persistentDraw);
        EXPECT_TRUE(play->boyfriend->stunned);
        EXPECT_FALSE(FlxG::sound.music->playing());
        EXPECT_TRUE(tween->active);                          // script tweens go on during the game over
        EXPECT_FALSE(play->doDeathCheck(c.skipHealthCheck)); // once only
        // The check only asks for the overlay; it is in place after the next frame.
        game->frame();
        EXPECT_TRUE(gameOverOf(play));
    }
}

TEST_F(Death, TheGameOverRunsItsCourseAndAcceptRetriesOnce) {
    auto play = startPlaying(*this);
    auto over = die(*this, play);
    ASSERT_TRUE(over);
    // The static instance is a weak pointer: it finds the open screen without keeping it alive.
    EXPECT_EQ(GameOverSubstate::instance.lock(), over);
    EXPECT_EQ(over->boyfriend->curCharacter, "pocho");
    EXPECT_EQ(over->boyfriend->animation.name(), "firstDeath");
    EXPECT_EQ(FlxG::camera->scroll.x, 0);
    // The follow point starts at the middle of the view, so nothing moves until the camera is told
    // to follow.
    EXPECT_DOUBLE_EQ(over->camFollowPos->x, FlxG::width / 2.0);
    EXPECT_DOUBLE_EQ(over->camFollowPos->y, FlxG::height / 2.0);
    EXPECT_EQ(over->bgluz->alpha, 0);

    // The camera drifts from frame 12 of the death animation; the loop music follows its end.
    bool followedAt12 = false;
    for (int i = 0; i < 600 && over->boyfriend->animation.name() == "firstDeath"; ++i) {
        // Read before the frame runs, while updateCamera is read after it. The animation may step
        // from 11 to 12 inside that frame, so both values are accepted below.
        const int frame = over->boyfriend->animation.curAnim->curFrame;
        game->frame();
        if (over->updateCamera && !followedAt12) {
            followedAt12 = true;
            EXPECT_GE(frame, 11);
            EXPECT_LE(frame, 12);
        }
    }
    EXPECT_TRUE(followedAt12);
    // By the end of the death animation the zoom has settled at its target.
    EXPECT_NEAR(FlxG::camera->zoom, 0.5, 1e-6);
    game->frame();
    EXPECT_EQ(over->boyfriend->animation.name(), "deathLoop");
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_TRUE(FlxG::sound.music->looped);

    flowtest::tap(*this, FlxKey::ENTER);
    EXPECT_TRUE(over->isEnding);
    EXPECT_EQ(over->boyfriend->animation.name(), "deathConfirm");
    EXPECT_FALSE(FlxG::sound.music->playing());
    run(0.2);
    // Remembered because a restarted deathConfirm would fall back to its first frames. After 0.2 s
    // it is some way in, so the frame number may only stay or grow after the second Accept.
    const int confirmFrame = over->boyfriend->animation.curAnim->curFrame;
    flowtest::tap(*this, FlxKey::ENTER); // a second Accept changes nothing
    EXPECT_GE(over->boyfriend->animation.curAnim->curFrame, confirmFrame);
    flowtest::tap(*this, FlxKey::ESCAPE); // nor does Back once the retry has begun
    // Back sets this counter to 0, as the next test shows, so a 1 here proves that the key was
    // ignored.
    EXPECT_EQ(PlayState::deathCounter, 1);

    run(0.7 + 2 - 0.1);
    EXPECT_EQ(game->state<PlayState>(), play); // the fade to black is still running
    // Compares screen objects, so only a newly built PlayState counts as the retry.
    auto retry = flowtest::nextPlayState(*this, play);
    ASSERT_TRUE(retry);
    // The counter is static and survives the change of screen, while isDead belongs to the screen
    // and starts out false again.
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_FALSE(retry->isDead);
}

TEST_F(Death, BackLeavesForTheMenuOfTheModeAndAcceptAfterItIsIgnored) {
    for (bool story : {false, true}) {
        SCOPED_TRACE(story);
        PlayState::isStoryMode = story;
        auto play = startPlaying(*this);
        // Set to true first, so that Back clearing it can be seen.
        PlayState::seenCutscene = true;
        auto over = die(*this, play);
        ASSERT_TRUE(over);
        flowtest::tap(*this, FlxKey::ESCAPE);
        EXPECT_EQ(PlayState::deathCounter, 0);
        EXPECT_FALSE(PlayState::seenCutscene);
        // The menu is not up yet, so this Accept reaches the game over that is being left; it must
        // not start a retry on top of the leaving.
        flowtest::tap(*this, FlxKey::ENTER);
        EXPECT_FALSE(over->isEnding);
        if (story)
            EXPECT_TRUE(flowtest::reaches<StoryMenuState>(*this));
        else
            EXPECT_TRUE(flowtest::reaches<FreeplayState>(*this));
        // Checked on both ways out: the menu arrived at has to have music playing again.
        ASSERT_TRUE(FlxG::sound.music);
        EXPECT_TRUE(FlxG::sound.music->playing());
    }
}

// The first death uses the normal sounds and the second uses names without files. The retry
// between them keeps the counter, which is how it comes to 2.
TEST_F(Death, TwoDeathsInARowCountTwoAndMissingSoundsStillRetry) {
    auto play = startPlaying(*this);
    ASSERT_TRUE(die(*this, play));
    // Set-up restores the names, so the next screen's game over is where the missing files show.
    flowtest::tap(*this, FlxKey::ENTER);
    auto again = flowtest::nextPlayState(*this, play);
    ASSERT_TRUE(again);
    flowtest::runUntilStarted(*this, again);
    // These names are static and are changed before the overlay is built, so its death, loop and
    // end sounds are all missing.
    GameOverSubstate::deathSoundName = "no-such-sound";
    GameOverSubstate::loopSoundName = "no-such-music";
    GameOverSubstate::endSoundName = "no-such-end";
    auto over = die(*this, again);
    ASSERT_TRUE(over);
    EXPECT_EQ(PlayState::deathCounter, 2);
    // Lets the silent screen run on for a while before Accept, so the missing files are met along
    // the way and not just at the end.
    run(4);
    flowtest::tap(*this, FlxKey::ENTER);
    // Retry must not depend on the end sound, which has no file here.
    EXPECT_TRUE(flowtest::nextPlayState(*this, again));
}

// Leaves for another screen right after Accept, while the retry is still pending.
TEST_F(Death, TheRetryTimerAndFadeDoNotReachTheNextScreen) {
    auto play = startPlaying(*this);
    ASSERT_TRUE(die(*this, play));
    flowtest::tap(*this, FlxKey::ENTER);
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<FreeplayState>());
    run(0.1);
    ASSERT_TRUE(game->state<FreeplayState>());
    // The retry takes a 0.7 s wait and a 2 s fade. Three seconds outlast both, so a timer or fade
    // that had survived the switch would have replaced this menu with a new PlayState by now.
    run(3);
    EXPECT_TRUE(game->state<FreeplayState>());
}

TEST_F(DeathScripts, AStoppedGameOverIsAskedAgainAndScriptsFollowTheScreen) {
    // Written before the screen is built, since the screen picks up its scripts while starting.
    script("mods/scripts/rec.lua");
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto& host = *play->luaArray[0];
    // With Stop as its answer the script refuses the death, and health stays at 0.
    talvi::test::answer(host, "onGameOver", KovarLua::Function_Stop);
    talvi::test::clearRecords(host);
    play->health = 0;
    run(0.1);
    EXPECT_FALSE(play->isDead);
    // A tenth of a second is about six frames. At least five calls in that time show that the
    // check asks again on each frame instead of giving up after one refusal.
    EXPECT_GE(count(talvi::test::recordedEvents(host), "onGameOver"), 5);

    // A null answer lets the death go ahead; no new health change is needed, because the next
    // check finds it still at 0.
    talvi::test::answer(host, "onGameOver", Dynamic());
    talvi::test::clearRecords(host);
    game->frame();
    EXPECT_TRUE(play->isDead);
    // isDead is set in the frame before; the overlay and what it tells the scripts are looked at
    // one frame later.
    game->frame();
    EXPECT_EQ(talvi::test::globalValue(host, "inGameOver"), Dynamic(true));
    auto events = talvi::test::recordedEvents(host);
    ASSERT_EQ(count(events, "onGameOverStart"), 1);
    // Each frame of the overlay: onUpdate then onUpdatePost.
    talvi::test::clearRecords(host);
    game->frame();
    events = talvi::test::recordedEvents(host);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "onUpdate");
    EXPECT_EQ(events[1], "onUpdatePost");

    flowtest::tap(*this, FlxKey::ENTER);
    auto calls = talvi::test::recordedCalls(host);
    // Stays false both when the event is missing and when its first argument is not true, the
    // value a retry passes.
    bool confirmed = false;
    for (const auto& c : calls.elements())
        if (c.get("event").asString() == "onGameOverConfirm")
            confirmed = c.get("args").at(0) == Dynamic(true);
    EXPECT_TRUE(confirmed);
}

// Builds a copy of the pocho character without its "deathLoop" animation and dies as that
// character. With no loop animation to mark that the music has begun, the screen must still start
// it a single time.
TEST_F(DeathScripts, ACharacterWithoutALoopStartsTheLoopMusicOnce) {
    std::ifstream in(std::string(TALVI_GAME_DIR) + "/assets/characters/pocho.json");
    Dynamic file = talvi::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    // A new list takes over the animations to keep, so nothing is removed from the list while it
    // is being walked.
    Dynamic kept = Dynamic::array();
    for (const auto& a : file.get("animations").elements())
        if (a.get("anim").asString() != "deathLoop") kept.push(a);
    file.set("animations", kept);
    write("mods/characters/noloop.json", talvi::toJson(file));
    std::filesystem::create_directories("mods/images/characters");
    // The image and its atlas description go together. copy_file throws if a source is missing or
    // a target already exists, so the test needs a fresh folder.
    for (const char* ext : {".png", ".xml"})
        std::filesystem::copy_file(std::string(TALVI_GAME_DIR) + "/assets/shared/images/characters/POCHO" +
                                       ext,
                                   std::string("mods/images/characters/POCHO") + ext);
    std::filesystem::create_directories("mods/music");
    std::filesystem::copy_file(std::string(TALVI_GAME_DIR) + "/assets/shared/music/gameOver.ogg",
                               "mods/music/gameOver.ogg");
    auto play = startPlaying(*this);
    // Set before the death, because the overlay creates its character when it is built.
    GameOverSubstate::characterName = "noloop";
    auto over = die(*this, play);
    ASSERT_TRUE(over);
    ASSERT_EQ(over->boyfriend->curCharacter, "noloop");
    for (int i = 0; i < 600 && !over->boyfriend->startedDeath; ++i)
        game->frame();
    ASSERT_TRUE(over->boyfriend->startedDeath);
    ASSERT_TRUE(FlxG::sound.music->playing());
    // Half a second later the position must have grown by more than 300 ms. Music restarted on
    // each frame would stay near its beginning; the gap between 300 and 500 leaves some slack.
    const double at = FlxG::sound.music->getTime();
    run(0.5);
    EXPECT_GT(FlxG::sound.music->getTime(), at + 300); // not restarted every frame
}

// Reaches both overlays by text alone: static fields through the class name, then fields, nested
// paths and methods through the object.
TEST_F(Death, TheOverlaysAreReachedByName) {
    auto play = startPlaying(*this);
    auto over = die(*this, play);
    ASSERT_TRUE(over);
    const Dynamic self = talvi::getClassPath("GameOverSubstate", "instance");
    EXPECT_EQ(self.asObject<GameOverSubstate>(), over);
    EXPECT_EQ(talvi::getField(self, "isEnding"), Dynamic(false));
    EXPECT_EQ(talvi::getField(self, "stageSuffix"), Dynamic(""));
    EXPECT_EQ(talvi::getPath(self, "boyfriend.curCharacter"), Dynamic("pocho"));
    EXPECT_EQ(talvi::getClassPath("GameOverSubstate", "loopSoundName"), Dynamic("gameOver"));
    // Called by name, this must have the same effect as the Accept key: the ending begins.
    talvi::callMethod(self, "endBullshit", {});
    EXPECT_TRUE(over->isEnding);

    // Made by hand and not opened over any screen, so no state will clean it up; the destroy() at
    // the end does that.
    auto menu = std::make_shared<PauseSubState>();
    const Dynamic pause(std::static_pointer_cast<talvi::Reflectable>(menu));
    EXPECT_EQ(talvi::getPath(pause, "menuItems.length"), Dynamic(4));
    EXPECT_EQ(talvi::getPath(pause, "difficultyChoices.length"), Dynamic(4));
    // 2 lies within the four menu items, so no wrapping is involved.
    talvi::callMethod(pause, "changeSelection", std::vector<Dynamic>{Dynamic(2)});
    EXPECT_EQ(talvi::getField(pause, "curSelected"), Dynamic(2));
    menu->destroy();
}
