/*
 * Follows a script host through its life: loading a file, answering callbacks, failing and
 * stopping. Loading runs the file's main chunk, then sets the globals, and then raises `onCreate`,
 * and several tests depend on that order. A host that loads or fails joins `screen->luaArray`,
 * while its outcome shows in `traces` and `alerts`. A host without a Lua state must still accept
 * calls, and the tests check this both for failed files and for stopped hosts. The remaining tests
 * reach the host and the script sprite class by name.
 */
#include "ScriptFixture.h"

#include "engine/dyn/Reflect.h"
#include "engine/script/LuaState.h"
#include "script/ModchartSprite.h"

using talvi::Dynamic;
using namespace scripttest;

using KovarLuaHost = ScriptTest;

TEST_F(KovarLuaHost, CallbackResultsReachTheGame) {
    auto host = script("results", R"(
        function stop(a, b) return Function_Stop end
        function half() return 1.5 end
        function nothing() end
        function gives(v) return v end
        function fails() error("broken") end
        function callable() return print end
        notAFunction = 3
    )");
    // The type is checked as well as the value: a whole number coming back from Lua has to arrive
    // as an integer, while 1.5 below stays a float.
    EXPECT_EQ(host->call("stop", {1, "x"}).type(), Dynamic::Type::Int);
    EXPECT_EQ(host->call("stop", {1, "x"}), Dynamic(KovarLua::Function_Stop));
    EXPECT_EQ(host->call("half", {}).type(), Dynamic::Type::Float);
    EXPECT_TRUE(host->call("nothing", {}).isNull());
    // A callback that doesn't exist gives `Function_Continue`, whereas one that returns nothing,
    // raises an error or isn't a function gives null. Code that reads the result has to cope with
    // both.
    EXPECT_EQ(host->call("missing", {}), Dynamic(KovarLua::Function_Continue));
    EXPECT_TRUE(host->call("fails", {}).isNull());
    EXPECT_TRUE(host->call("notAFunction", {}).isNull());
    // A returned function has no value on the game's side, so the result becomes
    // `Function_Continue`.
    EXPECT_EQ(host->call("callable", {}), Dynamic(KovarLua::Function_Continue));
    // The list goes into Lua as an argument and comes back as a return value, keeping its order.
    EXPECT_EQ(host->call("gives", {Dynamic::array({10, 20})}).toString(), "[10,20]");
    EXPECT_FALSE(traced("broken")); // a failed callback is not reported
    EXPECT_TRUE(alerts->alerts.empty());
}

TEST_F(KovarLuaHost, LoadingTracesThePathAndRaisesOnCreate) {
    auto host = script("fine", "created = false function onCreate() created = true end");
    EXPECT_TRUE(traced("Lua file loaded succesfully:mods/scripts/fine.lua"));
    EXPECT_EQ(host->scriptName, "mods/scripts/fine.lua");
    // The main chunk sets `created` to false, so true proves that `onCreate` ran during loading,
    // after the chunk.
    EXPECT_TRUE(host->getBool("created"));
    EXPECT_TRUE(host->accessedProps.isObject());
    EXPECT_TRUE(alerts->alerts.empty());
}

TEST_F(KovarLuaHost, FilesThatFailToLoadLeaveAnInertHost) {
    struct Case {
        const char* name;
        const char* code; // null: no file at all
        const char* message;
    } cases[] = {
        {"missing", nullptr, "cannot open"},
        {"syntax", "function (", "'<name>' expected"},
        {"raises", "error('top level')", "top level"},
        {"table", "error({})", "(error object is a table value)"},
        {"gamecall", "getProperty('boyfriend.x')", "attempt to call global 'getProperty'"},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each case, so the count of one alert and the absence of a
        // success trace refer to this file alone.
        alerts->alerts.clear();
        traces.clear();
        std::string path = std::string("mods/scripts/") + c.name + ".lua";
        // When there is no code, nothing is written, and the load fails at opening the file.
        if (c.code) write(path, c.code);
        auto host = load(path);
        ASSERT_EQ(alerts->alerts.size(), 1u) << c.name;
        EXPECT_EQ(alerts->alerts[0].title, "Error on .LUA script!");
        EXPECT_NE(alerts->alerts[0].message.find(c.message), std::string::npos)
            << c.name << ": " << alerts->alerts[0].message;
        // The same failure goes to two places: the alert carries title and message apart, and the
        // trace joins them with a blank.
        EXPECT_TRUE(traced("Error on .LUA script! " + alerts->alerts[0].message)) << c.name;
        EXPECT_FALSE(traced("succesfully")) << c.name;
        // After a failed load there is no Lua state and no script name. The calls below show that
        // the host can still be used: `call` answers `Function_Continue`, `set` does nothing,
        // `getBool` gives false and `stop` returns quietly.
        EXPECT_FALSE(host->lua);
        EXPECT_EQ(host->scriptName, "");
        EXPECT_EQ(host->call("onUpdate", {0.1}), Dynamic(KovarLua::Function_Continue));
        host->set("x", 1);
        EXPECT_FALSE(host->getBool("x"));
        host->stop();
    }
    EXPECT_EQ(screen->luaArray.size(), std::size(cases)); // inert hosts stay in the list
}

TEST_F(KovarLuaHost, OnLoadedReachesOnlyEarlierHosts) {
    auto first = recorder();
    auto second = recorder();
    write("mods/broken.lua", "this is not lua");
    load("mods/broken.lua");
    // Counts how often a host heard `onLoaded`; a true comparison adds 1.
    auto count = [](KovarLua& h) {
        int n = 0;
        for (const auto& e : talvi::test::recordedEvents(h))
            n += e == "onLoaded";
        return n;
    };
    // The first heard of the second host and of nothing else. If the broken file had also been
    // announced, this would be 2 and the second host's count 1.
    EXPECT_EQ(count(*first), 1);
    EXPECT_EQ(count(*second), 0);
    EXPECT_EQ(talvi::test::recordedEvents(*second), std::vector<std::string>{"onCreate"});
    // The first heard of the second before the second's own onCreate.
    EXPECT_EQ(talvi::test::recordedEvents(*first), (std::vector<std::string>{"onCreate", "onLoaded"}));
}

TEST_F(KovarLuaHost, GlobalsAreSetAfterTheMainChunk) {
    auto host = script("toplevel", R"(
        luaDebugMode = true
        screenWidth = 5
        sawTopLevel = Function_Stop
        function onCreate() debugSeen = luaDebugMode widthSeen = screenWidth end
    )");
    // The script's own `luaDebugMode = true` is overwritten, because the host sets its globals
    // after the main chunk. The same happens to `screenWidth`, which goes from 5 to 1280 before
    // `onCreate` reads it.
    EXPECT_FALSE(host->getBool("debugSeen"));
    EXPECT_EQ(host->lua->getGlobal("widthSeen"), Dynamic(1280));
    // `Function_Stop` didn't exist yet while the main chunk ran, so the copy taken there is nil.
    // Scripts can use such names inside callbacks, but not at the top level.
    EXPECT_TRUE(host->lua->getGlobal("sawTopLevel").isNull());
    EXPECT_EQ(host->lua->getGlobal("Function_Stop"), Dynamic(1));
    EXPECT_TRUE(host->getBool("luaDeprecatedWarnings"));
}

TEST_F(KovarLuaHost, GetBoolReadsTheTextFormTrue) {
    auto host = script("bools", "a = true b = 'true' c = 1 d = 'TRUE'");
    // The value is turned into text and compared with `true` exactly. The number 1 becomes `1` and
    // fails, as does `TRUE` in capitals, and a missing global counts as false.
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}, {"d", false}, {"none", false}};
    for (const auto& c : cases)
        EXPECT_EQ(host->getBool(c.name), c.expected) << c.name;
}

TEST_F(KovarLuaHost, StopLeavesTheListOnceAndTwiceIsHarmless) {
    auto a = recorder();
    auto b = recorder();
    // Stopping drops the Lua state and takes the host out of the screen's list. The shared pointer
    // held here keeps the object itself alive for the second stop.
    b->stop();
    EXPECT_FALSE(b->lua);
    ASSERT_EQ(screen->luaArray.size(), 1u);
    EXPECT_EQ(screen->luaArray[0], a);
    b->stop();
    EXPECT_EQ(screen->luaArray.size(), 1u);
    EXPECT_EQ(b->call("onUpdate", {}), Dynamic(KovarLua::Function_Continue));

    // With this flag set, `stop` still closes the state but leaves the list alone, so its length
    // and indices don't change.
    screen->preventLuaRemove = true;
    a->stop();
    EXPECT_EQ(screen->luaArray.size(), 1u);
    EXPECT_FALSE(a->lua);
}

TEST_F(KovarLuaHost, ByNameSurface) {
    auto host = recorder();
    Dynamic h(host);
    EXPECT_EQ(h.toString(), "KovarLua");
    EXPECT_EQ(talvi::getField(h, "scriptName"), Dynamic("mods/recorder.lua"));
    EXPECT_EQ(talvi::getField(h, "gonnaClose"), Dynamic(false));
    EXPECT_FALSE(talvi::getField(h, "lua").isNull());
    EXPECT_EQ(talvi::getClassPath("KovarLua", "Function_Stop"), Dynamic(1));
    EXPECT_EQ(talvi::getClassPath("KovarLua", "Function_Continue"), Dynamic(0));
    EXPECT_EQ(talvi::callMethod(h, "getBool", std::vector<Dynamic>{"luaDeprecatedWarnings"}), Dynamic(true));

    // A host built after a script changed the static copies the changed value.
    talvi::setClassPath("KovarLua", "Function_Stop", 7);
    // Each host copies the static when it is built. The new host sees 7, and `host`, built
    // earlier, keeps its 1.
    auto later = recorder();
    EXPECT_EQ(talvi::test::globalValue(*later, "Function_Stop"), Dynamic(7));
    EXPECT_EQ(talvi::test::globalValue(*host, "Function_Stop"), Dynamic(1));
    // The static outlives this test, so it has to be put back or later hosts in the same process
    // would start with 7.
    talvi::setClassPath("KovarLua", "Function_Stop", 1);
}

// The helper rows by name read a missing or nil text as "null", as the function rows do.
TEST_F(KovarLuaHost, HelperRowsByNameReadNilTextAsNull) {
    Dynamic h(recorder());
    auto call = [&](const char* name, std::vector<Dynamic> args) { return talvi::callMethod(h, name, args); };
    // The record has a field that is really called `null`, so a nil or missing name can be told
    // apart from a failed lookup: it reads 4.
    Dynamic record = Dynamic::object({{"null", 4}, {"a", 1}});
    EXPECT_EQ(call("getGroupStuff", {record, "a"}), Dynamic(1));
    EXPECT_EQ(call("getGroupStuff", {record, nullptr}), Dynamic(4));
    EXPECT_EQ(call("getGroupStuff", {record}), Dynamic(4));
    EXPECT_EQ(call("setGroupStuff", {record, nullptr, 9}), Dynamic());
    // The write is visible through `record`, so the helper changed the caller's object and not a
    // copy of it.
    EXPECT_EQ(record.get("null"), Dynamic(9));
    EXPECT_EQ(call("cameraFromString", {nullptr}), call("cameraFromString", {"null"}));
    EXPECT_EQ(call("getInstance", {}), Dynamic(KovarLua::getInstance()));
}

TEST_F(KovarLuaHost, ScriptSpritesAreBuiltByName) {
    const std::vector<Dynamic> args{4, 5};
    // Building by name returns a base type, and the cast confirms which class was really made.
    auto made = std::dynamic_pointer_cast<ModchartSprite>(talvi::construct("ModchartSprite", args));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->x, 4);
    EXPECT_EQ(made->y, 5);
    EXPECT_FALSE(made->wasAdded);
    // The write by name must reach the C++ member itself, as the next line reads it directly.
    talvi::setField(Dynamic(made), "wasAdded", true);
    EXPECT_TRUE(made->wasAdded);
    EXPECT_TRUE(std::dynamic_pointer_cast<ModchartSprite>(talvi::construct("ModchartSprite")));
}

TEST_F(KovarLuaHost, StoppingDuringItsOwnCallWaitsForTheCallsEnd) {
    auto host = script("self", "function onUpdate() stopMe() finished = true return Function_Stop end");
    // Registered after loading, which is early enough because Lua looks the name up when
    // `onUpdate` runs. It stops the host while that host's own callback is still on the stack.
    host->lua->registerFunction("stopMe", [&](std::span<const Dynamic>) {
        host->stop();
        return Dynamic();
    });
    // A weak pointer watches the state without keeping it open. Once it has expired, no other
    // owner is left, which a null `host->lua` alone wouldn't prove.
    std::weak_ptr<talvi::LuaState> state = host->lua;
    // The stop waits for the running call, so `return Function_Stop` is still reached and its 1
    // comes back. Closing at once would pull the state away from under the callback.
    EXPECT_EQ(host->call("onUpdate", {}), Dynamic(1)); // the rest of the callback ran
    EXPECT_FALSE(host->lua);
    EXPECT_TRUE(state.expired()); // closed once the call was over
    EXPECT_TRUE(screen->luaArray.empty());
}
