/*
 * Runs tweens and timers that scripts start under a tag, moves time on with `step`, and checks
 * positions, completions and the leftover tags. Starting one stores it in `screen->modchartTweens`
 * or `screen->modchartTimers`, and finishing or cancelling takes the tag out again. Completion
 * callbacks come back into the script, which collects them in a Lua table that `seen` reads as one
 * line of text. The order of removing a tag and raising its callback matters, since a callback may
 * start the same tag anew.
 */
#include "FunctionFixture.h"

#include "content/StrumNote.h"
#include "engine/display/FlxCamera.h"
#include "engine/tween/FlxEase.h"

using talvi::Dynamic;
using namespace scripttest;

using ScriptTweens = FunctionTest;

namespace {
// Completions seen by a script, in order, as "tag" or "tag:loops:left".
const char* kRecorder = R"(
seen = {}
function onTweenCompleted(tag) seen[#seen + 1] = tag end
function onTimerCompleted(tag, loops, left) seen[#seen + 1] = tag .. ":" .. loops .. ":" .. left end
function seenText() return table.concat(seen, " ") end
)";

// Asks the script for its log and so needs a host whose script defines `seenText`. The entries
// come joined by single blanks, in the order they happened.
std::string seen(KovarLua& host) {
    return host.call("seenText", {}).toString();
}
} // namespace

TEST_F(ScriptTweens, ASecondTweenUnderTheTagStopsTheFirstWithoutCompletion) {
    auto host = run("twice", "makeLuaSprite('box', '', 0, 0) doTweenX('t', 'box', 100, 1, 'linear')",
                    std::string(kRecorder) + "function again() doTweenX('t', 'box', 200, 1, 'linear') end");
    step(0.5);
    // Half of a one-second linear move from 0 to 100.
    EXPECT_NEAR(sprite("box")->x, 50, 1e-6);
    host->call("again", {});
    step(0.5);
    // The second tween starts at 50 and aims for 200, so half its time gives 50 + 75 = 125.
    // Starting again from 0 would give 100.
    EXPECT_NEAR(sprite("box")->x, 125, 1e-6); // from where the first stopped
    step(0.6);
    EXPECT_DOUBLE_EQ(sprite("box")->x, 200);
    // One entry, not two: the replaced tween ends without telling the script.
    EXPECT_EQ(seen(*host), "t");
    EXPECT_FALSE(screen->modchartTweens.count("t"));
}

TEST_F(ScriptTweens, PathsLoseTheirBlanksButMessagesKeepThem) {
    auto host = run("paths", R"(
        makeLuaSprite('box', '', 0, 0)
        doTweenAlpha('a', ' bo x ', 0, 1, 'linear')
        doTweenX('n', ' no thing ', 5, 1, 'linear')
    )");
    // Slightly more than the tween's second, so that it is surely finished.
    step(1.1);
    // `' bo x '` found `box`, so blanks inside the path are dropped as well as those around it.
    EXPECT_DOUBLE_EQ(sprite("box")->alpha, 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"Couldnt find object:  no thing "});
    // A target that can't be found leaves no entry behind, so the tag doesn't look busy.
    EXPECT_FALSE(screen->modchartTweens.count("n"));
}

TEST_F(ScriptTweens, ZoomTweensAScreenCameraByName) {
    // The tween finds the camera through the screen's field of that name, so it has to be set
    // before the script runs.
    screen->camHUD = std::make_shared<FlxCamera>();
    run("zoom", "doTweenZoom('z', 'camHUD', 2, 1, 'quadOut')");
    step(1.1);
    EXPECT_DOUBLE_EQ(screen->camHUD->zoom, 2);
}

TEST_F(ScriptTweens, ColourTweensFadeAlongWithTheTopByte) {
    // The end colour carries an end alpha in its top byte. Six plain digits count as opaque,
    // `0xFF0000` has a top byte of 00 and fades out, and `0xFFFF0000` has FF and ends at 1.
    struct Case {
        const char* colour;
        double alpha;
    } cases[] = {{"FF0000", 1}, {"0xFF0000", 0}, {"0xFFFF0000", 1}};
    for (const auto& c : cases) {
        run(std::string("colour") + c.colour, std::string("makeLuaSprite('box', '', 0, 0) makeGraphic('box', "
                                                          "4, 4, 'FFFFFF') setProperty('box.alpha', 0.5)"
                                                          " doTweenColor('c', 'box', '") +
                                                  c.colour + "', 1, 'linear')");
        // At half time the alpha is 0.25 on the way to 0, or 0.75 on the way to 1. A tween that
        // jumped straight to the end would already show 0 in the second case.
        step(0.5);
        EXPECT_GT(sprite("box")->alpha, 0.1) << c.colour; // halfway between 0.5 and the end
        step(0.6);
        // The mask removes the top byte, which isn't part of this comparison.
        EXPECT_EQ(sprite("box")->color & 0xFFFFFFu, 0xFF0000u) << c.colour;
        EXPECT_NEAR(sprite("box")->alpha, c.alpha, 1e-6) << c.colour;
    }
}

TEST_F(ScriptTweens, AColourTweenOfANonSpriteStillCompletes) {
    screen->camHUD = std::make_shared<FlxCamera>();
    // Remembered so the test can show that the tween runs its time and completes without touching
    // a target that isn't a sprite.
    const double alpha = screen->camHUD->alpha;
    auto host = run("camera", "doTweenColor('c', 'camHUD', 'FF0000', 0.5, 'linear')", kRecorder);
    step(0.6);
    EXPECT_EQ(seen(*host), "c");
    EXPECT_EQ(screen->camHUD->alpha, alpha);
    EXPECT_FALSE(screen->modchartTweens.count("c"));
}

TEST_F(ScriptTweens, ReceptorNumbersAreBoundedAndWrapped) {
    auto host = run("notes", "noteTweenX('early', 0, 10, 1, 'linear')");
    EXPECT_TRUE(screen->modchartTweens.empty()); // no receptors yet: silently nothing
    screen->strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    // Eight receptors: `i % 4` runs through 0 to 3 twice, and `i / 4` is 0 for the first half and
    // 1 for the second.
    for (int i = 0; i < 8; ++i)
        screen->strumLineNotes->add(std::make_shared<StrumNote>(0, 0, i % 4, i / 4));
    struct Case {
        // `moved` is the member that the given number should reach. Negative numbers are raised to
        // 0, and larger ones wrap round the eight members: 12 gives 4 and 9 gives 1.
        int receptor, moved;
    } cases[] = {{-3, 0}, {12, 4}, {9, 1}, {7, 7}};
    for (const auto& c : cases) {
        // Puts all receptors back, so a move left from the previous case can't be taken for this
        // one.
        for (auto& s : screen->strumLineNotes->members)
            s->x = 0;
        host->set("receptor", c.receptor);
        host->lua->runString("noteTweenX('n', receptor, 300, 1, 'linear')");
        step(1.1);
        // Checks all eight, as the tween must move the chosen receptor and leave the others at 0.
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(screen->strumLineNotes->members[size_t(i)]->x, i == c.moved ? 300 : 0)
                << "receptor " << c.receptor << " member " << i;
    }
    // 9 wraps to slot 1, which is now empty. The call has to give up before it stores the tag.
    screen->strumLineNotes->members[1] = nullptr;
    host->lua->runString("noteTweenAlpha('gap', 9, 0, 1, 'linear')");
    EXPECT_FALSE(screen->modchartTweens.count("gap"));
}

TEST_F(ScriptTweens, TimersCountTheirLoopsDownAndTheLastFindsItsTagGone) {
    auto host = run("timers", "runTimer('t', 0.5, 3) runTimer('d')", R"(
        seen = {}
        function onTimerCompleted(tag, loops, left)
            seen[#seen + 1] = tag .. ":" .. loops .. ":" .. left
        end
        function seenText() return table.concat(seen, " ") end
    )");
    steps(3, 0.5);
    // `d` was started without time or loops and fires once after one second, in the same step as
    // the second loop of `t`. The numbers are the total loops and those left, so the last firing
    // reports 0.
    EXPECT_EQ(seen(*host), "t:3:2 t:3:1 d:1:0 t:3:0");
    EXPECT_TRUE(screen->modchartTimers.empty());
}

TEST_F(ScriptTweens, TheLastFiringRemovesItsTagBeforeTheCallbackAndEndlessTimersCountBelowZero) {
    auto host = run("endless", "runTimer('e', 1, 0) runTimer('f', 0.5, 2)", R"(
        seen = {}
        function onTimerCompleted(tag, loops, left)
            seen[#seen + 1] = tag .. ":" .. left
            if tag == 'f' and left == 0 and not again then again = true runTimer('f', 0.25) end
        end
        function seenText() return table.concat(seen, " ") end
    )");
    // After 0.5 s `f` reports one loop left. At 1 s `e` fires first, and then `f` fires for the
    // last time and restarts itself from its callback.
    step(0.5);
    step(0.5);
    // The restart inside the last firing's callback keeps the tag.
    EXPECT_TRUE(screen->modchartTimers.count("f"));
    // The restarted `f` needs 0.25 s and fires once more. `again` is already set, so it doesn't
    // start a third time and its tag goes.
    step(0.3);
    EXPECT_FALSE(screen->modchartTimers.count("f"));
    step(0.7);
    // The count left is the loops asked for minus those done. An endless timer asks for 0, so it
    // reports -1, then -2.
    EXPECT_EQ(seen(*host), "f:1 e:-1 f:0 f:0 e:-2");
    EXPECT_TRUE(screen->modchartTimers.count("e"));
    host->lua->runString("cancelTimer('e')");
    step(5);
    EXPECT_EQ(seen(*host), "f:1 e:-1 f:0 f:0 e:-2");
    EXPECT_TRUE(screen->modchartTimers.empty());
}

TEST_F(ScriptTweens, SeveralLoopsInOneFrameFireOnceAndAZeroTimerOncePerFrame) {
    auto host = run("burst", "runTimer('b', 0.1, 5) runTimer('z', 0, 0)", kRecorder);
    step(0.35);
    // 0.35 s holds three loops of 0.1, yet the callback runs once, with 5 - 3 = 2 left. Scripts
    // can't rely on one call per loop when a frame is long.
    EXPECT_EQ(seen(*host), "b:5:2 z:0:-1");
    step(0.01);
    // The short step doesn't complete another loop of `b`, but the timer without duration fires
    // again.
    EXPECT_EQ(seen(*host), "b:5:2 z:0:-1 z:0:-2");
}

TEST_F(ScriptTweens, ATweenAndATimerShareATagIndependently) {
    auto host = run("shared",
                    "makeLuaSprite('box', '', 0, 0) doTweenY('s', 'box', 10, 1, 'linear') runTimer('s', 0.5)"
                    " cancelTween('s')",
                    kRecorder);
    step(0.6);
    // Cancelling the tween left the timer of the same name running, so tweens and timers keep
    // their tags apart.
    EXPECT_EQ(seen(*host), "s:1:0");
    EXPECT_DOUBLE_EQ(sprite("box")->y, 0);
}

TEST_F(ScriptTweens, ATweenRestartedInItsCallbackStaysCancellable) {
    auto host = run("restart",
                    "makeLuaSprite('box', '', 0, 0) doTweenX('r', 'box', 10, 0.5, 'linear')"
                    " makeGraphic('box', 2, 2, 'FFFFFF') doTweenColor('c', 'box', '00FF00', 0.5, 'linear')",
                    R"(
        count = 0
        function onTweenCompleted(tag)
            count = count + 1
            if count <= 2 and tag == 'r' then doTweenX('r', 'box', 100, 1, 'linear') end
            if count <= 2 and tag == 'c' then doTweenColor('c', 'box', '0000FF', 1, 'linear') end
        end
    )");
    step(0.6);
    // Both tweens end in the same step, giving 1 and then 2. Either way round, the limit of 2 lets
    // both callbacks restart their tween.
    EXPECT_EQ(global(*host, "count"), Dynamic(2));
    // The restarted tweens must still be listed. If a finished tween removed its tag after the
    // callback, it would take out the new entry and `cancelTween` would no longer find it.
    ASSERT_TRUE(screen->modchartTweens.count("r"));
    ASSERT_TRUE(screen->modchartTweens.count("c"));
    host->lua->runString("cancelTween('r') cancelTween('c')");
    step(2);
    // Two seconds would have been enough for both one-second restarts, so an unchanged count shows
    // that the cancels worked.
    EXPECT_EQ(global(*host, "count"), Dynamic(2));
    EXPECT_LT(sprite("box")->x, 100);
}

TEST_F(ScriptTweens, EaseNamesIgnoreCaseAndSurroundingBlanks) {
    // Tabs and line ends count as blanks too. A name without a direction, or with a blank inside,
    // isn't in the table and gives the linear curve.
    struct Case {
        const char* name;
        EaseFunction ease;
    } cases[] = {
        {" QuadInOut ", FlxEase::quadInOut},
        {"\tsmootherStepOut\n", FlxEase::smootherStepOut},
        {"elasticin", FlxEase::elasticIn},
        {"quad", FlxEase::linear},
        {"", FlxEase::linear},
        {"quad in", FlxEase::linear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KovarLua::getFlxEaseByString(c.name), c.ease) << c.name;
    // Every table name is the engine's curve of that name.
    for (const char* n :
         {"backin",         "backinout",       "backout",       "bouncein",       "bounceinout",
          "bounceout",      "circin",          "circinout",     "circout",        "cubein",
          "cubeinout",      "cubeout",         "elasticin",     "elasticinout",   "elasticout",
          "expoin",         "expoinout",       "expoout",       "quadin",         "quadinout",
          "quadout",        "quartin",         "quartinout",    "quartout",       "quintin",
          "quintinout",     "quintout",        "sinein",        "sineinout",      "sineout",
          "smoothstepin",   "smoothstepinout", "smoothstepout", "smootherstepin", "smootherstepinout",
          "smootherstepout"}) {
        EXPECT_EQ(KovarLua::getFlxEaseByString(n), FlxEase::byName(n)) << n;
        // Without this check, a name unknown to both lookups could pass the line above by giving
        // linear twice.
        EXPECT_NE(KovarLua::getFlxEaseByString(n), FlxEase::linear) << n;
    }
}
