#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/script/LuaLimits.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace talvi {

// What a script may reach beyond its own state: files it can read, load or require, as folders
// relative to the working directory (a name that leaves them (absolute, "..", links out) is missing,
// and so is anything but a regular file); the environment variables os.getenv answers (nil for the
// rest); the time and memory it may take.
struct LuaSandbox {
    LuaSandbox() = default;
    LuaSandbox(std::vector<std::string> roots) : readRoots(std::move(roots)) {}

    std::vector<std::string> readRoots{"assets", "mods"};
    std::vector<std::string> environment{"USER",     "USERNAME", "LOGNAME",  "HOME",       "LANG",
                                         "LANGUAGE", "LC_ALL",   "LC_CTYPE", "LC_MESSAGES"};
    LuaLimits limits;
};

// Nested entries into Lua states (a callback that raises a broadcast that builds a script...). Deeper
// than kMaxNesting the entry is refused, so a script that adds itself in its own start-up ends.
class LuaNesting {
  public:
    static constexpr int kMaxNesting = 16;
    LuaNesting();
    ~LuaNesting();
    LuaNesting(const LuaNesting&) = delete;
    LuaNesting& operator=(const LuaNesting&) = delete;
    bool allowed() const { return allowed_; }
    static int depth();

  private:
    bool allowed_;
};

// One sandboxed LuaJIT state with its own table of game functions.
//
// Safe libraries only: base, string, table, math, bit, coroutine, jit; os with time, clock, date and
// getenv; io that reads files under the sandbox's folders (and the standard streams); debug with
// traceback alone; require of Lua files under those folders. Code loads as text only. A state with
// a time budget runs interpreted (LuaBudget), and jit.on cannot turn compilation back on.
//
// Every entry from C++ runs under a protected call, and errors of game functions (C++ exceptions)
// become Lua errors only after the C++ frames of the call are gone. Held by shared_ptr: an entry
// keeps its state alive, so a state released during one of its own calls closes when that call ends.
class LuaState : public std::enable_shared_from_this<LuaState> {
  public:
    using Function = std::function<Dynamic(std::span<const Dynamic> args)>;
    static constexpr int kMaxArguments = 5;

    static std::shared_ptr<LuaState> create(LuaSandbox sandbox = {});
    explicit LuaState(LuaSandbox sandbox);
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Loads a text file or chunk and runs it. The error text when loading or running fails (any
    // raised value counts).
    std::optional<std::string> runFile(const std::string& path);
    std::optional<std::string> runString(std::string_view code, const std::string& chunkName = "=chunk");

    enum class CallStatus {
        Ok,          // value is the converted result
        Missing,     // the global is nil: nothing ran
        Failed,      // not callable, or raised an error (error holds its text)
        Unsupported, // returned a function, userdata or thread
        TooDeep,     // refused by LuaNesting
    };
    struct CallResult {
        CallStatus status = CallStatus::Missing;
        Dynamic value;
        std::string error;
    };
    // Calls the global function `name` with one result; the stack is left as found.
    CallResult call(const std::string& name, std::span<const Dynamic> args);
    // The same with its own time budget instead of the sandbox's call budget.
    CallResult call(const std::string& name, std::span<const Dynamic> args, std::chrono::milliseconds budget);

    // What the last entry ran into: its time budget, or the memory cap (also when the script caught
    // the error itself). Reading clears it.
    enum class Limit { None, Time, Memory };
    Limit takeLimitHit();
    // Bytes this state holds.
    size_t memoryUsed() const { return memory_ ? memory_->used() : 0; }

    void setGlobal(const std::string& name, const Dynamic& value);
    Dynamic getGlobal(const std::string& name);

    // Enters or replaces `name` in this state's function table and sets the global of that name to a
    // native function that carries the name. At most kMaxArguments arguments reach `fn`.
    void registerFunction(const std::string& name, Function fn);
    // Names in the order they were first registered.
    const std::vector<std::string>& functionNames() const { return order_; }

    const LuaSandbox& sandbox() const { return sandbox_; }
    // The existing file for a script-given path under one of the sandbox's folders.
    std::optional<std::string> readablePath(std::string_view name) const;

    lua_State* raw() const { return L_; }

  private:
    friend struct LuaDispatch;
    // Runs a protected entry under a budget; remembers when it ran late.
    template <class Entry> int guarded(std::chrono::milliseconds budget, Entry&& entry);

    std::unique_ptr<LuaMemory> memory_;
    lua_State* L_ = nullptr;
    bool late_ = false;
    LuaSandbox sandbox_;
    // Looked up by the name a script called, in place: no string is made per call.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Function, NameHash, std::equal_to<>> functions_;
    std::vector<std::string> order_;
};

} // namespace talvi
