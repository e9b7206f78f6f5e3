/*
 * Exercises how Lua script hosts report messages, stop themselves and load further scripts, with
 * the screen's debug group and script array showing the results. script() builds a host whose
 * onCreate has run by the time it returns, and callOnLuas then delivers callbacks to the hosts in
 * luaArray. Stopping is timed by FlxTimer, so a test moves time on by updating the global timer
 * manager itself.
 */
#include "ScriptFixture.h"

#include "engine/script/LuaState.h"
#include "engine/tween/FlxTimer.h"

using talvi::Dynamic;
using namespace scripttest;

using ScriptControl = ScriptTest;

namespace {
// Skips null slots and members that no longer exist, and keeps the group's order, so a cleared
// group gives an empty list.
std::vector<std::string> lines(PlayState& screen) {
    std::vector<std::string> out;
    for (const auto& l : screen.luaDebugGroup->members)
        if (l && l->exists) out.push_back(l->text());
    return out;
}
} // namespace

TEST_F(ScriptControl, DebugPrintJoinsTextFormsAndAlwaysShows) {
    // A nil argument adds no text, so nil, "x", nil, nil, 7 becomes x7, and a call without
    // arguments still shows an empty line. The script leaves luaDebugMode alone: debugPrint does
    // not depend on it.
    auto host = script("print", R"(
        function onCreate()
            debugPrint("a", 3, true, 1.5)
            debugPrint()
            debugPrint(nil, "x", nil, nil, 7)
        end
    )");
    EXPECT_EQ(lines(*screen), (std::vector<std::string>{"a3true1.5", "", "x7"})); // oldest first
    EXPECT_TRUE(traced("a3true1.5"));
}

TEST_F(ScriptControl, MessagesFollowTheCallingScriptsSwitches) {
    auto quiet = script("quiet", "");
    auto loud = script("loud", "function onCreate() luaDebugMode = true end");
    // An ordinary message needs luaDebugMode, which loud turns on in onCreate. A deprecation
    // message needs luaDeprecatedWarnings as well, so loud with that switch off shows nothing, and
    // neither does quiet with it on.
    struct Case {
        KovarLua* host;
        bool deprecationsOn;
        bool deprecation;
        bool shown;
    } cases[] = {
        {quiet.get(), true, false, false}, {loud.get(), true, false, true},  {loud.get(), false, true, false},
        {loud.get(), true, true, true},    {quiet.get(), true, true, false},
    };
    for (const auto& c : cases) {
        c.host->set("luaDeprecatedWarnings", c.deprecationsOn);
        size_t before = lines(*screen).size();
        c.host->luaTrace("message", false, c.deprecation);
        EXPECT_EQ(lines(*screen).size(), before + (c.shown ? 1 : 0))
            << c.host->scriptName << " deprecation " << c.deprecation;
    }
    loud->stop();
    loud->luaTrace("after stop");
    EXPECT_FALSE(traced("after stop"));
}

TEST_F(ScriptControl, CloseStopsTheScriptATenthOfASecondLater) {
    auto host = script("closer", R"(
        seen = 0
        function onCreate() luaDebugMode = true end
        function onUpdate()
            seen = seen + 1
            if seen == 1 then close(true) close(true) afterClose = true end
        end
    )");
    // The first update makes seen 1 and calls close twice. One message appears, and afterClose is
    // set because close only schedules the stop and lets the function run on.
    screen->callOnLuas("onUpdate", {0.05});
    EXPECT_TRUE(host->gonnaClose);
    EXPECT_TRUE(host->getBool("afterClose"));
    EXPECT_EQ(lines(*screen),
              std::vector<std::string>{"Stopping lua script in 100ms: mods/scripts/closer.lua"});
    FlxTimer::globalManager.update(0.05);
    screen->callOnLuas("onUpdate", {0.05}); // still running within the 0.1 s
    EXPECT_EQ(host->lua->getGlobal("seen"), Dynamic(2));
    // 0.05 + 0.06 gives 0.11 s, past the 0.1 s delay, so the host has dropped its Lua state and
    // left luaArray.
    FlxTimer::globalManager.update(0.06);
    EXPECT_FALSE(host->lua);
    EXPECT_TRUE(screen->luaArray.empty());

    // Without the message and with debug mode off, it stops all the same, silently.
    auto silent = script("silent", "function onUpdate() close(true) end");
    screen->luaDebugGroup->clear();
    screen->callOnLuas("onUpdate");
    FlxTimer::globalManager.update(0.11);
    EXPECT_FALSE(silent->lua);
    EXPECT_TRUE(lines(*screen).empty());
}

TEST_F(ScriptControl, AddLuaScriptPrefersTheModFolderAndAllowsDuplicates) {
    write("assets/scripts/extra.lua", "function onCreate() where = 'assets' end");
    write("mods/Big/scripts/extra.lua", "function onCreate() where = 'mod' end");
    write("assets/scripts/other.lua", "function onCreate() where = 'assets' end");
    Paths::currentModDirectory = "Big";
    auto host = script("adder", R"(
        function onCreate()
            luaDebugMode = true
            addLuaScript("scripts/extra")
            addLuaScript("scripts/extra")
            addLuaScript("scripts/other")
            addLuaScript("scripts/none")
            addLuaScript("../../outside")
        end
    )");
    // Two copies of extra, one other and the adder make four; the two paths that match no script
    // give a message each instead of a host. This check is fatal because the lines below index the
    // array.
    ASSERT_EQ(screen->luaArray.size(), 4u);
    EXPECT_EQ(screen->luaArray[0]->scriptName, "mods/Big/scripts/extra.lua");
    EXPECT_EQ(screen->luaArray[1]->scriptName, "mods/Big/scripts/extra.lua");
    EXPECT_EQ(screen->luaArray[2]->scriptName, "assets/scripts/other.lua");
    EXPECT_EQ(screen->luaArray[3], host); // the adder joins after its own construction
    EXPECT_EQ(screen->luaArray[0]->lua->getGlobal("where"), Dynamic("mod"));
    EXPECT_EQ(lines(*screen), (std::vector<std::string>{"Script doesn't exist!", "Script doesn't exist!"}));
}

TEST_F(ScriptControl, AScriptAddingItselfEndsAtTheNestingLimit) {
    auto host = script("again", "function onCreate() addLuaScript('scripts/again') end");
    EXPECT_TRUE(traced("nested deeper than 16"));
    // More than 2 hosts shows that the nesting did happen, fewer than 20 that the limit ended it.
    // The depth has to return to 0, or later scripts would start with part of the limit used up.
    EXPECT_GT(screen->luaArray.size(), 2u);
    EXPECT_LT(screen->luaArray.size(), 20u);
    EXPECT_EQ(talvi::LuaNesting::depth(), 0);
    // Play goes on: every host still answers.
    EXPECT_EQ(screen->callOnLuas("onUpdate"), Dynamic(0));
}
