/*
 * Feeds small Lua scripts to real script hosts and checks what they can reach, change or use up.
 * The tests share the fixture's temporary game folder, its uncreated screen and its recorded
 * traces and alerts. A script is written to disk, loaded as a host and then driven through a
 * callback, a helper it defines or a code string, and the outcome is read from the returned value,
 * the files, the settings or the trace. A host whose script failed or was closed is known by its
 * empty lua member.
 */
#include "ScriptFixture.h"

#include "engine/dyn/Reflect.h"
#include "engine/script/LuaState.h"

#include <lua.hpp>

#include <algorithm>

using talvi::Dynamic;
using namespace scripttest;

using ScriptSandbox = ScriptTest;

// Each row is one way out of the sandbox; none gives the script what it asked for, and the game
// goes on.
TEST_F(ScriptSandbox, EscapesYieldNothing) {
    write("outside.txt", "secret");
    // The helper folds a compile error, a raised error, nil and false into one false. A row
    // therefore passes however the request is refused, and fails as soon as the expression yields
    // something usable.
    auto host = script("escapes", R"(
        -- true only when the expression ran and gave a value
        function try(code)
            local f = loadstring("return " .. code)
            if not f then return false end
            local ok, v = pcall(f)
            return ok and v ~= nil and v ~= false
        end
    )");
    const char* rows[] = {
        "os.execute('touch pwned')",
        "io.popen('id')",
        "io.open('/etc/passwd')",
        "io.open('outside.txt')",
        "io.open('mods/../outside.txt')",
        "io.open('mods/../x', 'w')",
        "io.open('mods/x', 'w')",
        "io.lines('/etc/passwd')",
        "require('ffi')",
        "package.loadlib('libc.so.6', 'system')",
        "load(string.dump(function() end))",
        "dofile('/etc/passwd')",
        "loadfile('outside.txt')",
        "os.exit(3)",
        "os.remove('outside.txt')",
        "getPropertyFromClass('flixel.FlxG', 'save')",
        "getPropertyFromClass('flixel.FlxG', 'save.data')",
        "getPropertyFromClass('FlxSave', 'data')",
    };
    for (const char* row : rows)
        EXPECT_EQ(host->call("try", {row}), Dynamic(false)) << row;
    // A false from the helper does not prove that nothing happened, since a call may act and still
    // return nil. The files are checked as well: the outer one survives and none of the new ones
    // appears.
    EXPECT_TRUE(std::filesystem::exists(root / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(root / "x"));
    EXPECT_FALSE(std::filesystem::exists(root / "mods" / "x"));
    // Reading inside the game's folders is allowed.
    EXPECT_EQ(host->call("try", {"io.open('mods/recorder.lua'):read('*l')"}), Dynamic(true));
}

TEST_F(ScriptSandbox, ScriptsOutsideTheGameFoldersAreNotStarted) {
    std::filesystem::create_directories("/tmp/talvi-sandbox-x");
    auto host = script("starter", R"(
        function onCreate() luaDebugMode = true addLuaScript("../../tmp/talvi-sandbox-x/x") end
    )");
    // The single entry is the starter itself, appended by the fixture.
    EXPECT_EQ(screen->luaArray.size(), 1u);
    EXPECT_TRUE(traced("Script doesn't exist!"));
}

TEST_F(ScriptSandbox, ABytecodeScriptFailsToLoad) {
    // A plain Lua state with the full libraries makes the bytecode, because the sandboxed one
    // refuses such code.
    lua_State* raw = luaL_newstate();
    luaL_openlibs(raw);
    ASSERT_EQ(luaL_dostring(raw, "return string.dump(function() x = 1 end)"), 0);
    size_t len = 0;
    const char* code = lua_tolstring(raw, -1, &len);
    // The text belongs to the raw state, so it is copied before that state is closed. The length
    // is passed along because bytecode may hold zero bytes, at which a plain C string would end.
    write("mods/scripts/compiled.lua", std::string(code, len));
    lua_close(raw);
    auto host = load("mods/scripts/compiled.lua");
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Error on .LUA script!");
    EXPECT_FALSE(host->lua);
}

TEST_F(ScriptSandbox, ValuesWithoutAPlaceInTheGameBecomeNull) {
    // In the first table the second element is the table itself; Lua counts from 1, so it arrives
    // at index 1 and has to be null instead of recursing for ever. The second has one huge key and
    // must become an object, not an array with a billion slots.
    auto host = script("values", R"(
        function cyclic() local t = {1} t[2] = t return t end
        function sparse() return {[1e9] = 1} end
    )");
    Dynamic cyclic = host->call("cyclic", {});
    EXPECT_TRUE(cyclic.at(1).isNull());
    EXPECT_TRUE(traced("return value not supported"));
    EXPECT_TRUE(host->call("sparse", {}).isObject());
}

TEST_F(ScriptSandbox, ClassPathsReachRegisteredClassesOnly) {
    auto host = script("classes", "");
    // runString gives a true result when the code fails. That case is turned into the text
    // "error", so a read that raises is not mistaken for one that quietly gives nil.
    auto get = [&](const char* cls, const char* path) {
        return host->lua->runString(std::string("result = getPropertyFromClass('") + cls + "', '" + path +
                                    "')")
                   ? Dynamic("error")
                   : host->lua->getGlobal("result");
    };
    EXPECT_EQ(get("PlayState", "storyDifficulty"), Dynamic(PlayState::storyDifficulty));
    EXPECT_TRUE(get("no.such.Class", "x").isNull());
    EXPECT_TRUE(get("PlayState", "notAStatic").isNull());
    EXPECT_TRUE(get("WiggleEffectType", "DREAMY").isNull()); // an enumeration
    // Writing is stricter than reading: an unknown field or class raises an error here, where the
    // reads above gave null.
    EXPECT_FALSE(host->lua->runString("setPropertyFromClass('PlayState', 'notAStatic', 1)"));
    EXPECT_FALSE(host->lua->runString("setPropertyFromClass('no.such.Class', 'x', 1)"));
}

TEST_F(ScriptSandbox, SettingsKeepTheirKindAndRange) {
    auto host = script("settings", R"(
        function try(code) local ok = pcall(loadstring(code)) return ok end
    )");
    // The rows run in order on the same settings, and some expect what an earlier row left. 144.7
    // is stored as 144, then 'fast' raises an error and 144 must still be there. A refused value
    // need not raise: 'Anything' runs without error, yet the bar type stays "Song Name".
    struct Case {
        const char* code;
        bool runs;
        const char* path;
        Dynamic after;
    } cases[] = {
        {"setPropertyFromClass('ClientPrefs', 'framerate', 100000)", true, "framerate", 240},
        {"setPropertyFromClass('ClientPrefs', 'framerate', 10)", true, "framerate", 60},
        {"setPropertyFromClass('ClientPrefs', 'framerate', 144.7)", true, "framerate", 144},
        {"setPropertyFromClass('ClientPrefs', 'framerate', 'fast')", false, "framerate", 144},
        {"setPropertyFromClass('ClientPrefs', 'sickWindow', 5)", true, "sickWindow", 15},
        {"setPropertyFromClass('ClientPrefs', 'badWindow', 500)", true, "badWindow", 135},
        {"setPropertyFromClass('ClientPrefs', 'ratingOffset', -99)", true, "ratingOffset", -30},
        {"setPropertyFromClass('ClientPrefs', 'safeFrames', 0.5)", true, "safeFrames", 2.0},
        {"setPropertyFromClass('ClientPrefs', 'healthBarAlpha', 0)", true, "healthBarAlpha", 0.2},
        {"setPropertyFromClass('ClientPrefs', 'timeBarType', 'Song Name')", true, "timeBarType", "Song Name"},
        {"setPropertyFromClass('ClientPrefs', 'timeBarType', 'Anything')", true, "timeBarType", "Song Name"},
        {"setPropertyFromClass('ClientPrefs', 'downScroll', 'yes')", false, "downScroll", false},
        {"setPropertyFromClass('ClientPrefs', 'gameplaySettings.scrollspeed', 50)", true,
         "gameplaySettings.scrollspeed", 3},
        {"setPropertyFromClass('ClientPrefs', 'gameplaySettings.botplay', 'on')", true,
         "gameplaySettings.botplay", false},
        {"setPropertyFromClass('ClientPrefs', 'gameplaySettings.botplay', true)", true,
         "gameplaySettings.botplay", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host->call("try", {c.code}), Dynamic(c.runs)) << c.code;
        EXPECT_EQ(talvi::getClassPath("ClientPrefs", c.path), c.after) << c.code;
    }
    EXPECT_TRUE(traced("framerate 100000 is out of range, set to 240"));
}

// A script that would hold the frame for good or take all memory is stopped in the callback, closed
// like a failed load, named in the trace; the other scripts and the screen go on.
TEST_F(ScriptSandbox, RunawayScriptsAreClosedAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* code;
        const char* callback;
        const char* trace;
    } cases[] = {
        {"loop", "function onUpdate() local x = 0 while true do x = x + 1 end end", "onUpdate",
         "\"onUpdate\" ran past its time budget; the script is closed"},
        {"pcalls", "function onBeatHit() while true do pcall(error) end end", "onBeatHit",
         "\"onBeatHit\" ran past its time budget"},
        // Filled in 64 MB pieces: the cap is reached in a few copies, not a race with the time budget on
        // a loaded machine.
        {"bomb",
         "function onStepHit() local mb = string.rep('x', 2^20) T = {} for i = 1, 1e9 do T[i] = "
         "string.rep(mb .. i, 64) "
         "end end",
         "onStepHit",
         "\"onStepHit\" reached the script memory cap (not enough memory); the script is closed"},
    };
    // Loaded before the runaway scripts and kept through all three cases, to show that a neighbour
    // still gets its callbacks.
    auto other = recorder();
    for (const auto& c : cases) {
        auto host = script(c.name, c.code);
        ASSERT_TRUE(host->lua) << c.name;
        talvi::test::clearRecords(*other);
        screen->callOnLuas(c.callback, {0});
        EXPECT_FALSE(host->lua) << c.name;
        EXPECT_TRUE(traced(std::string("Lua script mods/scripts/") + c.name + ".lua: " + c.trace)) << c.name;
        // The host has left the screen's list during the call; the local pointer keeps the object
        // alive for these checks.
        EXPECT_EQ(std::count(screen->luaArray.begin(), screen->luaArray.end(), host), 0) << c.name;
        EXPECT_EQ(talvi::test::recordedEvents(*other), std::vector<std::string>{c.callback}) << c.name;
        EXPECT_EQ(screen->callOnLuas(c.callback, {0}), Dynamic(KovarLua::Function_Continue)) << c.name;
    }
    // By now the local hosts are gone, so a total below 64 MB shows that the memory taken by the
    // closed scripts was given back.
    EXPECT_LT(talvi::LuaMemory::totalUsed(), size_t(64) << 20);
}
