// Walks that reuse their snapshot storage between runs must still behave as fresh copies: a walk
// nested in another of the same list gets its own snapshot, and changes made during a walk show
// only in the next one.
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxSignal.h"

#include <gtest/gtest.h>

#include <string>

using talvi::OrderedHooks;

TEST(SnapshotWalk, HooksRunNestedAddedAndClearedDuringARun) {
    OrderedHooks<int> hooks;
    std::string seen;
    hooks.add(1, [&](int depth) {
        seen += "a" + std::to_string(depth);
        // The same list run again from inside a hook, twice deep.
        if (depth < 2) hooks.run(depth + 1);
    });
    hooks.add(2, [&](int depth) {
        seen += "b" + std::to_string(depth);
        if (depth == 0) hooks.add(0, [&](int d) { seen += "c" + std::to_string(d); });
    });
    hooks.run(0);
    // Inner runs see a and b only; c, added during the outer run's b, waits for the next run.
    EXPECT_EQ(seen, "a0a1a2b2b1b0");

    seen.clear();
    hooks.run(5);
    EXPECT_EQ(seen, "c5a5b5");

    // A hook that clears the list keeps running, and so do the hooks after it in this run.
    OrderedHooks<> once;
    int later = 0;
    std::string captured = "kept";
    once.add(0, [&, captured] {
        once.clear();
        seen = captured; // its own captures are still alive
    });
    once.add(1, [&] { ++later; });
    once.run();
    EXPECT_EQ(seen, "kept");
    EXPECT_EQ(later, 1);
    once.run();
    EXPECT_EQ(later, 1);
}

TEST(SnapshotWalk, SignalDispatchedFromItsOwnHandler) {
    FlxTypedSignal<int> signal;
    std::string seen;
    FlxTypedSignal<int>::Id second = 0;
    signal.add([&](int n) {
        seen += "x" + std::to_string(n);
        if (n == 0) {
            signal.dispatch(1);
            signal.remove(second); // removed mid-dispatch: not called after
        }
    });
    second = signal.add([&](int n) { seen += "y" + std::to_string(n); });
    signal.addOnce([&](int n) { seen += "o" + std::to_string(n); });
    signal.dispatch(0);
    // The nested dispatch runs the once-handler, so the outer dispatch no longer calls it.
    EXPECT_EQ(seen, "x0x1y1o1");
    seen.clear();
    signal.dispatch(2);
    EXPECT_EQ(seen, "x2");
}
