/*
 * Checks the script state from the outside: how values cross in both directions, how calls and
 * registered functions report trouble, and which files and library functions a script can reach.
 * Each test gets a fresh folder tree and a state created over two of its folders, and TearDown
 * takes both away. Most checks go through eval(), which redefines the script global f and calls
 * it, so a test with its own f() must not call eval() in between. Tests that expect a trace keep a
 * Traces object in scope, which holds the sink until it is destroyed.
 */
#include "engine/script/LuaState.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using talvi::Dynamic;
using talvi::LuaState;
namespace fs = std::filesystem;

namespace {

// The sink captures this, so the object must stay where it was built, and nested ones must end in
// reverse order to bring back the right sink.
struct Traces {
    std::vector<std::string> lines;
    talvi::TraceSink previous;
    Traces() {
        previous = talvi::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~Traces() { talvi::setTraceSink(previous); }
    bool any(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A game folder with assets/ and mods/ and a file outside them.
struct Sandboxed : ::testing::Test {
    fs::path root;
    std::shared_ptr<LuaState> lua;
    void SetUp() override {
        root = fs::temp_directory_path() / ("talvi_lua_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "data");
        fs::create_directories(root / "mods" / "lib");
        write("assets/data/hello.txt", "hello\nworld\n");
        write("mods/lib/helper.lua", "return { twice = function(x) return 2 * x end }");
        write("outside.txt", "secret");
        write("outside.lua", "return 1");
        // Only assets and mods are handed over. outside.txt and outside.lua exist next to them, so
        // a script that cannot open them is stopped by these roots and not by a missing file.
        lua = LuaState::create({{(root / "assets").string(), (root / "mods").string()}});
    }
    void TearDown() override {
        lua.reset();
        fs::remove_all(root);
    }
    // Needs the folder to exist, as ofstream creates none, and reports no failure. Binary mode
    // keeps the bytes as given, which the bytecode test relies on.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    std::string in(const std::string& name) const { return (root / name).string(); }
    // Runs `code` defining f() and returns f()'s result.
    Dynamic eval(const std::string& expr) {
        auto err = lua->runString("function f() return " + expr + " end");
        EXPECT_FALSE(err) << *err;
        return lua->call("f", {}).value;
    }
};

} // namespace

TEST_F(Sandboxed, ScriptValuesBecomeGameValues) {
    struct Case {
        const char* lua;
        Dynamic::Type type;
        const char* text;
    } cases[] = {
        {"-1", Dynamic::Type::Int, "-1"},
        {"0", Dynamic::Type::Int, "0"},
        {"255", Dynamic::Type::Int, "255"},
        {"3.0", Dynamic::Type::Int, "3"},
        {"-2", Dynamic::Type::Float, "-2"},
        {"256", Dynamic::Type::Float, "256"},
        {"0.5", Dynamic::Type::Float, "0.5"},
        {"{10, 20, 30}", Dynamic::Type::Array, "[10,20,30]"},
        {"{[2] = 'b'}", Dynamic::Type::Array, "[null,b]"},
        {"{}", Dynamic::Type::Array, "[]"},
        {"{[1e9] = 1}", Dynamic::Type::Object, ""},
        {"{x = 1}", Dynamic::Type::Object, ""},
        {"{1, 2, x = 3}", Dynamic::Type::Object, ""},
        {"'text'", Dynamic::Type::String, "text"},
        {"true", Dynamic::Type::Bool, "true"},
        {"nil", Dynamic::Type::Null, "null"},
    };
    for (const auto& c : cases) {
        Dynamic v = eval(c.lua);
        EXPECT_EQ(v.type(), c.type) << c.lua;
        if (*c.text) {
            EXPECT_EQ(v.toString(), c.text) << c.lua;
        }
    }
    Dynamic mixed = eval("{1, 2, x = 3}");
    EXPECT_EQ(mixed.get("1"), Dynamic(1));
    EXPECT_EQ(mixed.get("2"), Dynamic(2));
    EXPECT_EQ(mixed.get("x"), Dynamic(3));
    EXPECT_EQ(eval("{[1e9] = 1}").get("1000000000"), Dynamic(1));
}

TEST_F(Sandboxed, ValuesWithoutGameFormBecomeNullWithTheTrace) {
    Traces traces;
    Dynamic list = eval("{1, print, 3}");
    ASSERT_TRUE(list.isArray());
    EXPECT_TRUE(list.at(1).isNull());
    EXPECT_TRUE(traces.any("return value not supported\n"));

    traces.lines.clear();
    // The table holds itself at script index 2, which is at(1) here. The inner reference becomes
    // null, which ends the descent.
    Dynamic cyclic = eval("(function() local t = {1}; t[2] = t; return t end)()");
    EXPECT_TRUE(cyclic.at(1).isNull());
    EXPECT_TRUE(traces.any("return value not supported"));

    // A function result is no value at all for the game.
    EXPECT_EQ(lua->runString("function g() return print end"), std::nullopt);
    // At the top level the same value gives a status of its own instead of the null it becomes
    // inside a table.
    EXPECT_EQ(lua->call("g", {}).status, LuaState::CallStatus::Unsupported);
}

TEST_F(Sandboxed, GameValuesBecomeScriptValues) {
    ASSERT_FALSE(lua->runString("function kinds(...) local out = {} for i = 1, select('#', ...) do "
                                "out[i] = type((select(i, ...))) end return table.concat(out, ',') end"));
    Dynamic record = Dynamic::object({{"x", 1}});
    Dynamic cyclic = Dynamic::array({1});
    cyclic.push(cyclic);
    Traces traces;
    Dynamic args[] = {Dynamic(),    Dynamic(3),    Dynamic(1.5),
                      Dynamic("s"), Dynamic(true), Dynamic::array({1, 2}),
                      record,       cyclic};
    EXPECT_EQ(lua->call("kinds", args).value.toString(),
              "nil,number,number,string,boolean,table,table,table");
    EXPECT_TRUE(traces.any("not supported"));
    lua->setGlobal("fn", Dynamic::function([](std::span<const Dynamic>) { return Dynamic(); }));
    EXPECT_TRUE(lua->getGlobal("fn").isNull());
    lua->setGlobal("list", Dynamic::array({10, Dynamic::object({{"y", "z"}})}));
    EXPECT_EQ(eval("list[2].y"), Dynamic("z"));
}

// An undefined name gives Missing, while a name that holds something not callable, here 3, gives
// Failed like an error raised inside the function.
TEST_F(Sandboxed, CallsReportMissingFailedAndLeaveTheStack) {
    ASSERT_FALSE(lua->runString("notAFunction = 3 function boom() error('bad') end"));
    EXPECT_EQ(lua->call("nothing", {}).status, LuaState::CallStatus::Missing);
    EXPECT_EQ(lua->call("notAFunction", {}).status, LuaState::CallStatus::Failed);
    auto failed = lua->call("boom", {});
    EXPECT_EQ(failed.status, LuaState::CallStatus::Failed);
    EXPECT_NE(failed.error.find("bad"), std::string::npos);
    // The height is compared after a thousand rounds of a failing call, a missing one, a set and a
    // get. A path that left one slot behind would raise it by a thousand.
    int before = lua_gettop(lua->raw());
    for (int i = 0; i < 1000; ++i) {
        lua->call("boom", {});
        lua->call("nothing", {});
        lua->setGlobal("x", i);
        lua->getGlobal("x");
    }
    EXPECT_EQ(lua_gettop(lua->raw()), before);
}

TEST_F(Sandboxed, LoadFailuresGiveTheEngineMessage) {
    EXPECT_NE(lua->runFile(in("missing.lua")).value_or("").find("cannot open"), std::string::npos);
    write("syntax.lua", "function (");
    EXPECT_TRUE(lua->runFile(in("syntax.lua")));
    EXPECT_EQ(lua->runString("error({})").value_or(""), "(error object is a table value)");
    EXPECT_FALSE(lua->runString("local x = 1"));
}

TEST_F(Sandboxed, FunctionsRunWithAtMostFiveArguments) {
    std::vector<Dynamic> seen;
    lua->registerFunction("collect", [&](std::span<const Dynamic> args) {
        seen.assign(args.begin(), args.end());
        return Dynamic(int(args.size()));
    });
    EXPECT_EQ(eval("collect(1, 'a', {2}, nil, true)"), Dynamic(5));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[3].isNull());
    EXPECT_EQ(seen[2].toString(), "[2]");
    // Cleared so that an empty list proves the sixth argument was refused before the function ran.
    seen.clear();
    ASSERT_FALSE(lua->runString("ok, msg = pcall(collect, 1, 2, 3, 4, 5, 6)"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(lua->getGlobal("ok"), Dynamic(false));
    EXPECT_NE(lua->getGlobal("msg").toString().find("> 5 arguments is not supported"), std::string::npos);
    // Exactly one value comes back, also for a function that gives nothing.
    lua->registerFunction("nothing", [](std::span<const Dynamic>) { return Dynamic(); });
    // select('#', ...) tells one nil from no value, which a plain comparison could not.
    EXPECT_EQ(eval("select('#', nothing())"), Dynamic(1));
}

TEST_F(Sandboxed, GameErrorsBecomeScriptErrorsAtTheCall) {
    lua->registerFunction(
        "fail", [](std::span<const Dynamic>) -> Dynamic { throw talvi::ReflectError("no field nope"); });
    ASSERT_FALSE(lua->runString("function caught() local ok, e = pcall(fail) return e end "
                                "function uncaught() fail() reached = true end"));
    EXPECT_NE(lua->call("caught", {}).value.toString().find("no field nope"), std::string::npos);
    EXPECT_EQ(lua->call("uncaught", {}).status, LuaState::CallStatus::Failed);
    EXPECT_TRUE(lua->getGlobal("reached").isNull());
}

TEST_F(Sandboxed, EachStateHasItsOwnFunctionTable) {
    auto other = LuaState::create();
    lua->registerFunction("who", [](std::span<const Dynamic>) { return Dynamic("first"); });
    other->registerFunction("who", [](std::span<const Dynamic>) { return Dynamic("second"); });
    ASSERT_FALSE(other->runString("function f() return who() end"));
    EXPECT_EQ(eval("who()"), Dynamic("first"));
    EXPECT_EQ(other->call("f", {}).value, Dynamic("second"));
    // Replacing a row keeps its place in the order.
    lua->registerFunction("b", [](std::span<const Dynamic>) { return Dynamic(); });
    lua->registerFunction("who", [](std::span<const Dynamic>) { return Dynamic("again"); });
    EXPECT_EQ(lua->functionNames(), (std::vector<std::string>{"who", "b"}));
    EXPECT_EQ(eval("who()"), Dynamic("again"));
}

TEST_F(Sandboxed, AStateReleasedInItsOwnCallClosesAfterIt) {
    std::weak_ptr<LuaState> watch = lua;
    // The function captures the fixture and not a copy of the shared pointer; a state holding a
    // strong pointer to itself would never close.
    lua->registerFunction("release", [this](std::span<const Dynamic>) {
        lua.reset();
        return Dynamic("still here");
    });
    ASSERT_FALSE(lua->runString("function f() local r = release() return r .. '!' end"));
    // keep holds the state through both calls, so the reset in release() empties only the
    // fixture's pointer. The state goes when keep is reset, after the script has finished.
    auto keep = lua;
    keep->call("f", {});
    EXPECT_FALSE(lua);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(keep->call("f", {}).status, LuaState::CallStatus::Ok); // release() again on an empty pointer
    keep.reset();
    EXPECT_TRUE(watch.expired());
}

// f() calls again() and again() calls f(), so each round adds a level. At depth 16 the next call
// comes back as TooDeep, again() returns "refused", and the levels unwind to 0.
TEST_F(Sandboxed, NestingDeeperThanSixteenIsRefused) {
    int deepest = 0;
    lua->registerFunction("again", [&](std::span<const Dynamic>) {
        deepest = std::max(deepest, talvi::LuaNesting::depth());
        auto r = lua->call("f", {});
        return Dynamic(r.status == LuaState::CallStatus::TooDeep ? "refused" : "ran");
    });
    ASSERT_FALSE(lua->runString("function f() return again() end"));
    Traces traces;
    lua->call("f", {});
    EXPECT_EQ(deepest, talvi::LuaNesting::kMaxNesting);
    EXPECT_TRUE(traces.any("nested deeper than 16"));
    EXPECT_EQ(talvi::LuaNesting::depth(), 0);
}

TEST_F(Sandboxed, EscapesFindNothing) {
    // Not regular files: a FIFO would block open() for good, a device reads without end.
    ASSERT_EQ(mkfifo(in("mods/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(in("mods/lib/piped.lua").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root / "mods" / "zero");
    fs::create_directories(root / "mods" / "folder.lua");
    // The variable is set to a value, so a nil result cannot come from it being absent.
    setenv("TALVI_TEST_TOKEN", "secret", 1);
    struct Case {
        std::string code; // must not return the literal true
    } cases[] = {
        {"os.execute('true')"},
        {"io.popen('ls')"},
        {"io.open('/etc/passwd')"},
        {"io.open('" + in("outside.txt") + "')"},
        {"io.open('" + in("assets/../outside.txt") + "')"},
        {"io.open('" + in("assets/x.txt") + "', 'w')"},
        {"io.lines('/etc/passwd')"},
        {"io.output('" + in("assets/x.txt") + "')"},
        {"require('ffi')"},
        {"require('jit.util')"},
        {"package.loadlib('libc.so.6', 'system')"},
        {"load(string.dump(function() end))"},
        {"loadstring('\\27LJ\\2')"},
        {"dofile('/etc/passwd')"},
        {"loadfile('" + in("outside.lua") + "')"},
        {"os.exit(1)"},
        {"os.remove('" + in("outside.txt") + "')"},
        {"debug.getinfo(1)"},
        {"io.open('" + in("mods/fifo") + "')"},
        {"io.lines('" + in("mods/fifo") + "')"},
        {"io.input('" + in("mods/fifo") + "')"},
        {"loadfile('" + in("mods/fifo") + "')"},
        {"dofile('" + in("mods/fifo") + "')"},
        {"require('lib.piped')"},
        {"io.open('" + in("mods/zero") + "')"},
        {"loadfile('" + in("mods/folder.lua") + "')"},
        {"os.getenv('TALVI_TEST_TOKEN')"},
        {"os.getenv('PATH')"},
    };
    for (const auto& c : cases) {
        // Both ways of being refused count: a raised error makes ok false, and a nil result, as a
        // failed io.open gives, makes v nil. Each yields the literal false that the check compares
        // with.
        ASSERT_FALSE(lua->runString("function f() local ok, v = pcall(function() return " + c.code +
                                    " end) return ok and v ~= nil end"));
        EXPECT_EQ(lua->call("f", {}).value, Dynamic(false)) << c.code;
    }
    // The return values alone would not show a side effect: the file that os.remove was given must
    // still be there, and the one opened for writing must not have appeared.
    EXPECT_TRUE(fs::exists(root / "outside.txt"));
    EXPECT_FALSE(fs::exists(root / "assets" / "x.txt"));
    EXPECT_TRUE(lua->runFile(in("mods/fifo")));
    unsetenv("TALVI_TEST_TOKEN");
}

TEST_F(Sandboxed, TheEnvironmentShowsOnlyHarmlessNames) {
    const char* lang = std::getenv("LANG");
    // Copied into a string because setenv may change the storage getenv points to.
    std::string oldLang = lang ? lang : "";
    setenv("LANG", "fi_FI.UTF-8", 1);
    EXPECT_EQ(eval("os.getenv('LANG')"), Dynamic("fi_FI.UTF-8"));
    if (lang)
        setenv("LANG", oldLang.c_str(), 1);
    else
        unsetenv("LANG");
    const char* home = std::getenv("HOME");
    EXPECT_EQ(eval("os.getenv('HOME')"), home ? Dynamic(home) : Dynamic());
    EXPECT_TRUE(eval("os.getenv('LD_PRELOAD')").isNull());
}

TEST_F(Sandboxed, FinalizerErrorsStayInside) {
    // newproxy(true) gives each object a metatable of its own, and with it a __gc that the
    // collector calls. The 2000 short-lived ones are collected during a call, while the global
    // keep holds its object until the state closes.
    ASSERT_FALSE(lua->runString(R"(
        function litter()
            for i = 1, 2000 do
                local p = newproxy(true)
                getmetatable(p).__gc = function() error("from a finalizer") end
            end
            collectgarbage()
            return "done"
        end
        keep = newproxy(true)
        getmetatable(keep).__gc = function() error("at close") end
    )"));
    for (int i = 0; i < 3; ++i) {
        auto r = lua->call("litter", {});
        // Which of the two comes back depends on where the finalizer's error surfaces; the test
        // asks only that it ends as a status.
        EXPECT_TRUE(r.status == LuaState::CallStatus::Ok || r.status == LuaState::CallStatus::Failed);
        lua->setGlobal("x", Dynamic::array({1, 2, 3}));
    }
    lua.reset(); // the state closes with a failing finalizer pending
    SUCCEED();
}

TEST_F(Sandboxed, BytecodeFilesDoNotLoad) {
    // Compiled with a plain state of our own: scripts cannot make bytecode themselves.
    lua_State* raw = luaL_newstate();
    luaL_openlibs(raw);
    ASSERT_EQ(luaL_dostring(raw, "return string.dump(function() return 1 end)"), 0);
    size_t len = 0;
    const char* code = lua_tolstring(raw, -1, &len);
    // The text belongs to raw, so it is copied out before lua_close. Its length is passed along
    // because bytecode may contain zero bytes.
    write("mods/compiled.lua", std::string(code, len));
    lua_close(raw);
    auto err = lua->runFile(in("mods/compiled.lua"));
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("wrong mode"), std::string::npos) << *err;
    // A failed loadfile returns nil and a message, so the second value must not be null. A
    // successful one would return just the function and leave it null.
    EXPECT_EQ(eval("select(2, loadfile('" + in("mods/compiled.lua") + "'))") == Dynamic(), false);
}

TEST_F(Sandboxed, ReadingInsideTheGameFoldersWorks) {
    EXPECT_EQ(eval("io.open('" + in("assets/data/hello.txt") + "'):read('*l')"), Dynamic("hello"));
    EXPECT_EQ(eval("(function() local n = 0 for l in io.lines('" + in("assets/data/hello.txt") +
                   "') do n = n + 1 end return n end)()"),
              Dynamic(2));
    EXPECT_EQ(eval("require('lib.helper').twice(4)"), Dynamic(8));
    EXPECT_EQ(eval("loadfile('" + in("mods/lib/helper.lua") + "')().twice(1)"), Dynamic(2));
    EXPECT_EQ(eval("loadstring('return 7')()"), Dynamic(7));
    EXPECT_EQ(eval("type(os.time()) .. type(os.clock()) .. type(os.date()) .. type(debug.traceback())"),
              Dynamic("numbernumberstringstring"));
    // Adds up 2 from the bits of 6 and 3, 2 from the floor, 2 from the length of 'aa' and 1 from
    // the coroutine, where resume returns true first and the 1 second.
    EXPECT_EQ(eval("bit.band(6, 3) + math.floor(2.5) + #string.rep('a', 2) + select(2, coroutine.resume("
                   "coroutine.create(function() return 1 end)))"),
              Dynamic(7));
}
