#include "engine/script/LuaLimits.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <thread>

namespace talvi {

namespace {
std::atomic<size_t> totalHeld{0};
std::atomic<size_t> totalGrowth{0};
std::atomic<size_t> growthCount{0};

// States allocate on the one thread that runs scripts: the counters are atomic only so that other
// threads may read them, and are written without a locked instruction.
void add(std::atomic<size_t>& counter, size_t n) {
    counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}
} // namespace

LuaMemory::~LuaMemory() {
    add(totalHeld, 0 - used_);
}

void* LuaMemory::allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* self = static_cast<LuaMemory*>(ud);
    size_t old = ptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(ptr);
        self->used_ -= old;
        add(totalHeld, 0 - old);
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
        add(totalHeld, newSize - old);
        add(totalGrowth, newSize - old);
        add(growthCount, 1);
    } else {
        self->used_ -= old - newSize;
        add(totalHeld, 0 - (old - newSize));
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

size_t LuaMemory::totalAllocations() {
    return growthCount.load(std::memory_order_relaxed);
}

namespace {

// Entries with a budget, one slot per nesting level (entries nest on the one thread that runs
// scripts). An entry costs the script thread no clock read and no lock: it stamps its slot with a new
// generation, and the watchdog, looking every kWatchPeriod, times each generation it keeps seeing.
constexpr int kSlots = 64;
constexpr auto kWatchPeriod = std::chrono::milliseconds(10);

struct Slot {
    std::atomic<uint64_t> generation{0};
    std::atomic<lua_State*> state{nullptr};
    std::atomic<int64_t> budgetMs{0};
    std::atomic<bool> expired{false};
    // Set while the watchdog works on the slot's state: the entry's end waits for it before the
    // state may close.
    std::atomic<bool> busy{false};
};

struct Watchdog {
    Slot slots[kSlots];
    int depth = 0; // script thread only

    Watchdog() {
        std::thread([this] { run(); }).detach();
    } // looks as long as the process lives

    static void hook(lua_State* L, lua_Debug*) { luaL_error(L, "%s", LuaBudget::kMessage); }

    void run() {
        uint64_t seen[kSlots] = {};
        std::chrono::steady_clock::time_point since[kSlots];
        for (;;) {
            std::this_thread::sleep_for(kWatchPeriod);
            auto now = std::chrono::steady_clock::now();
            for (int i = 0; i < kSlots; ++i) {
                Slot& s = slots[i];
                s.busy.store(true);
                lua_State* L = s.state.load();
                uint64_t gen = s.generation.load();
                if (!L) {
                    s.busy.store(false);
                    continue;
                }
                if (gen != seen[i]) {
                    seen[i] = gen;
                    since[i] = now;
                } else if (!s.expired.load() &&
                           now - since[i] >= std::chrono::milliseconds(s.budgetMs.load())) {
                    s.expired.store(true);
                    // From this thread on purpose: LuaJIT's own interrupt does the same from a signal.
                    lua_sethook(L, hook, LUA_MASKCOUNT, 1);
                }
                s.busy.store(false);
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
    if (w.depth >= kSlots) return; // deeper entries run under the outer ones' budgets
    slot_ = w.depth++;
    Slot& s = w.slots[slot_];
    s.expired.store(false, std::memory_order_relaxed);
    s.budgetMs.store(budget.count(), std::memory_order_relaxed);
    s.generation.store(s.generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    s.state.store(L, std::memory_order_release);
}

LuaBudget::Scope::~Scope() {
    if (slot_ < 0) return;
    auto& w = watchdog();
    Slot& s = w.slots[slot_];
    s.state.store(nullptr); // sequentially consistent with the watchdog's busy flag
    while (s.busy.load())
        std::this_thread::yield();
    --w.depth;
    if (!s.expired.load()) return;
    for (int i = 0; i < w.depth; ++i)
        if (w.slots[i].state.load() == L_ && w.slots[i].expired.load()) return; // an outer entry is late too
    lua_sethook(L_, nullptr, 0, 0);
}

bool LuaBudget::late(lua_State* L) {
    return lua_gethook(L) == &Watchdog::hook;
}

bool LuaBudget::Scope::expired() const {
    return slot_ >= 0 && watchdog().slots[slot_].expired.load();
}

} // namespace talvi
