#include "engine/script/LuaLimits.h"

#include <lua.hpp>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace talvi {

namespace {
std::atomic<size_t> totalHeld{0};
std::atomic<size_t> totalGrowth{0};
} // namespace

LuaMemory::~LuaMemory() {
    totalHeld.fetch_sub(used_, std::memory_order_relaxed);
}

void* LuaMemory::allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* self = static_cast<LuaMemory*>(ud);
    size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(ptr);
        self->used_ -= old;
        totalHeld.fetch_sub(old, std::memory_order_relaxed);
        return nullptr;
    }
    if (newSize > old) {
        size_t grow = newSize - old;
        if ((self->stateCap_ && self->used_ + grow > self->stateCap_) ||
            (self->totalCap_ && totalHeld.load(std::memory_order_relaxed) + grow > self->totalCap_)) {
            self->refused_ = true;
            return nullptr;
        }
    }
    void* p = std::realloc(ptr, newSize);
    if (!p) {
        if (newSize <= old) return ptr; // a shrink that failed keeps the larger block
        self->refused_ = true;
        return nullptr;
    }
    if (newSize > old) {
        self->used_ += newSize - old;
        totalHeld.fetch_add(newSize - old, std::memory_order_relaxed);
        totalGrowth.fetch_add(newSize - old, std::memory_order_relaxed);
    } else {
        self->used_ -= old - newSize;
        totalHeld.fetch_sub(old - newSize, std::memory_order_relaxed);
    }
    return p;
}

bool LuaMemory::takeRefused() {
    bool r = refused_;
    refused_ = false;
    return r;
}

size_t LuaMemory::totalUsed() {
    return totalHeld.load(std::memory_order_relaxed);
}

size_t LuaMemory::totalAllocated() {
    return totalGrowth.load(std::memory_order_relaxed);
}

namespace {

// Entries with a budget, innermost last (entries nest on the one thread that runs scripts).
struct Watched {
    lua_State* L;
    std::chrono::steady_clock::time_point deadline;
    bool expired = false;
};

// How often the watchdog looks: a late entry stops within this much of its deadline.
constexpr auto kWatchPeriod = std::chrono::milliseconds(10);

struct Watchdog {
    std::mutex mutex;
    std::vector<Watched> entries;
    std::thread thread;

    Watchdog() {
        thread = std::thread([this] { run(); });
        thread.detach(); // lives as long as the process; it only ever sleeps or looks
    }

    static void hook(lua_State* L, lua_Debug*) { luaL_error(L, "%s", LuaBudget::kMessage); }

    void run() {
        for (;;) {
            std::this_thread::sleep_for(kWatchPeriod);
            std::lock_guard lock(mutex);
            auto now = std::chrono::steady_clock::now();
            for (auto& e : entries) {
                if (e.expired || now < e.deadline) continue;
                e.expired = true;
                // Safe from another thread: the hook is only installed here, under the lock that
                // the entry's end takes before it removes the hook and before the state can close.
                lua_sethook(e.L, hook, LUA_MASKCOUNT, 1);
            }
        }
    }
};

Watchdog& watchdog() {
    static auto* w = new Watchdog; // never destroyed: its thread may still be looking at exit
    return *w;
}

} // namespace

LuaBudget::Scope::Scope(lua_State* L, std::chrono::milliseconds budget) : L_(L) {
    if (!L || budget.count() <= 0) return;
    auto& w = watchdog();
    std::lock_guard lock(w.mutex);
    slot_ = int(w.entries.size());
    w.entries.push_back({L, std::chrono::steady_clock::now() + budget});
}

LuaBudget::Scope::~Scope() {
    if (slot_ < 0) return;
    auto& w = watchdog();
    std::lock_guard lock(w.mutex);
    bool expired = w.entries[size_t(slot_)].expired;
    w.entries.resize(size_t(slot_));
    if (!expired) return;
    for (const auto& e : w.entries)
        if (e.L == L_ && e.expired) return; // an outer entry of the state is late as well
    lua_sethook(L_, nullptr, 0, 0);
}

bool LuaBudget::late(lua_State* L) {
    return lua_gethook(L) == &Watchdog::hook;
}

bool LuaBudget::Scope::expired() const {
    if (slot_ < 0) return false;
    auto& w = watchdog();
    std::lock_guard lock(w.mutex);
    return w.entries[size_t(slot_)].expired;
}

} // namespace talvi
