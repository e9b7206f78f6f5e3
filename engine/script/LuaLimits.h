#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>

struct lua_State;

namespace talvi {

// How long one entry into a state may run and how much memory states may hold. Zero means no limit.
// The host that owns the states decides the values; nothing in a script can change them.
struct LuaLimits {
    std::chrono::milliseconds loadBudget{0}; // running a file or chunk
    std::chrono::milliseconds callBudget{0}; // a call, and setting or reading a global
    size_t stateMemory = 0;                  // bytes one state may hold
    size_t totalMemory = 0;                  // bytes all states with a limit may hold together
};

// The memory of one state: a counting allocator for lua_newstate. Past either cap an allocation
// fails and Lua raises "not enough memory" in the script; freeing and shrinking always succeed.
class LuaMemory {
  public:
    explicit LuaMemory(const LuaLimits& limits)
        : stateCap_(limits.stateMemory), totalCap_(limits.totalMemory) {}
    ~LuaMemory();
    LuaMemory(const LuaMemory&) = delete;
    LuaMemory& operator=(const LuaMemory&) = delete;

    static void* allocate(void* self, void* ptr, size_t oldSize, size_t newSize);

    size_t used() const { return used_; }
    // True once an allocation was refused since the last call.
    bool takeRefused();
    // Bytes held by all states together.
    static size_t totalUsed();
    // Bytes ever allocated by all states (growth only), and how many allocations or growths that
    // took: per-frame figures are differences of them.
    static size_t totalAllocated();
    static size_t totalAllocations();

  private:
    size_t used_ = 0;
    bool refused_ = false;
    size_t stateCap_, totalCap_;
};

// Stops entries into a state that run past their time. LuaJIT runs no hooks inside compiled traces,
// so states with a budget run interpreted; a watchdog thread sets a count hook on a state whose entry
// is late, and from then on every instruction of that state raises the budget error, also inside the
// script's own pcall, until the entry has returned.
class LuaBudget {
  public:
    // The error text a late script sees.
    static constexpr const char* kMessage = "script stopped: it ran past its time budget";
    // True while an entry of the state runs late (its instructions raise the budget error).
    static bool late(lua_State* L);

    // Marks one entry into L; a zero budget marks nothing.
    class Scope {
      public:
        Scope(lua_State* L, std::chrono::milliseconds budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // True when this entry was stopped for running late.
        bool expired() const;

      private:
        lua_State* L_;
        int slot_ = -1;
    };
};

} // namespace talvi
