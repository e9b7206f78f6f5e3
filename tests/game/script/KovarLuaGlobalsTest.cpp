/*
 * Pins down what a new script host offers to Lua: the names and order of its global variables, the
 * values they take, and the order in which its functions are registered. The tests build hosts
 * with recorder() and read back what was recorded, because a Lua table does not keep insertion
 * order. Song, week, preference and conductor state is static, so it has to be set before the host
 * that should see it is built.
 */
#include "ScriptFixture.h"

#include "content/WeekData.h"
#include "engine/script/LuaState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include <algorithm>
#include <set>

using talvi::Dynamic;
using namespace scripttest;

using ScriptGlobals = ScriptTest;

// Compares the whole list at once, so a global that is added, dropped, renamed or moved fails here
// and the list has to change with it.
TEST_F(ScriptGlobals, TheSeventyEightInOrder) {
    const std::vector<std::string> expected = {"Function_Stop",
                                               "Function_Continue",
                                               "luaDebugMode",
                                               "luaDeprecatedWarnings",
                                               "inChartEditor",
                                               "curBpm",
                                               "bpm",
                                               "scrollSpeed",
                                               "crochet",
                                               "stepCrochet",
                                               "songLength",
                                               "songName",
                                               "startedCountdown",
                                               "isStoryMode",
                                               "difficulty",
                                               "weekRaw",
                                               "week",
                                               "seenCutscene",
                                               "cameraX",
                                               "cameraY",
                                               "screenWidth",
                                               "screenHeight",
                                               "curBeat",
                                               "curStep",
                                               "score",
                                               "misses",
                                               "hits",
                                               "rating",
                                               "ratingName",
                                               "ratingFC",
                                               "version",
                                               "inGameOver",
                                               "mustHitSection",
                                               "altAnim",
                                               "gfSection",
                                               "healthGainMult",
                                               "healthLossMult",
                                               "instakillOnMiss",
                                               "botPlay",
                                               "practice",
                                               "defaultPlayerStrumX0",
                                               "defaultPlayerStrumY0",
                                               "defaultOpponentStrumX0",
                                               "defaultOpponentStrumY0",
                                               "defaultPlayerStrumX1",
                                               "defaultPlayerStrumY1",
                                               "defaultOpponentStrumX1",
                                               "defaultOpponentStrumY1",
                                               "defaultPlayerStrumX2",
                                               "defaultPlayerStrumY2",
                                               "defaultOpponentStrumX2",
                                               "defaultOpponentStrumY2",
                                               "defaultPlayerStrumX3",
                                               "defaultPlayerStrumY3",
                                               "defaultOpponentStrumX3",
                                               "defaultOpponentStrumY3",
                                               "defaultBoyfriendX",
                                               "defaultBoyfriendY",
                                               "defaultOpponentX",
                                               "defaultOpponentY",
                                               "defaultGirlfriendX",
                                               "defaultGirlfriendY",
                                               "boyfriendName",
                                               "dadName",
                                               "gfName",
                                               "downscroll",
                                               "middlescroll",
                                               "framerate",
                                               "ghostTapping",
                                               "hideHud",
                                               "timeBarType",
                                               "scoreZoom",
                                               "cameraZoomOnBeat",
                                               "flashingLights",
                                               "noteOffset",
                                               "healthBarAlpha",
                                               "noResetButton",
                                               "lowQuality"};
    // Checks the list itself first, so that a slip made while editing it is reported as a wrong
    // count and not as a long difference between two vectors.
    ASSERT_EQ(expected.size(), 78u);
    auto host = recorder();
    Dynamic globals = talvi::test::recordedGlobals(*host);
    std::vector<std::string> names;
    // Collects only the names, in recorded order; the values are the next test's concern.
    for (const auto& g : globals.elements())
        names.push_back(g.get("name").asString());
    EXPECT_EQ(names, expected);
}

TEST_F(ScriptGlobals, ValuesComeFromTheirSourcesWhenTheHostIsBuilt) {
    // The song's bpm of 100 and the conductor's 150 differ on purpose: bpm has to come from the
    // song and curBpm from the conductor. With equal numbers a mix-up of the two would pass.
    PlayState::SONG = Dynamic::object(
        {{"song", "Bopeebo"}, {"bpm", 100}, {"speed", 1.5}, {"player1", "bf"}, {"player2", "dad"}});
    Conductor::changeBPM(150);
    ClientPrefs::downScroll = true;
    ClientPrefs::timeBarType = "Song Name";
    // storyWeek is an index into this list, so 1 gives week the name "week1" while weekRaw keeps
    // the number 1.
    WeekData::weeksList = {"tutorial", "week1"};
    PlayState::storyWeek = 1;
    // Built only after the sources are in place, since the values are taken over when the host is
    // constructed.
    auto host = recorder();
    // crochet is the length of a beat in milliseconds and follows the conductor: 60 / 150 * 1000 =
    // 400. gfName is null because the song above sets nothing for it, and songLength and the strum
    // position read 0 because no song is playing and no strums have been placed.
    struct Case {
        const char* name;
        Dynamic value;
    } cases[] = {
        {"songName", "Bopeebo"}, {"bpm", 100},
        {"scrollSpeed", 1.5},    {"curBpm", 150},
        {"crochet", 400},        {"week", "week1"},
        {"weekRaw", 1},          {"boyfriendName", "bf"},
        {"dadName", "dad"},      {"gfName", Dynamic()},
        {"downscroll", true},    {"timeBarType", "Song Name"},
        {"songLength", 0},       {"screenWidth", 1280},
        {"screenHeight", 720},   {"defaultOpponentStrumY3", 0},
        {"luaDebugMode", false}, {"inChartEditor", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::test::globalValue(*host, c.name), c.value) << c.name;

    // The list has two entries, so 2 is the first index past its end. An index outside the list on
    // either side gives a null week instead of a read out of bounds.
    PlayState::storyWeek = 2; // past the list
    // A new host is needed for each changed source; the one built earlier took its values under
    // storyWeek 1.
    auto later = recorder();
    EXPECT_TRUE(talvi::test::globalValue(*later, "week").isNull());
    PlayState::storyWeek = -1;
    // The temporary host lives until the end of the full expression, so it is still there while
    // globalValue reads from it.
    EXPECT_TRUE(talvi::test::globalValue(*recorder(), "week").isNull());
}

TEST_F(ScriptGlobals, FunctionsRegisterInTheTablesOrder) {
    const auto& order = KovarLua::functionOrder();
    // The size has to be known before the fixed positions below are read; otherwise a shorter
    // table would make order[87] an access past the end.
    ASSERT_EQ(order.size(), 101u);
    EXPECT_EQ(order.front(), "addLuaScript");
    // Spot checks through the table: a row inserted or removed before one of these positions
    // shifts the name found there.
    EXPECT_EQ(order[9], "setObjectOrder");
    EXPECT_EQ(order[18], "mouseClicked");
    EXPECT_EQ(order[87], "debugPrint");
    EXPECT_EQ(order.back(), "musicFadeOut");
    // A set drops repeated names, so a size of 101 means that no function appears twice in the
    // table.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 101u);

    auto host = recorder();
    const auto& registered = host->lua->functionNames();
    // Every row that exists, in the table's order.
    std::vector<std::string> inOrder;
    // Keeps the table's order and leaves out names that the host did not register. That separates
    // the two possible failures: rows in the wrong order fail the first comparison below, a
    // missing row fails the second.
    for (const auto& name : order)
        if (std::find(registered.begin(), registered.end(), name) != registered.end())
            inOrder.push_back(name);
    // Only the front of the registered list is compared, so functions registered after the table's
    // rows are allowed. The range stays within bounds because each name in inOrder was found in
    // registered and the table has no duplicates.
    EXPECT_EQ(std::vector<std::string>(registered.begin(), registered.begin() + long(inOrder.size())),
              inOrder);
    EXPECT_EQ(inOrder, order); // every name of the table has its row
    // Adds the name to the failure message for a handful of functions. The checks above are not
    // fatal, so this loop still runs when one of them fails.
    for (const char* name :
         {"addLuaScript", "getProperty", "setProperty", "getPropertyFromGroup", "setPropertyFromGroup",
          "removeFromGroup", "getPropertyFromClass", "setPropertyFromClass", "getObjectOrder",
          "setObjectOrder", "debugPrint", "close", "changePresence"})
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
}
