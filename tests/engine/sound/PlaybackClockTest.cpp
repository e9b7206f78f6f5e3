#include "engine/sound/PlaybackClock.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using talvi::PlaybackClock;

namespace {

// A device that mixes ahead in periods: its reported position jumps by one period at each mix.
struct SteppedDevice {
    double period, startDelay;
    double position(double t) const {
        if (t < startDelay) return 0;
        return std::floor((t - startDelay) / period) * period + period;
    }
};

} // namespace

TEST(PlaybackClock, SmoothsSteppedPositionWithoutRunningBackwards) {
    struct Case {
        double period, startDelay;
    };
    const Case cases[] = {{0.023, 0.0}, {0.023, 0.011}, {0.010, 0.004}, {0.046, 0.030}};
    for (const auto& c : cases) {
        SteppedDevice dev{c.period, c.startDelay};
        PlaybackClock clock;
        clock.reset(0, 0);
        double prev = 0, largestJump = 0, worstLate = 0;
        for (int ms = 1; ms <= 20000; ++ms) {
            double t = ms / 1000.0;
            double shown = clock.read(dev.position(t), t);
            ASSERT_GE(shown, prev) << "backwards at " << t;
            if (t > 1) {
                largestJump = std::max(largestJump, shown - prev);
                // The device's position continues between its steps: shown should sit on it.
                double truth = t - c.startDelay + c.period;
                worstLate = std::max(worstLate, std::abs(shown - truth));
            }
            prev = shown;
        }
        EXPECT_LT(largestJump, 0.0012) << c.period;
        EXPECT_LT(worstLate, 0.0015) << c.period;
    }
}

TEST(PlaybackClock, ExactSourcePassesThrough) {
    PlaybackClock clock;
    clock.reset(2.0, 10.0);
    for (double dt : {0.001, 0.5, 3.25})
        EXPECT_DOUBLE_EQ(clock.read(2.0 + dt, 10.0 + dt), 2.0 + dt);
}

TEST(PlaybackClock, DeviceThatStallsIsHeldNotOvertaken) {
    PlaybackClock clock;
    clock.reset(0, 0);
    clock.read(0.01, 0.01);
    double before = clock.read(0.5, 0.5);
    // The device stops moving: the shown time runs ahead at most a little, then waits.
    double later = 0;
    for (int ms = 501; ms < 2000; ++ms)
        later = clock.read(0.5, ms / 1000.0);
    EXPECT_GE(later, before);
    EXPECT_LT(later, 0.5 + 0.12);
    // A start that never moves the device is not run on without end either.
    PlaybackClock idle;
    idle.reset(1.0, 0);
    EXPECT_LE(idle.read(1.0, 5.0), 1.0 + 0.1);
}

TEST(PlaybackClock, TimedReadingIsTakenAsItIs) {
    PlaybackClock clock;
    clock.reset(2.0, 10.0);
    // The first reading after a reset: the device was at 2.0 when the clock read 9.99.
    EXPECT_DOUBLE_EQ(clock.readAt(2.0, 9.99, 10.0), 2.01);
    for (double dt : {0.004, 0.1, 2.5})
        EXPECT_DOUBLE_EQ(clock.readAt(2.007 + dt, 10.0 + dt - 0.003, 10.0 + dt), 2.01 + dt);
    // Never before where it was put.
    PlaybackClock start;
    start.reset(1.0, 5.0);
    EXPECT_DOUBLE_EQ(start.readAt(0.9999, 5.0, 5.0), 1.0);
}

// The device's time moves under the shown time (a better reading, a device that fell behind):
// small moves are taken gradually, a big one ahead at once, a big one behind by holding.
TEST(PlaybackClock, TimedCorrectionsAreBoundedAndNeverRunBackwards) {
    struct Case {
        double move;             // seconds the device time moves at 1 s
        double maxStep, minStep; // bounds of the shown step per 1 ms read after the move
        double settledBy;        // seconds after the move by which it shows the device time again
    };
    const Case cases[] = {
        {+0.010, 0.00125, 0.00100, 0.045}, // ahead: at most a quarter faster
        {+0.050, 0.05100, 0.00100, 0.002}, // far ahead: taken at once
        {-0.005, 0.00100, 0.00090, 0.055}, // behind: at most a tenth slower
        {-0.050, 0.00100, 0.00000, 0.055}, // far behind: held
    };
    for (const auto& c : cases) {
        PlaybackClock clock;
        clock.reset(0, 0);
        double prev = clock.readAt(0, 0, 0), settled = -1;
        for (int ms = 1; ms <= 1200; ++ms) {
            double t = ms / 1000.0;
            double device = t + (t >= 1.0 ? c.move : 0);
            double shown = clock.readAt(device, t, t);
            double step = shown - prev;
            ASSERT_GE(step, 0) << c.move << " at " << t;
            if (t > 1.0) {
                EXPECT_LE(step, c.maxStep + 1e-9) << c.move << " at " << t;
                if (settled < 0) {
                    EXPECT_GE(step, c.minStep - 1e-9) << c.move << " at " << t;
                }
            }
            if (t >= 1.0 && settled < 0 && std::abs(shown - device) < 1e-9) settled = t - 1.0;
            prev = shown;
        }
        EXPECT_GE(settled, 0) << c.move;
        EXPECT_LE(settled, c.settledBy) << c.move;
    }
}
