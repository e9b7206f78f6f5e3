// Time budgets and memory caps of script states.
#include "engine/script/LuaState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using talvi::Dynamic;
using talvi::LuaState;
using namespace std::chrono_literals;

namespace {

// A call gets 100 ms and loading a chunk 200 ms, short enough that a test made of endless loops
// still finishes soon.
std::shared_ptr<LuaState> budgeted() {
    talvi::LuaSandbox sandbox;
    sandbox.limits.loadBudget = 200ms;
    sandbox.limits.callBudget = 100ms;
    return LuaState::create(sandbox);
}

// Limits one state to the given bytes; total is the cap it shares with the other states, with 0 as
// the default.
std::shared_ptr<LuaState> capped(size_t bytes, size_t total = 0) {
    talvi::LuaSandbox sandbox;
    sandbox.limits.stateMemory = bytes;
    sandbox.limits.totalMemory = total;
    return LuaState::create(sandbox);
}

bool mentions(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The index at the end makes each string different; Lua keeps equal strings once, so without it
// memory would hardly grow. Every string is about 1 MB and stays reachable through the global T,
// so a cap of 32 MiB has room for at most 33.
const char* kBomb = "T = {} for i = 1, 1e9 do T[i] = string.rep('x', 1e6) .. i end";

} // namespace

// Every way a script can keep the frame from ending is stopped with the budget error, the state
// stays usable for the next call, and the late call is reported once.
TEST(LuaBudget, LoopsAreStoppedPastTheBudget) {
    // The bodies with pcall, xpcall or coroutines catch errors, so an error raised once would be
    // swallowed and the loop would go on. The recursive r calls itself twice per level, which
    // doubles the work with each level and takes practically forever without any loop.
    const char* bodies[] = {
        "while true do end",
        "local x = 0 while true do x = x + 1 end",
        "jit.on() local x = 0 while true do x = x + 1 end",
        "while true do pcall(error) end",
        "while true do pcall(function() while true do end end) end",
        "local co = coroutine.create(function() while true do coroutine.yield() end end) "
        "while true do coroutine.resume(co) end",
        "local ping, pong ping = coroutine.wrap(function() while true do pong() end end) "
        "pong = coroutine.wrap(function() while true do coroutine.yield() end end) ping()",
        "local function r() pcall(r) pcall(r) end r()",
        "xpcall(function() while true do end end, function() while true do end end)",
        "table.sort({3, 2, 1}, function(a, b) while true do end end)",
        "for i = 1, 1e12 do local s = ('x'):rep(8) end",
    };
    auto lua = budgeted();
    // runString returns the error if there is one, so a false result means the chunk ran.
    ASSERT_FALSE(lua->runString("function ok() return 7 end"));
    for (const char* body : bodies) {
        ASSERT_FALSE(lua->runString(std::string("function f() ") + body + " end")) << body;
        auto r = lua->call("f", {});
        EXPECT_EQ(r.status, LuaState::CallStatus::Failed) << body;
        EXPECT_TRUE(mentions(r.error, talvi::LuaBudget::kMessage)) << body << ": " << r.error;
        EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Time) << body;
        // The same state must answer at once after the stopped call, which shows that the spent
        // budget isn't charged to the next one.
        EXPECT_EQ(lua->call("ok", {}).value, Dynamic(7)) << body;
        // Taking the hit above cleared it, and a call that ends in time sets no new one.
        EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::None) << body;
    }
}

TEST(LuaBudget, EveryEntryHasABudget) {
    auto lua = budgeted();
    auto top = lua->runString("while true do end");
    ASSERT_TRUE(top);
    EXPECT_TRUE(mentions(*top, talvi::LuaBudget::kMessage)) << *top;
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Time);

    // A call given its own, longer budget runs past the usual one.
    ASSERT_FALSE(lua->runString("function slow() local t = os.clock() while os.clock() - t < 0.15 do end "
                                "return 1 end"));
    // The function spins for 0.15 s, more than the usual 100 ms but well inside the 2000 ms passed
    // here.
    EXPECT_EQ(lua->call("slow", {}, 2000ms).value, Dynamic(1));
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::None);

    // Globals read and written from the game run the script's metamethods.
    ASSERT_FALSE(lua->runString("setmetatable(_G, {__newindex = function() while true do end end, "
                                "__index = function() while true do end end})"));
    // "x" isn't in the table yet, so the write goes through __newindex and its endless loop.
    // Without a budget here the game itself would hang.
    lua->setGlobal("x", Dynamic(1));
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Time);
    // A read that is stopped yields null, the same as a missing global; the limit hit is what
    // tells them apart.
    EXPECT_TRUE(lua->getGlobal("y").isNull());
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Time);
}

// Compilation stays off, and a finalizer (which runs out of the budget's reach) is never installed.
TEST(LuaBudget, ScriptsCannotLeaveTheBudgetsReach) {
    auto lua = budgeted();
    // The script tries a plain assignment and rawset to install __gc, then drops the proxy and
    // collects twice. A finalizer that had got in would loop there. __tostring is set the same way
    // and must still work, so the block is on __gc alone.
    ASSERT_FALSE(lua->runString(R"(
        function f()
            jit.on()
            local p = newproxy(true)
            local mt = getmetatable(p)
            mt.__gc = function() while true do end end
            rawset(mt, "__gc", function() while true do end end)
            mt.__tostring = function() return "proxy" end
            local shown = tostring(p)
            p, mt = nil, nil
            collectgarbage() collectgarbage()
            return tostring(jit.status()) .. " " .. shown
        end
    )"));
    // "false" is the first result of jit.status(), so the jit.on() in the script had no effect.
    EXPECT_EQ(lua->call("f", {}).value, Dynamic("false proxy"));
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::None);
}

TEST(LuaMemory, ABombStopsAtTheStateCap) {
    const size_t cap = size_t(32) << 20;
    auto lua = capped(cap);
    // caught() swallows the memory error and returns its message, after dropping T so the
    // collector can free the strings.
    ASSERT_FALSE(lua->runString(std::string("function bomb() ") + kBomb +
                                " end function caught() "
                                "local ok, e = pcall(bomb) T = nil collectgarbage() return e end"));
    auto r = lua->call("bomb", {});
    EXPECT_EQ(r.status, LuaState::CallStatus::Failed);
    EXPECT_TRUE(mentions(r.error, "not enough memory")) << r.error;
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Memory);
    EXPECT_LE(lua->memoryUsed(), cap);

    // Caught by the script: it goes on and frees what it took, and the refusal is still reported.
    ASSERT_FALSE(lua->runString("T = nil collectgarbage()"));
    EXPECT_EQ(lua->call("caught", {}).value, Dynamic("not enough memory"));
    // The script handled the error, but the game must still learn that the cap was reached.
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::Memory);
    // Less than 8 MiB of the 32 is left in use, so the strings were really given back.
    EXPECT_LT(lua->memoryUsed(), cap / 4);
    EXPECT_EQ(lua->takeLimitHit(), LuaState::Limit::None);
}

TEST(LuaMemory, StatesShareTheTotalCap) {
    const size_t each = size_t(32) << 20;
    // The shared cap is what is in use now plus 40 MiB. Once the first state has filled its own 32
    // MiB, about 8 are left for the second, whose own cap would allow far more.
    auto first = capped(each, talvi::LuaMemory::totalUsed() + each + (size_t(8) << 20));
    auto second = capped(each, talvi::LuaMemory::totalUsed() + each + (size_t(8) << 20));
    ASSERT_TRUE(first->runString(kBomb));
    auto error = second->runString(kBomb);
    ASSERT_TRUE(error);
    EXPECT_TRUE(mentions(*error, "not enough memory")) << *error;
    EXPECT_EQ(second->takeLimitHit(), LuaState::Limit::Memory);
    // Staying below 16 MiB, half of its own cap, shows that the shared cap stopped it.
    EXPECT_LT(second->memoryUsed(), size_t(16) << 20);
    // Memory a closed state gave back is free for the others.
    size_t before = talvi::LuaMemory::totalUsed();
    first.reset();
    // Closing the first state must lower the shared count by at least 16 MiB.
    EXPECT_LE(talvi::LuaMemory::totalUsed() + (size_t(16) << 20), before);
    EXPECT_FALSE(second->runString("T = nil collectgarbage() U = string.rep('y', 6e6)"));
}
