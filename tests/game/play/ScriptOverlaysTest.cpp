// Script objects under the overlays a song opens: tagged tweens and timers held by the pause menu and
// running on through the game over, and script sprites placed on the game-over screen.
#include "FlowSupport.h"

#include "content/Boyfriend.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"

#include "engine/script/LuaState.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using ScriptOverlays = TempFolderFixture;

// The test calls these functions by name, so it decides when each step happens. `done` keeps the
// order of completion: 'slide' moves the box from 0 to 100 in 1 s and 'wait' takes 1.2 s, so the
// tween is listed first.
const char* kScript = R"(
    done = {}
    function onTweenCompleted(tag) done[#done + 1] = 'tween ' .. tag end
    function onTimerCompleted(tag, loops, left) done[#done + 1] = 'timer ' .. tag end
    function doneText() return table.concat(done, ',') end
    function startBoth()
        makeLuaSprite('box', '', 0, 0)
        makeGraphic('box', 8, 8, 'FFFFFF')
        addLuaSprite('box', true)
        doTweenX('slide', 'box', 100, 1, 'linear')
        runTimer('wait', 1.2)
    end
    function addGhost()
        makeLuaSprite('ghost', '', 0, 0)
        makeGraphic('ghost', 8, 8, 'FFFFFF')
        addLuaSprite('ghost', false)
    end
    function removeGhost(destroy) removeLuaSprite('ghost', destroy) end
    function showGhost() addLuaSprite('ghost', false) end
)";

// The script has to be on disk before `start()`, since set-up is what loads it, and the controls
// have to be bound before a test taps a key. On return the song is running.
std::shared_ptr<PlayState> startPlaying(ScriptOverlays& f) {
    f.write("mods/scripts/overlays.lua", kScript);
    flowtest::bindControls();
    PlayState::SONG = flowtest::twoNoteChart();
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}

// `at` throws when no script was loaded, so the tests assert the size of `luaArray` first.
KovarLua& hostOf(PlayState& play) {
    return *play.luaArray.at(0);
}

std::string done(PlayState& play) {
    return hostOf(play).call("doneText", {}).toString();
}

// Returns null if no overlay opened or if it is of another type, so callers must check the result
// before they use it.
std::shared_ptr<GameOverSubstate> die(ScriptOverlays& f, PlayState& play) {
    play.health = 0;
    f.game->frame();
    f.game->frame(); // the screen is built in the frame after the check
    return std::dynamic_pointer_cast<GameOverSubstate>(play.subState);
}
} // namespace

TEST_F(ScriptOverlays, TaggedTweensAndTimersStopUnderThePauseMenuAndRunOnInTheGameOver) {
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    hostOf(*play).call("startBoth", {});
    // After 0.4 s the box stands near 40 and the timer has about 0.8 s left, so both are still
    // under way when the menu opens.
    run(0.4);
    auto box = play->modchartSprites.at("box");
    const double before = box->x;
    EXPECT_GT(before, 0);

    flowtest::tap(*this, FlxKey::ESCAPE);
    ASSERT_TRUE(std::dynamic_pointer_cast<PauseSubState>(play->subState));
    EXPECT_FALSE(play->modchartTweens.at("slide")->active);
    EXPECT_FALSE(play->modchartTimers.at("wait")->active);
    // Read after the menu has opened, because the box can still move between `before` and the
    // pause.
    const double held = box->x;
    // Two seconds are longer than what either has left. If one of them ran on under the menu, it
    // would finish and show up in `done`.
    run(2);
    EXPECT_EQ(box->x, held);
    EXPECT_EQ(done(*play), "");

    flowtest::tap(*this, FlxKey::ENTER); // "Resume"
    ASSERT_FALSE(play->subState);
    EXPECT_TRUE(play->modchartTweens.at("slide")->active);
    EXPECT_TRUE(play->modchartTimers.at("wait")->active);
    // Long enough for the box to move again, yet both stay short of their ends: about 0.5 s of 1 s
    // and of 1.2 s have passed.
    run(0.1);
    EXPECT_GT(box->x, held);
    EXPECT_EQ(done(*play), "");

    auto over = die(*this, *play);
    ASSERT_TRUE(over);
    // The tag must still be there, or the `at` calls below would throw instead of failing the
    // check.
    ASSERT_TRUE(play->modchartTweens.count("slide"));
    EXPECT_TRUE(play->modchartTweens.at("slide")->active);
    EXPECT_TRUE(play->modchartTimers.at("wait")->active);
    // With this second, more than 1.2 s have passed outside the pause, so both reach their ends
    // under the game over.
    run(1);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(done(*play), "tween slide,timer wait");
    EXPECT_TRUE(play->modchartTweens.empty());
    EXPECT_TRUE(play->modchartTimers.empty());
}

TEST_F(ScriptOverlays, ASpriteAddedBehindInTheGameOverGoesUnderItsCharacterAndLeavesAgain) {
    struct Case {
        const char* what;
        // An empty Dynamic reaches the script as nil, so `removeLuaSprite` falls back to its own
        // default, which destroys the sprite.
        Dynamic destroy;
        bool keptUnderTag;
    } cases[] = {{"destroyed by default", Dynamic(), false}, {"kept", Dynamic(false), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh song, because the one before it ended in a game over.
        auto play = startPlaying(*this);
        ASSERT_EQ(play->luaArray.size(), 1u);
        auto over = die(*this, *play);
        ASSERT_TRUE(over);
        // Script objects go to the state returned here, which is now the overlay and no longer the
        // gameplay screen. The cast only brings both sides to the same pointer type.
        ASSERT_EQ(KovarLua::getInstance(), std::static_pointer_cast<FlxState>(over));

        hostOf(*play).call("addGhost", {});
        ASSERT_TRUE(play->modchartSprites.count("ghost")); // the tags stay with the gameplay screen
        auto ghost = play->modchartSprites.at("ghost");
        const int at = over->indexOf(ghost);
        ASSERT_GE(at, 0);
        // Members are drawn in list order, so the index just below the character puts the ghost
        // directly behind it.
        EXPECT_EQ(at + 1, over->indexOf(over->boyfriend));
        EXPECT_EQ(play->indexOf(ghost), -1);
        game->frame();

        hostOf(*play).call("removeGhost", {c.destroy});
        EXPECT_EQ(over->indexOf(ghost), -1);
        EXPECT_EQ(play->modchartSprites.count("ghost") == 1, c.keptUnderTag);
        // A frame after the removal shows that nothing still draws or updates the sprite that was
        // taken out.
        game->frame();
        // A destroyed ghost has lost its tag, so there is nothing left to show again.
        if (!c.keptUnderTag) continue;
        // The script does not make the sprite anew, so the tag has to lead back to the same object
        // that `ghost` points to.
        hostOf(*play).call("showGhost", {});
        EXPECT_EQ(over->indexOf(ghost) + 1, over->indexOf(over->boyfriend));
    }
}
