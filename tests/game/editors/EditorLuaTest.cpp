/*
 * Runs note-type scripts in the chart play-test screen and checks what they can read and change,
 * what their calls return and how a broken one is reported. Each host test writes its script into
 * the test's mod folder before it starts a chart, because the screen opens scripts for the types
 * its notes carry. The test then talks to the script through the opened host, calling Lua
 * functions or reading globals.
 */
#include "EditorPlayFixture.h"

#include "content/Note.h"
#include "content/StrumNote.h"
#include "editors/EditorLua.h"

#include "engine/display/FlxSpriteGroup.h"
#include "engine/script/LuaState.h"

using namespace playtest;

using EditorLuaHost = PlayTest;

TEST(EditorLuaColours, HexTextsReadAsSignedArgb) {
    // Without a lower-case 0x the digits are read as if ff stood before them, and reading ends at
    // the first character that is no hex digit. So FF0000 becomes 0xffFF0000 = -65536, "null"
    // leaves just 0xff = 255, and 0X00FF00 stops at the X with 0xff0. Values over 32 bits keep
    // their low 32, which turns 0x1FFFFFFFF into -1.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"FF0000", -65536},   {"0x00FF00", 65280}, {"null", 255},       {"0X00FF00", 0xFF0},
                 {"ff00zz", 0xFFFF00}, {"0x", 0},           {"0x1FFFFFFFF", -1}, {"0x80000000", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(editors::EditorLua::colorFromHex(c.text), c.value) << c.text;
}

TEST_F(EditorLuaHost, AScriptReachesTheScreenBeingBuiltByName) {
    // The results are kept in globals during onCreate, while the screen is still being built, and
    // the test fetches them afterwards through get. The writes that may fail go through pcall so
    // the rest of onCreate still runs.
    writeNoteScript("Probe", R"(
        function onCreate()
            scoreTxtNil = getProperty('scoreTxt') == nil
            count = getProperty('unspawnNotes.length')
            unknownNil = getProperty('nothing.here') == nil
            unknownWriteOk = pcall(setProperty, 'nothing.here', 3)
            badWriteOk = pcall(setProperty, 'noSuchField', 1)
            strumX = getPropertyFromGroup('strumLineNotes', 0, 'x')
            firstTime = getPropertyFromGroup('unspawnNotes', 0, 'strumTime')
            pastNil = getPropertyFromGroup('unspawnNotes', 99, 'strumTime') == nil
            setPropertyFromGroup('unspawnNotes', 1, 'offsetX', 12)
            red, green, none = getColorFromHex('FF0000'), getColorFromHex('0x00FF00'), getColorFromHex(nil)
            setGraphicSize('strumLineNotes', 10)
            setGraphicSize('strumLine', 100)
            removeFromGroup('strumLineNotes', 7, true)
            removeFromGroup('strumLineNotes', 6)
            globalsOk = inChartEditor == true and defaultPlayerStrumX0 == 0 and defaultOpponentStrumY3 == 0
                and songName == 'tutorial' and bpm == 100 and curBpm == 100 and screenWidth == 1280
                and downscroll == false and Function_Stop == 1 and Function_Continue == 0 and songLength > 0
        end
        function get(name) return _G[name] end
        function tbl() return {1, 2, 3} end
        function sparse() return {[2] = 'b'} end
    )");
    start(chart({{true, {entry(100, 0, 0, "Probe"), entry(200, 1)}}}));
    ASSERT_EQ(screen->openScripts().size(), 1u);
    auto& host = *screen->openScripts()[0];
    auto get = [&](const char* name) { return host.call("get", {name}); };
    EXPECT_TRUE(get("scoreTxtNil").asBool());
    EXPECT_EQ(get("count").asInt(), 2);
    EXPECT_TRUE(get("unknownNil").asBool());
    // A write through an unknown path passes quietly, while a missing field on the screen itself
    // raises a Lua error.
    EXPECT_TRUE(get("unknownWriteOk").asBool());
    EXPECT_FALSE(get("badWriteOk").asBool());
    EXPECT_EQ(get("strumX").asFloat(), 92);
    // The note holds the chart's 100 ms plus the player's note offset.
    EXPECT_NEAR(get("firstTime").asFloat(), 100 + ClientPrefs::noteOffset, 1e-9);
    EXPECT_TRUE(get("pastNil").asBool());
    EXPECT_EQ(screen->unspawnNotes[1]->offsetX, 12);
    EXPECT_EQ(get("red").asInt(), -65536);
    EXPECT_EQ(get("green").asInt(), 65280);
    // nil reads like the text "null" in the colour table, hence 255.
    EXPECT_EQ(get("none").asInt(), 255);
    EXPECT_EQ(screen->strumLine->width, 100);
    // The script removed 7 and then 6; taking the higher index first keeps the lower one valid.
    ASSERT_EQ(screen->strumLineNotes->length(), 6);
    EXPECT_TRUE(get("globalsOk").asBool());
    EXPECT_EQ(host.call("tbl", {}).toString(), "[1,2,3]");
    // Lua's index 1 becomes place 0, and the hole there is filled with null.
    EXPECT_EQ(host.call("sparse", {}).toString(), "[null,b]");
    // Calling a function the script lacks counts as Function_Continue, not as an error.
    EXPECT_EQ(host.call("missing", {}).asInt(), editors::EditorLua::Function_Continue);
}

TEST_F(EditorLuaHost, FunctionsExistOnlyAfterTheTopLevelRan) {
    // Three ways to fail while loading: a function not yet registered at the top level, an error
    // value that is no text, and a syntax error, whose message names the script.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"getProperty('notes')", "attempt to call global 'getProperty'"},
        {"error({})", "(error object is a table value)"},
        {"this is not lua", "custom_notetypes/Broken.lua"},
    };
    for (const auto& c : cases) {
        // Alerts and traces pile up across the cases, so they are emptied to keep the count of one
        // per case.
        alerts->alerts.clear();
        traces.clear();
        writeNoteScript("Broken", c.code);
        start(chart({{true, {entry(100, 0, 0, "Broken")}}}));
        ASSERT_EQ(alerts->alerts.size(), 1u) << c.code;
        EXPECT_EQ(alerts->alerts[0].title, "Error on .LUA script!");
        EXPECT_NE(alerts->alerts[0].message.find(c.message), std::string::npos) << alerts->alerts[0].message;
        EXPECT_TRUE(traced("Error on .LUA script! " + alerts->alerts[0].message));
        EXPECT_FALSE(traced("loaded succesfully"));
        ASSERT_EQ(screen->openScripts().size(), 1u);
        // The failed host stays in the list without a Lua state, and calls to it still answer 0,
        // which is Function_Continue.
        EXPECT_FALSE(screen->openScripts()[0]->lua);
        EXPECT_EQ(screen->openScripts()[0]->call("onCreate", {}).asInt(), 0);
    }
}

TEST_F(EditorLuaHost, FlagsCallsAndStopping) {
    writeNoteScript("Flags", "a, b, c, d = true, 'true', false, 1\nfunction boom() error('x') end");
    start(chart({{true, {entry(100, 0, 0, "Flags")}}}));
    auto host = screen->openScripts().at(0);
    // True and the text 'true' count as true; the number 1 and a missing global do not.
    struct Case {
        const char* name;
        bool value;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}, {"d", false}, {"nothing", false}};
    for (const auto& c : cases)
        EXPECT_EQ(host->getBool(c.name), c.value) << c.name;
    // A runtime error inside a called function also ends in Function_Continue.
    EXPECT_EQ(host->call("boom", {}).asInt(), editors::EditorLua::Function_Continue);
    host->stop();
    // Stopping twice must do no harm, and later sets and calls on the stopped host have no effect.
    host->stop();
    host->set("a", 1);
    EXPECT_FALSE(host->getBool("a"));
    EXPECT_EQ(host->call("boom", {}).asInt(), editors::EditorLua::Function_Continue);
}
