#include "engine/script/LuaState.h"

#include "engine/script/LuaValue.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <array>
#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

namespace talvi {

namespace {
int nestingDepth = 0;
char stateKey; // registry key of the owning LuaState

LuaState* owner(lua_State* L) {
    lua_pushlightuserdata(L, &stateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* self = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return self;
}

// The text of an error value on top of the stack; a raised table or other value gets a description.
// A number is formatted here, not by Lua: that would allocate outside a protected call.
std::string errorText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) {
        size_t len = 0;
        const char* s = lua_tolstring(L, index, &len);
        return std::string(s, len);
    }
    if (lua_type(L, index) == LUA_TNUMBER) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.14g", lua_tonumber(L, index));
        return buf;
    }
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

// Only regular files are opened: a FIFO would block the game in open(), a device read without end.
// stat() looks without opening.
bool regularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Pushes the chunk of a script-given file under the sandbox's folders, text only. Returns false with
// a message pushed instead when the file is missing, outside or does not load.
bool pushContainedChunk(lua_State* L, const char* name) {
    LuaState* self = owner(L);
    auto path = self ? self->readablePath(name) : std::nullopt;
    if (!path) {
        lua_pushfstring(L, "cannot open %s", name);
        return false;
    }
    int rc = luaL_loadfilex(L, path->c_str(), "t");
    return rc == 0;
}

int safeLoadfile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (pushContainedChunk(L, name)) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int safeDofile(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (!pushContainedChunk(L, name)) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// require's searcher for Lua files below the sandbox's folders.
int containedSearcher(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    for (auto& c : name)
        if (c == '.') c = '/';
    name += ".lua";
    LuaState* self = owner(L);
    std::string tried;
    if (self) {
        for (const auto& root : self->sandbox().readRoots) {
            auto path = files::resolveContained(root, name);
            if (!path || !regularFile(*path)) {
                tried += "\n\tno file '" + root + "/" + name + "'";
                continue;
            }
            std::string file = path->string();
            if (luaL_loadfilex(L, file.c_str(), "t") != 0) {
                std::string msg = errorText(L, -1);
                lua_pop(L, 1);
                lua_pushlstring(L, msg.data(), msg.size());
                return 1;
            }
            return 1;
        }
    }
    lua_pushlstring(L, tried.data(), tried.size());
    return 1;
}

// Replaces the path at `index` by the existing file below the sandbox's folders; false when there is none.
bool replaceWithReadable(lua_State* L, int index) {
    LuaState* self = owner(L);
    auto path = self ? self->readablePath(lua_tostring(L, index)) : std::nullopt;
    if (!path) return false;
    lua_pushlstring(L, path->data(), path->size());
    lua_replace(L, index);
    return true;
}

// io.open: reading only, only below the sandbox's folders.
int checkedOpen(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) {
        lua_pushnil(L);
        lua_pushfstring(L, "%s: only reading is permitted", name);
        return 2;
    }
    if (!replaceWithReadable(L, 1)) {
        lua_pushnil(L);
        lua_pushfstring(L, "%s: No such file or directory", name);
        return 2;
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 2);
    return 2;
}

// io.lines and io.input: a path is checked as io.open's; without one they use the standard streams.
int checkedPathCall(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING && !replaceWithReadable(L, 1))
        return luaL_error(L, "%s: No such file or directory", lua_tostring(L, 1));
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

int checkedOutput(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) return luaL_error(L, "io.output: writing files is not permitted");
    int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Keeps only the listed fields of the global library `lib` (a fresh table, also in package.loaded).
void narrowLibrary(lua_State* L, const char* lib, std::initializer_list<const char*> keep) {
    lua_getglobal(L, lib);
    int full = lua_gettop(L);
    lua_newtable(L);
    for (const char* k : keep) {
        lua_getfield(L, full, k);
        lua_setfield(L, -2, k);
    }
    lua_pushvalue(L, -1);
    lua_setglobal(L, lib);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, lib);
    lua_settop(L, full - 1);
}

// os.getenv: the sandbox's few harmless names; nil for every other.
int listedGetenv(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    LuaState* self = owner(L);
    bool listed = false;
    if (self)
        for (const auto& allowed : self->sandbox().environment)
            if (allowed == name) listed = true;
    const char* value = listed ? std::getenv(name) : nullptr;
    if (value)
        lua_pushstring(L, value);
    else
        lua_pushnil(L);
    return 1;
}

// The handler of a budgeted xpcall: while the entry runs late, the error goes on as it is, for a
// Lua handler would itself be stopped and the stop would never leave it.
int lateAwareHandler(lua_State* L) {
    if (LuaBudget::late(L)) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int budgetedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, lateAwareHandler, 1);
    lua_replace(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void wrapField(lua_State* L, int table, const char* field, lua_CFunction wrapper) {
    lua_getfield(L, table, field);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, table, field);
}

// Text-only load and loadstring, written in Lua over the originals kept as upvalues.
const char* kPrelude = R"(
local rawload = load
load = function(chunk, name, mode, env)
    local f, err = rawload(chunk, name, "t")
    if f and env ~= nil then setfenv(f, env) end
    return f, err
end
loadstring = function(s, name) return rawload(s, name, "t") end
)";

// What a state with a budget changes: the jit library keeps compilation off whatever a script asks,
// and a proxy's metatable takes no __gc (finalizers run with hooks held off, out of the budget's
// reach); the script sees a face of the metatable that passes every other field on.
const char* kBudgeted = R"(
local noop = function() end
jit.on, jit.off, jit.flush = noop, noop, noop
jit.opt = {start = noop}
jit.status = function() return false end
local rawnewproxy, rawset, getmetatable, setmetatable = newproxy, rawset, getmetatable, setmetatable
newproxy = function(arg)
    if arg ~= true then return rawnewproxy(arg) end
    local p = rawnewproxy(true)
    local real = getmetatable(p)
    real.__metatable = setmetatable({}, {
        __index = real,
        __newindex = function(_, k, v) if k ~= "__gc" then rawset(real, k, v) end end,
    })
    return p
end
)";

int openSandbox(lua_State* L) {
    auto* self = static_cast<LuaState*>(lua_touserdata(L, 1));
    lua_pushlightuserdata(L, &stateKey);
    lua_pushlightuserdata(L, self);
    lua_rawset(L, LUA_REGISTRYINDEX);

    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_io, LUA_IOLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_debug, LUA_DBLIBNAME);
    openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L, luaopen_jit, LUA_JITLIBNAME);

    narrowLibrary(L, "os", {"time", "clock", "date"});
    lua_getglobal(L, "os");
    lua_pushcfunction(L, listedGetenv);
    lua_setfield(L, -2, "getenv");
    lua_pop(L, 1);
    narrowLibrary(L, "debug", {"traceback"});

    lua_getglobal(L, "string");
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);

    bool interpreted = self && (self->sandbox().limits.loadBudget.count() > 0 ||
                                self->sandbox().limits.callBudget.count() > 0);
    if (interpreted) {
        narrowLibrary(L, "jit", {"version", "version_num", "os", "arch"});
        if (luaL_loadbuffer(L, kBudgeted, std::strlen(kBudgeted), "=sandbox") != 0) return lua_error(L);
        lua_call(L, 0, 0);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        wrapField(L, lua_gettop(L), "xpcall", budgetedXpcall);
        lua_pop(L, 1);
    } else {
        lua_getglobal(L, "jit");
        for (const char* k : {"util", "profile"}) {
            lua_pushnil(L);
            lua_setfield(L, -2, k);
        }
        lua_pop(L, 1);
    }

    lua_getglobal(L, "io");
    int io = lua_gettop(L);
    wrapField(L, io, "open", checkedOpen);
    wrapField(L, io, "lines", checkedPathCall);
    wrapField(L, io, "input", checkedPathCall);
    wrapField(L, io, "output", checkedOutput);
    for (const char* k : {"popen", "tmpfile"}) {
        lua_pushnil(L);
        lua_setfield(L, io, k);
    }
    lua_pop(L, 1);

    lua_pushcfunction(L, safeLoadfile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, safeDofile);
    lua_setglobal(L, "dofile");

    // require: preloaded modules (none are left) and Lua files below the sandbox's folders.
    lua_getglobal(L, "package");
    int pkg = lua_gettop(L);
    lua_getfield(L, pkg, "preload");
    lua_newtable(L);
    lua_setfield(L, pkg, "preload");
    lua_pop(L, 1);
    lua_getfield(L, pkg, "loaders");
    lua_newtable(L);
    lua_rawgeti(L, -2, 1);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, containedSearcher);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, pkg, "loaders");
    lua_pop(L, 1);
    for (const char* k : {"loadlib", "searchpath"}) {
        lua_pushnil(L);
        lua_setfield(L, pkg, k);
    }
    lua_pushliteral(L, "");
    lua_setfield(L, pkg, "cpath");
    lua_pushliteral(L, "");
    lua_setfield(L, pkg, "path");
    lua_getfield(L, pkg, "loaded");
    for (const char* k : {"jit.util", "jit.profile", "ffi"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, k);
    }
    lua_settop(L, pkg - 1);

    if (luaL_loadbuffer(L, kPrelude, std::strlen(kPrelude), "=sandbox") != 0) return lua_error(L);
    lua_call(L, 0, 0);
    return 0;
}

int panic(lua_State* L) {
    trace("Lua panic: " + errorText(L, -1));
    std::terminate();
}

struct FileRun {
    const char* path;
    const char* code;
    size_t size;
    const char* chunkName;
    std::string* error;
};

int runThunk(lua_State* L) {
    auto* run = static_cast<FileRun*>(lua_touserdata(L, 1));
    int rc = run->path ? luaL_loadfilex(L, run->path, "t")
                       : luaL_loadbufferx(L, run->code, run->size, run->chunkName, "t");
    if (rc == 0) rc = lua_pcall(L, 0, 0, 0);
    if (rc != 0) *run->error = errorText(L, -1);
    return 0;
}

struct CallRun {
    const std::string* name;
    std::span<const Dynamic> args;
    LuaState::CallResult* out;
};

int callThunk(lua_State* L) {
    auto* run = static_cast<CallRun*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, run->name->c_str());
    if (lua_isnil(L, -1)) {
        run->out->status = LuaState::CallStatus::Missing;
        return 0;
    }
    luaL_checkstack(L, int(run->args.size()) + 4, "too many arguments");
    for (const auto& a : run->args)
        lua::push(L, a);
    if (lua_pcall(L, int(run->args.size()), 1, 0) != 0) {
        run->out->status = LuaState::CallStatus::Failed;
        run->out->error = errorText(L, -1);
        return 0;
    }
    if (!lua::hasGameForm(L, -1)) {
        run->out->status = LuaState::CallStatus::Unsupported;
        return 0;
    }
    run->out->value = lua::read(L, -1);
    run->out->status = LuaState::CallStatus::Ok;
    return 0;
}

struct GlobalRun {
    const std::string* name;
    const Dynamic* in;
    Dynamic* out;
};

int setThunk(lua_State* L) {
    auto* run = static_cast<GlobalRun*>(lua_touserdata(L, 1));
    lua::push(L, *run->in);
    lua_setfield(L, LUA_GLOBALSINDEX, run->name->c_str());
    return 0;
}

int getThunk(lua_State* L) {
    auto* run = static_cast<GlobalRun*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, run->name->c_str());
    *run->out = lua::read(L, -1);
    return 0;
}

struct RegisterRun {
    const std::string* name;
    lua_CFunction dispatch;
};

int registerThunk(lua_State* L) {
    auto* run = static_cast<RegisterRun*>(lua_touserdata(L, 1));
    lua_pushlstring(L, run->name->data(), run->name->size());
    lua_pushcclosure(L, run->dispatch, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, run->name->c_str());
    return 0;
}

// lua_cpcall makes a new function object on every call: the entries called every frame are made
// once per state and kept in its registry, so a frame's calls leave the collector nothing.
struct Entry {
    lua_CFunction fn;
};
const Entry callEntry{callThunk}, setEntry{setThunk}, getEntry{getThunk};

int makeEntries(lua_State* L) {
    for (const Entry* e : {&callEntry, &setEntry, &getEntry}) {
        lua_pushlightuserdata(L, const_cast<Entry*>(e));
        lua_pushcfunction(L, e->fn);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    return 0;
}

// What lua_cpcall(L, entry.fn, ud) does, through the state's kept entry.
int protectedCall(lua_State* L, const Entry& entry, void* ud) {
    if (!lua_checkstack(L, 2)) return lua_cpcall(L, entry.fn, ud);
    lua_pushlightuserdata(L, const_cast<Entry*>(&entry));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return lua_cpcall(L, entry.fn, ud);
    }
    lua_pushlightuserdata(L, ud);
    return lua_pcall(L, 1, 0, 0);
}

} // namespace

// Runs a registered game function for a script. All C++ work happens in run(); its error text is
// raised only after run() has returned, so no C++ object of the call is alive when Lua unwinds.
struct LuaDispatch {
    static int entry(lua_State* L) {
        int n = run(L);
        if (n < 0) return lua_error(L);
        return n;
    }

    static int run(lua_State* L) {
        LuaState* self = owner(L);
        size_t len = 0;
        const char* name = lua_tolstring(L, lua_upvalueindex(1), &len);
        LuaState::Function fn;
        if (self && name) {
            auto it = self->functions_.find(std::string_view(name, len));
            if (it != self->functions_.end()) fn = it->second; // a copy: the row may be replaced meanwhile
        }
        if (!fn) {
            lua_pushnil(L);
            return 1;
        }
        int count = lua_gettop(L);
        if (count > LuaState::kMaxArguments) {
            lua_pushliteral(L, "> 5 arguments is not supported");
            return -1;
        }
        std::string error;
        bool failed = false;
        Dynamic result;
        {
            // At most kMaxArguments: held on the stack, so a call allocates no list.
            std::array<Dynamic, LuaState::kMaxArguments> args;
            for (int i = 1; i <= count; ++i)
                args[size_t(i - 1)] = lua::read(L, i);
            try {
                result = fn(std::span<const Dynamic>(args.data(), size_t(count)));
            } catch (const std::exception& e) {
                error = e.what();
                failed = true;
            } catch (...) {
                error = "error in game code";
                failed = true;
            }
        }
        fn = nullptr;
        if (failed) {
            lua_pushlstring(L, error.data(), error.size());
            return -1;
        }
        lua::push(L, result);
        return 1;
    }
};

LuaNesting::LuaNesting() : allowed_(nestingDepth < kMaxNesting) {
    if (allowed_) ++nestingDepth;
}
LuaNesting::~LuaNesting() {
    if (allowed_) --nestingDepth;
}
int LuaNesting::depth() {
    return nestingDepth;
}

std::shared_ptr<LuaState> LuaState::create(LuaSandbox sandbox) {
    return std::make_shared<LuaState>(std::move(sandbox));
}

LuaState::LuaState(LuaSandbox sandbox)
    : memory_(std::make_unique<LuaMemory>(sandbox.limits)), sandbox_(std::move(sandbox)) {
    L_ = lua_newstate(&LuaMemory::allocate, memory_.get());
    if (!L_) {
        trace("Lua: cannot create a state (out of memory)");
        return;
    }
    lua_atpanic(L_, panic);
    if (lua_cpcall(L_, openSandbox, this) != 0 || lua_cpcall(L_, makeEntries, nullptr) != 0) {
        trace("Lua: cannot open the libraries: " + errorText(L_, -1));
        lua_close(L_);
        L_ = nullptr;
        return;
    }
    // Count hooks never run inside compiled traces: a state with a budget stays interpreted (after
    // the libraries: opening jit turns compilation on).
    if (sandbox_.limits.loadBudget.count() > 0 || sandbox_.limits.callBudget.count() > 0)
        luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
}

LuaState::~LuaState() {
    if (L_) lua_close(L_);
}

template <class Entry> int LuaState::guarded(std::chrono::milliseconds budget, Entry&& entry) {
    LuaBudget::Scope scope(L_, budget);
    int rc = entry();
    if (scope.expired()) late_ = true;
    return rc;
}

LuaState::Limit LuaState::takeLimitHit() {
    bool late = late_;
    late_ = false;
    bool refused = memory_ && memory_->takeRefused();
    if (late) return Limit::Time;
    return refused ? Limit::Memory : Limit::None;
}

std::optional<std::string> LuaState::runFile(const std::string& path) {
    if (!L_) return std::string("no Lua state");
    auto keep = shared_from_this();
    std::string error;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !regularFile(path))
        return "cannot open " + path + " (not a file)";
    FileRun run{path.c_str(), nullptr, 0, nullptr, &error};
    int top = lua_gettop(L_);
    if (guarded(sandbox_.limits.loadBudget, [&] { return lua_cpcall(L_, runThunk, &run); }) != 0)
        error = errorText(L_, -1);
    lua_settop(L_, top);
    if (error.empty()) return std::nullopt;
    return error;
}

std::optional<std::string> LuaState::runString(std::string_view code, const std::string& chunkName) {
    if (!L_) return std::string("no Lua state");
    auto keep = shared_from_this();
    std::string error;
    FileRun run{nullptr, code.data(), code.size(), chunkName.c_str(), &error};
    int top = lua_gettop(L_);
    if (guarded(sandbox_.limits.loadBudget, [&] { return lua_cpcall(L_, runThunk, &run); }) != 0)
        error = errorText(L_, -1);
    lua_settop(L_, top);
    if (error.empty()) return std::nullopt;
    return error;
}

LuaState::CallResult LuaState::call(const std::string& name, std::span<const Dynamic> args) {
    return call(name, args, sandbox_.limits.callBudget);
}

LuaState::CallResult LuaState::call(const std::string& name, std::span<const Dynamic> args,
                                    std::chrono::milliseconds budget) {
    CallResult out;
    if (!L_) return out;
    LuaNesting nesting;
    if (!nesting.allowed()) {
        trace("Lua calls nested deeper than " + std::to_string(LuaNesting::kMaxNesting) + " levels: \"" +
              name + "\" skipped");
        out.status = CallStatus::TooDeep;
        return out;
    }
    auto keep = shared_from_this();
    CallRun run{&name, args, &out};
    int top = lua_gettop(L_);
    if (guarded(budget, [&] { return protectedCall(L_, callEntry, &run); }) != 0) {
        out.status = CallStatus::Failed;
        out.error = errorText(L_, -1);
    }
    lua_settop(L_, top);
    return out;
}

void LuaState::setGlobal(const std::string& name, const Dynamic& value) {
    if (!L_) return;
    auto keep = shared_from_this();
    GlobalRun run{&name, &value, nullptr};
    int top = lua_gettop(L_);
    if (guarded(sandbox_.limits.callBudget, [&] { return protectedCall(L_, setEntry, &run); }) != 0)
        trace("Lua: cannot set " + name + ": " + errorText(L_, -1));
    lua_settop(L_, top);
}

Dynamic LuaState::getGlobal(const std::string& name) {
    if (!L_) return {};
    auto keep = shared_from_this();
    Dynamic out;
    GlobalRun run{&name, nullptr, &out};
    int top = lua_gettop(L_);
    if (guarded(sandbox_.limits.callBudget, [&] { return protectedCall(L_, getEntry, &run); }) != 0)
        out = Dynamic();
    lua_settop(L_, top);
    return out;
}

void LuaState::registerFunction(const std::string& name, Function fn) {
    if (!L_) return;
    if (!functions_.contains(name)) order_.push_back(name);
    functions_[name] = std::move(fn);
    RegisterRun run{&name, &LuaDispatch::entry};
    int top = lua_gettop(L_);
    if (guarded(sandbox_.limits.callBudget, [&] { return lua_cpcall(L_, registerThunk, &run); }) != 0)
        trace("Lua: cannot register " + name);
    lua_settop(L_, top);
}

std::optional<std::string> LuaState::readablePath(std::string_view name) const {
    for (const auto& root : sandbox_.readRoots) {
        if (name.size() <= root.size() || name.compare(0, root.size(), root) != 0) continue;
        char sep = name[root.size()];
        if (sep != '/' && sep != '\\') continue;
        auto path = files::resolveContained(root, name.substr(root.size() + 1));
        if (path && regularFile(*path)) return path->string();
    }
    return std::nullopt;
}

} // namespace talvi
