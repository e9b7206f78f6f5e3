/*
 * Runs FlxTimer objects on a FlxTimerManager owned by the test fixture, so time passes only
 * through update(dt). The callbacks record loopsLeft() and elapsedLoops() as they fire, and the
 * manager's size then tells whether a timer was dropped or kept. Several timers are started from a
 * temporary pointer, so the manager has to keep a running timer alive by itself.
 */
#include "engine/tween/FlxTimer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class Timers : public ::testing::Test {
  protected:
    FlxTimerManager manager;
    std::shared_ptr<FlxTimer> make() { return std::make_shared<FlxTimer>(&manager); }
};

struct Firing {
    int loopsLeft, elapsedLoops;
    bool operator==(const Firing&) const = default;
};

} // namespace

TEST_F(Timers, FiniteLoopsCountDownAndLeaveAtTheEnd) {
    std::vector<Firing> firings;
    auto t = make();
    t->start(
        0.5,
        [&](FlxTimer& tm) {
            firings.push_back({tm.loopsLeft(), tm.elapsedLoops()});
        },
        3);
    // Loops end at 0.5, 1.0 and 1.5 s, that is on steps 2, 4 and 6. The last two steps must find
    // nothing left to fire.
    for (int i = 0; i < 8; ++i)
        manager.update(0.25);
    EXPECT_EQ(firings, (std::vector<Firing>{{2, 1}, {1, 2}, {0, 3}}));
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(Timers, EndlessTimerCountsBelowZero) {
    std::vector<int> left;
    make()->start(
        1, [&](FlxTimer& tm) { left.push_back(tm.loopsLeft()); }, 0);
    // A loop count of 0 means endless: the count goes on from 0 to -1, -2, -3 and the timer stays
    // listed.
    for (int i = 0; i < 3; ++i)
        manager.update(1);
    EXPECT_EQ(left, (std::vector<int>{-1, -2, -3}));
    EXPECT_EQ(manager.size(), 1u);
}

TEST_F(Timers, AtMostOneCallbackPerFrame) {
    std::vector<Firing> firings;
    auto t = make();
    t->start(
        0.25,
        [&](FlxTimer& tm) {
            firings.push_back({tm.loopsLeft(), tm.elapsedLoops()});
        },
        10);
    manager.update(1.1); // four loops pass in one frame
    // 1.1 s holds four whole loops of 0.25 s, so the one callback sees 10 - 4 = 6 left, and the
    // remaining 0.1 s counts towards the fifth loop.
    EXPECT_EQ(firings, (std::vector<Firing>{{6, 4}}));
    EXPECT_NEAR(t->elapsedTime(), 0.1, 1e-12);
    manager.update(10); // the rest at once: one last callback
    EXPECT_EQ(firings.back(), (Firing{0, 10}));
    EXPECT_EQ(firings.size(), 2u);
    EXPECT_TRUE(t->finished);
}

TEST_F(Timers, ZeroLengthEndlessTimerFiresOncePerFrame) {
    int fired = 0;
    make()->start(
        0, [&](FlxTimer&) { ++fired; }, 0);
    for (int i = 0; i < 5; ++i)
        manager.update(1.0 / 60);
    EXPECT_EQ(fired, 5);
}

TEST_F(Timers, ResetFromInsideTheCallback) {
    int fired = 0;
    auto t = make();
    t->start(1, [&](FlxTimer& tm) {
        // The timer has a single loop, so each reset happens as it is about to finish. It must be
        // kept with the new length instead of being dropped after the callback.
        if (++fired < 3) tm.reset(0.5);
    });
    manager.update(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t->finished);
    EXPECT_DOUBLE_EQ(t->time, 0.5);
    manager.update(0.5);
    manager.update(0.5);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(Timers, ProgressAndTimeLeft) {
    auto t = make();
    t->start(2, nullptr, 1);
    manager.update(0.5);
    EXPECT_DOUBLE_EQ(t->progress(), 0.25);
    EXPECT_DOUBLE_EQ(t->timeLeft(), 1.5);
    t->active = false; // held where it is
    manager.update(5);
    EXPECT_DOUBLE_EQ(t->timeLeft(), 1.5);
    t->active = true;
    manager.update(1.5);
    EXPECT_TRUE(t->finished);
    EXPECT_DOUBLE_EQ(t->progress(), 1);
}

TEST_F(Timers, CancelledTimersNeverFire) {
    int fired = 0;
    auto a = make(), b = make();
    // a's callback cancels b, which ended its loop in the same frame.
    a->start(1, [&](FlxTimer&) { b->cancel(); });
    b->start(1, [&](FlxTimer&) { ++fired; });
    manager.update(1);
    EXPECT_EQ(fired, 0);
    auto c = make();
    c->start(
        1, [&](FlxTimer&) { ++fired; }, 0);
    c->cancel();
    manager.update(5);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(c->active);
    EXPECT_EQ(manager.size(), 0u);
}

TEST_F(Timers, CompleteAllFiresFiniteTimers) {
    std::vector<int> left;
    make()->start(
        5, [&](FlxTimer& tm) { left.push_back(tm.loopsLeft()); }, 3);
    make()->start(
        5, [&](FlxTimer&) { left.push_back(99); }, 0);
    // The three loops collapse into one callback with 0 left. The endless timer has no end to jump
    // to, so it neither fires nor leaves.
    manager.completeAll();
    EXPECT_EQ(left, std::vector<int>{0});
    EXPECT_EQ(manager.size(), 1u);
}
