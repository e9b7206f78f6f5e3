/*
 * Converts values between a Lua stack and Dynamic by walking them recursively in both directions.
 * read() fixes its index and hands it to readAt(), which sends tables to readTable() and is called
 * back from there for the elements; push() works the same way through pushAt(). Each direction
 * carries a path of the containers now open, which ends cycles and bounds the depth. Tables are
 * walked raw, so no metamethod runs, and a part without a counterpart becomes null or nil while
 * the rest is still converted.
 */
#include "engine/script/LuaValue.h"

#include "engine/sys/Trace.h"

#include <lua.hpp>

#include <cmath>
#include <vector>

namespace talvi::lua {
namespace {

void unsupported() {
    trace("return value not supported\n");
}

// Infinity equals its own floor, so without the finite test it would pass as whole.
bool isWhole(double d) {
    return std::isfinite(d) && d == std::floor(d);
}

// 255.0 gives an Int, 256.0 and 0.5 give Floats. The range test also keeps the cast to int from
// overflowing.
Dynamic readNumber(double d) {
    if (isWhole(d) && d >= -1 && d <= 255) return Dynamic(static_cast<int>(d));
    return Dynamic(d);
}

// Tables on the path from the outermost value, so that a table holding itself ends there.
struct ReadPath {
    std::vector<const void*> tables;
    bool contains(const void* t) const {
        for (auto* p : tables)
            if (p == t) return true;
        return false;
    }
};

Dynamic readAt(lua_State* L, int index, ReadPath& path);

// Works in two passes: the first only inspects the keys, the second converts, so a list is sized
// once. index must be absolute, since the keys and values pushed here would shift a negative one.
Dynamic readTable(lua_State* L, int index, ReadPath& path) {
    const void* id = lua_topointer(L, index);
    if (path.contains(id) || int(path.tables.size()) >= kMaxDepth) {
        unsupported();
        return {};
    }
    // Asked for again at each depth, because every open table keeps its key and value on the stack
    // while the recursion goes on.
    if (!lua_checkstack(L, 4)) {
        unsupported();
        return {};
    }
    path.tables.push_back(id);
    // First pass: is it a list?
    bool list = true;
    double maxKey = 0;
    size_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // The value goes and the key stays: lua_next needs it for the next step, and it is now at
        // -1.
        lua_pop(L, 1);
        ++count;
        if (list) {
            if (lua_type(L, -1) != LUA_TNUMBER) {
                list = false;
            } else {
                double k = lua_tonumber(L, -1);
                if (!isWhole(k) || k < 1)
                    list = false;
                else if (k > maxKey)
                    maxKey = k;
            }
        }
    }
    // With 2 entries the limit is 20: keys 1 and 20 give a list of 20 elements, keys 1 and 21 a
    // record. This keeps a single huge key from forcing a huge resize below. An empty table stays
    // a list, of length 0.
    if (list && maxKey > 2.0 * double(count) + 16) list = false;

    Dynamic out;
    if (list) {
        DynArray items;
        items.resize(size_t(maxKey));
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            size_t k = size_t(lua_tonumber(L, -2));
            items[k - 1] = readAt(L, lua_gettop(L), path);
            lua_pop(L, 1);
        }
        out = Dynamic::array(std::move(items));
    } else {
        out = Dynamic::object();
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            int top = lua_gettop(L);
            std::string key;
            // lua_tolstring turns a number into a string in place, which would confuse lua_next,
            // so it touches only keys that are strings already.
            if (lua_type(L, top - 1) == LUA_TSTRING) {
                size_t len = 0;
                const char* s = lua_tolstring(L, top - 1, &len);
                key.assign(s, len);
            } else {
                key = readAt(L, top - 1, path).toString();
            }
            out.set(key, readAt(L, top, path));
            lua_pop(L, 1);
        }
    }
    // Only ancestors stay on the path, so a table referenced twice side by side is converted twice
    // and not taken for a cycle.
    path.tables.pop_back();
    return out;
}

Dynamic readAt(lua_State* L, int index, ReadPath& path) {
    switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TNONE:
        return {};
    case LUA_TBOOLEAN:
        return Dynamic(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        return readNumber(lua_tonumber(L, index));
    case LUA_TSTRING: {
        size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        return Dynamic(std::string_view(s, len));
    }
    case LUA_TTABLE:
        return readTable(L, index, path);
    default:
        unsupported();
        return {};
    }
}

struct PushPath {
    std::vector<const void*> containers;
    bool contains(const void* c) const {
        for (auto* p : containers)
            if (p == c) return true;
        return false;
    }
};

// Leaves one value on every branch, nil included, because the stores below address their table as
// -2 and -3 and count on it.
void pushAt(lua_State* L, const Dynamic& v, PushPath& path) {
    switch (v.type()) {
    case Dynamic::Type::Null:
        lua_pushnil(L);
        return;
    case Dynamic::Type::Bool:
        lua_pushboolean(L, v.asBool());
        return;
    case Dynamic::Type::Int:
    case Dynamic::Type::Float:
        lua_pushnumber(L, v.asFloat());
        return;
    case Dynamic::Type::String: {
        const std::string* s = v.stringPtr();
        if (s)
            lua_pushlstring(L, s->data(), s->size());
        else
            lua_pushliteral(L, "");
        return;
    }
    case Dynamic::Type::Array:
    case Dynamic::Type::Object: {
        const void* id = v.isArray() ? static_cast<const void*>(v.arrayPtr()) : v.objectPtr();
        if (path.contains(id) || int(path.containers.size()) >= kMaxDepth || !lua_checkstack(L, 4)) {
            trace("value not supported: a list or record that holds itself or nests too deep");
            lua_pushnil(L);
            return;
        }
        path.containers.push_back(id);
        if (v.isArray()) {
            auto items = v.elements();
            lua_createtable(L, int(items.size()), 0);
            for (size_t i = 0; i < items.size(); ++i) {
                pushAt(L, items[i], path);
                // Element 0 goes to key 1. A null element stores nil, which leaves a hole in the
                // Lua table.
                lua_rawseti(L, -2, int(i + 1));
            }
        } else {
            auto members = v.members();
            lua_createtable(L, 0, int(members.size()));
            for (const auto& [key, value] : members) {
                lua_pushlstring(L, key.data(), key.size());
                pushAt(L, value, path);
                lua_rawset(L, -3);
            }
        }
        path.containers.pop_back();
        return;
    }
    case Dynamic::Type::Ref:
    case Dynamic::Type::Function:
        trace("value not supported: " + v.toString());
        lua_pushnil(L);
        return;
    }
    lua_pushnil(L);
}

} // namespace

void push(lua_State* L, const Dynamic& value) {
    PushPath path;
    pushAt(L, value, path);
}

Dynamic read(lua_State* L, int index) {
    // With 5 slots in use, -1 becomes 5. Pseudo-indices such as LUA_REGISTRYINDEX do not move with
    // the top and pass unchanged.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    ReadPath path;
    return readAt(L, index, path);
}

// Looks at the outermost type alone: a table holding a function still counts, and that function
// reads as null.
bool hasGameForm(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNIL:
    case LUA_TNONE:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
    case LUA_TTABLE:
        return true;
    default:
        return false;
    }
}

} // namespace talvi::lua
