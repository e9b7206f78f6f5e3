// The script value bridge both ways: game values (nested, shared and cyclic lists and records) pushed
// into Lua and read back, and Lua tables of any shape (keys of every kind, cycles, depth) read into
// game values, also as the arguments and result of a game function. Nothing may crash, leak or
// recurse without end, and what is read back must be writable as JSON.
#include "engine/dyn/Json.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaValue.h"
#include "engine/sys/Trace.h"

#include <cstdio>
#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

using talvi::Dynamic;

// A stack machine over the bytes that builds one game value; containers are kept to break cycles.
Dynamic buildGame(Bytes& in, std::vector<Dynamic>& containers) {
    std::vector<Dynamic> stack;
    while (!in.done() && stack.size() < 256) {
        uint8_t op = in.next();
        switch (op % 10) {
        case 0:
            stack.push_back(Dynamic());
            break;
        case 1:
            stack.push_back(Dynamic(bool(op & 0x10)));
            break;
        case 2:
            stack.push_back(Dynamic(int(int8_t(in.next())) * 1000003));
            break;
        case 3: {
            double values[] = {0.5, -0.0, 1e308, -1e308, 255.0, 256.0, -1.0, 1.0 / 3.0};
            stack.push_back(Dynamic(values[in.next() % 8]));
            break;
        }
        case 4:
            stack.push_back(Dynamic(std::string(in.next() % 5, char(in.next()))));
            break;
        case 5:
        case 6: { // a list or a record of the top n values
            size_t n = std::min<size_t>(in.next() % 6, stack.size());
            Dynamic c = op % 10 == 5 ? Dynamic::array() : Dynamic::object();
            for (size_t i = stack.size() - n; i < stack.size(); ++i) {
                if (c.isArray())
                    c.push(stack[i]);
                else
                    c.set(std::to_string(in.next() % 4), stack[i]);
            }
            stack.resize(stack.size() - n);
            containers.push_back(c);
            stack.push_back(c);
            break;
        }
        case 7: // a container holding itself, or the one below
            if (stack.size() >= 2 && (stack.back().isArray() || stack.back().isObject())) {
                Dynamic& c = stack.back();
                const Dynamic& other = op & 0x10 ? c : stack[stack.size() - 2];
                if (c.isArray())
                    c.push(other);
                else
                    c.set("self", other);
            }
            break;
        case 8:
            if (!stack.empty()) stack.push_back(stack.back());
            break; // shared
        default:
            if (!stack.empty()) stack.pop_back();
            break;
        }
    }
    return stack.empty() ? Dynamic() : stack.back();
}

// The same over the Lua stack: tables with keys of every kind, cycles and sharing.
void buildLua(lua_State* L, Bytes& in) {
    int base = lua_gettop(L);
    while (!in.done() && lua_gettop(L) - base < 200) {
        uint8_t op = in.next();
        int top = lua_gettop(L) - base;
        switch (op % 9) {
        case 0:
            lua_pushnil(L);
            break;
        case 1:
            lua_pushboolean(L, op & 0x10);
            break;
        case 2: {
            double values[] = {0, 1, 2, -1, 0.5, 1e9, 1e300, 3, 255, 256, -0.0, 4};
            lua_pushnumber(L, values[in.next() % 12]);
            break;
        }
        case 3:
            lua_pushlstring(L, "ab\0c", in.next() % 5);
            break;
        case 4:
            lua_newtable(L);
            break;
        case 5: // t[k] = v with the three values below
            if (top >= 3 && lua_istable(L, -3) && !lua_isnil(L, -2))
                lua_rawset(L, -3);
            else if (top >= 1)
                lua_pop(L, 1);
            break;
        case 6:
            if (top >= 1) lua_pushvalue(L, -1 - int(in.next() % uint8_t(top)));
            break;
        case 7:
            lua_pushcfunction(L, [](lua_State*) { return 0; });
            break;
        default:
            if (top >= 1) lua_pop(L, 1);
            break;
        }
    }
    if (lua_gettop(L) == base) lua_pushnil(L);
    lua_replace(L, base + 1);
    lua_settop(L, base + 1);
}

int buildAndRead(lua_State* L) {
    auto* in = static_cast<Bytes*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    buildLua(L, *in);
    int top = lua_gettop(L);
    bool form = talvi::lua::hasGameForm(L, -1);
    Dynamic v = talvi::lua::read(L, -1);
    if (lua_gettop(L) != top) std::abort();
    if (form) (void)talvi::toJsonCompact(v); // read values hold no cycles
    talvi::lua::push(L, v);
    if (lua_gettop(L) != top + 1) std::abort();
    lua_setglobal(L, "built");
    return 0;
}

int pushAndRead(lua_State* L) {
    auto* value = static_cast<const Dynamic*>(lua_touserdata(L, 1));
    int top = lua_gettop(L);
    talvi::lua::push(L, *value);
    if (lua_gettop(L) != top + 1) std::abort();
    Dynamic back = talvi::lua::read(L, -1);
    (void)talvi::toJsonCompact(back);
    lua_setglobal(L, "pushed");
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        talvi::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    talvi::LuaSandbox sandbox;
    sandbox.limits.stateMemory = size_t(64) << 20;
    auto state = talvi::LuaState::create(sandbox);
    lua_State* L = state->raw();
    if (!L) return 0;

    Bytes in{data, size};
    std::vector<Dynamic> containers;
    Dynamic game = buildGame(in, containers);
    if (lua_cpcall(L, pushAndRead, &game) != 0) lua_settop(L, 0);
    state->setGlobal("given", game);
    Bytes rest{data + in.at / 2, size - in.at / 2};
    if (lua_cpcall(L, buildAndRead, &rest) != 0) lua_settop(L, 0);

    // Through a game function: the arguments and the result cross the bridge again.
    state->registerFunction("echo", [](std::span<const Dynamic> args) {
        return args.empty() ? Dynamic() : args[args.size() - 1];
    });
    // Values shared many times over can fill the state up to its cap: the script then gets "not
    // enough memory", which is the cap working; any other failure is a fault.
    auto err = state->runString("function f() return echo(built, given, pushed, built) end");
    if (err && err->find("not enough memory") == std::string::npos) {
        fprintf(stderr, "runString: %s (memory %zu)\n", err->c_str(), state->memoryUsed());
        std::abort();
    }
    if (!err) {
        std::vector<Dynamic> args{game, game};
        auto r = state->call("f", args);
        if (r.status == talvi::LuaState::CallStatus::Ok) (void)talvi::toJsonCompact(r.value);
        if (lua_gettop(L) != 0) std::abort();
    }

    // Break the cycles the value may hold, so that nothing is left behind.
    for (auto& c : containers) {
        if (auto* a = c.arrayPtr()) a->clear();
        if (c.isObject())
            for (const auto& k : c.keys())
                c.remove(k);
    }
    return 0;
}
