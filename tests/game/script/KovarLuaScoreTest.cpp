/*
 * Tests the script functions for colours, score counters, ratings, health, keys and mouse. The
 * counter functions change the screen, push the new values into the script's globals and run the
 * rating recalculation, which a script may stop from its callback. Input tests feed events
 * straight into the shared FlxG keyboard and mouse and reset them at the end, so that no pressed
 * key or button reaches the next test.
 */
#include "FunctionFixture.h"

#include "controls/PlayerSettings.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/ui/EngineLinks.h"
#include "shell/ClientPrefs.h"

using talvi::Dynamic;
using namespace scripttest;

using ScriptScore = FunctionTest;

TEST_F(ScriptScore, ColourTextsReadAsSignedARGB) {
    // Text without a leading 0x gets 0xff put in front, and reading stops at the first character
    // that is no hex digit. So FF0000 becomes 0xffFF0000 = -65536, '#FF0000' stops at 0xff = 255,
    // and '0XFF0000' reads 0xff0 = 4080, because the capital X does not count as the prefix.
    struct Case {
        const char* code;
        int value;
    } cases[] = {
        {"getColorFromHex('FF0000')", -65536},
        {"getColorFromHex('0xFF0000')", 16711680},
        {"getColorFromHex('#FF0000')", 255},
        {"getColorFromHex()", 255},
        {"getColorFromHex('0XFF0000')", 4080},
        {"getColorFromHex('0x')", 0},
        {"getColorFromHex('0x 1f')", 31},
        {"getColorFromHex('0x-1')", -1},
        {"getColorFromHex('0xFFFFFFFFF')", -1},
        {"getColorFromHex('80ff00ff')", -1},
        {"getColorFromHex('0x80ff00ffzz')", -2130771713},
    };
    auto host = script("colours", "");
    // Values too large for 32 bits saturate and do not wrap: '80ff00ff' becomes 0xff80ff00ff and
    // gives -1, not its low 32 bits. With its own 0x it fits, and as a signed number is 2164195583
    // - 4294967296 = -2130771713.
    for (const auto& c : cases) {
        ASSERT_FALSE(host->lua->runString(std::string("result = ") + c.code)) << c.code;
        EXPECT_EQ(global(*host, "result"), Dynamic(c.value)) << c.code;
    }
}

TEST_F(ScriptScore, ScoreFunctionsPushTheCountersBeforeTheRatingCallback) {
    auto host = script("score", R"(
        seen = {}
        function onRecalculateRating() seen[#seen + 1] = score .. "/" .. misses .. "/" .. hits end
        function seenText() return table.concat(seen, " ") end
    )");
    host->set("score", 0);
    host->set("misses", 0);
    host->set("hits", 0);
    ASSERT_FALSE(host->lua->runString("addScore(350) addScore() addHits(2) setMisses(3) addMisses(-1)"));
    // One entry for each call, so addScore() without a value adds 0 but still recalculates. Each
    // entry already holds the new number, since the globals are pushed before the callback: misses
    // go to 3 and then, with -1, to 2.
    EXPECT_EQ(host->call("seenText", {}), Dynamic("350/0/0 350/0/0 350/0/2 350/3/2 350/2/2"));
    EXPECT_EQ(screen->songScore, 350);
    ASSERT_FALSE(host->lua->runString("setScore(7) setHits(0)"));
    EXPECT_EQ(screen->songScore, 7);
    EXPECT_EQ(global(*host, "score"), Dynamic(7));
}

TEST_F(ScriptScore, MissesSetTheFullComboLabel) {
    auto host = script("misses", "");
    // With only sicks counted, the label depends on the misses alone. The last case goes back to 0
    // and must give SFC again, so the label is worked out anew and does not just get worse.
    screen->sicks = 4;
    struct Case {
        int misses;
        const char* fc;
    } cases[] = {{1, "SDCB"}, {10, "Clear"}, {0, "SFC"}};
    for (const auto& c : cases) {
        host->set("n", c.misses);
        ASSERT_FALSE(host->lua->runString("setMisses(n)"));
        EXPECT_EQ(screen->ratingFC.value_or(""), c.fc) << c.misses;
        EXPECT_EQ(global(*host, "ratingFC"), Dynamic(c.fc)) << c.misses;
    }
}

TEST_F(ScriptScore, AStoppedRecalculationStillPushesTheScreensRating) {
    auto host = script("stopper", R"(
        function onRecalculateRating() return Function_Stop end
    )");
    // Twenty misses would replace the label if the recalculation ran. Since the callback stops it,
    // the three values set by hand stay on the screen and are pushed to the globals, where
    // ratingPercent is called rating.
    ASSERT_FALSE(host->lua->runString(
        "setRatingName('Cool') setRatingFC('Mine') setRatingPercent(0.25) addMisses(20)"));
    EXPECT_EQ(screen->ratingName, "Cool");
    EXPECT_EQ(screen->ratingFC.value_or(""), "Mine");
    EXPECT_EQ(global(*host, "misses"), Dynamic(20));
    EXPECT_EQ(global(*host, "ratingName"), Dynamic("Cool"));
    EXPECT_EQ(global(*host, "ratingFC"), Dynamic("Mine"));
    EXPECT_EQ(global(*host, "rating"), Dynamic(0.25));
}

TEST_F(ScriptScore, HealthIsStoredUnbounded) {
    auto host = script("health", "");
    // Health is not clamped at either end: 5 is kept as it is, and 1 - 3 gives -2. addHealth()
    // without a value adds 0.
    ASSERT_FALSE(
        host->lua->runString("setHealth(5) a = getHealth() setHealth(1) addHealth(-3) b = getHealth()"
                             " addHealth() c = getHealth()"));
    EXPECT_EQ(global(*host, "a"), Dynamic(5));
    EXPECT_EQ(global(*host, "b"), Dynamic(-2));
    EXPECT_EQ(global(*host, "c"), Dynamic(-2));
}

TEST_F(ScriptScore, KeysGoThroughTheControlsExceptSpace) {
    PlayerSettings::init();
    ClientPrefs::loadDefaultKeys();
    ClientPrefs::reloadControls();
    FlxG::keys.reset();
    // Packs the three answers into one text: j for just pressed, p for held, r for just released,
    // with a dash where the answer is no.
    auto host = script("keys", R"(
        function probe(name)
            return (keyJustPressed(name) and "j" or "-") .. (keyPressed(name) and "p" or "-") ..
                   (keyReleased(name) and "r" or "-")
        end
    )");
    auto probe = [&](const std::string& name) { return host->call("probe", {name}).toString(); };
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::LEFT, true));
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::SPACE, true));
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::ENTER, true));
    EXPECT_EQ(probe("left"), "jp-");
    // Names are case-sensitive, and one that is not known answers no to the three questions
    // instead of raising an error.
    EXPECT_EQ(probe("Left"), "---");
    EXPECT_EQ(probe("space"), "jp-");
    // ENTER is still down, yet only keyJustPressed answers for accept; it has no held form here.
    EXPECT_EQ(probe("accept"), "j--");
    EXPECT_EQ(probe("down"), "---");
    EXPECT_EQ(probe("nothing"), "---");
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::LEFT, false));
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::SPACE, false));
    // A tap within one frame counts as just pressed and just released.
    EXPECT_EQ(probe("left"), "j-r");
    EXPECT_EQ(probe("space"), "j-r");
    FlxG::keys.reset();
}

TEST_F(ScriptScore, MouseButtonsAndPositionPerCamera) {
    FlxG::mouse.reset();
    auto host = script("mouse", R"(
        function probe(button)
            return (mouseClicked(button) and "c" or "-") .. (mousePressed(button) and "p" or "-") ..
                   (mouseReleased(button) and "r" or "-")
        end
    )");
    // A null button stands for calling without an argument, which is not the same as passing nil.
    auto probe = [&](const Dynamic& button) {
        return host->call("probe", button.isNull() ? std::vector<Dynamic>{} : std::vector<Dynamic>{button})
            .toString();
    };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    FlxG::mouse.handleEvent(down);
    EXPECT_EQ(probe("right"), "cp-");
    EXPECT_EQ(probe(Dynamic()), "---");
    EXPECT_EQ(probe("Right"), "---"); // anything else is the left button
    // The event is reused; its type stays as set, so only the button changes.
    down.button.button = SDL_BUTTON_LEFT;
    FlxG::mouse.handleEvent(down);
    EXPECT_EQ(probe(Dynamic()), "cp-");
    EXPECT_EQ(probe("middle"), "---");
    FlxG::mouse.reset();

    talvi::connectEngineModules();
    screen->camGame = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    screen->camHUD = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    screen->camOther = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    // Zooming only the game camera makes the same screen point fall on different coordinates in
    // the two cameras. Without it, the comparisons below could not tell which camera was used.
    screen->camGame->zoom = 2;
    FlxG::mouse.screenX = 300;
    FlxG::mouse.screenY = 200;
    ASSERT_FALSE(
        host->lua->runString("hud = getMouseX('hud') camhud = getMouseX('camhud') world = getMouseX('')"
                             " hy = getMouseY('HUD') wy = getMouseY()"));
    // 'hud' and 'camhud' name the same camera, and 'HUD' shows that case is ignored. An empty or
    // missing name gives the position in the game camera.
    EXPECT_EQ(global(*host, "hud"), global(*host, "camhud"));
    EXPECT_NE(global(*host, "hud"), global(*host, "world"));
    EXPECT_NE(global(*host, "hy"), global(*host, "wy"));
    FlxG::mouse.reset();
}
