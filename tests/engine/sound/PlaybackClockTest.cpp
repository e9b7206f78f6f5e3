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
