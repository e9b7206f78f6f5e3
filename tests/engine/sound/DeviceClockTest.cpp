#include "engine/sound/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using talvi::DeviceClock;

namespace {

// A device that mixes `period` seconds at a time on its own schedule (late by nothing), running
// `ppm` slower than the application clock; its clock shows the end of the last mix.
struct MixingDevice {
    double period = 1024.0 / 44100;
    double ppm = 0;
    double shift = 0;     // application seconds it lost (an underrun) ...
    double shiftAt = 1e9; // ... from this moment on
    double stretch() const { return 1 + ppm * 1e-6; }
    // Device seconds mixed by application time t.
    double clockAt(double t) const {
        double local = t >= shiftAt ? t - shift : t;
        return (std::floor(local / (period * stretch())) + 1) * period;
    }
    // The application time at which the device clock stood at `device` (between mixes, it runs on).
    double appOf(double device, double t) const {
        double base = t >= shiftAt ? shift : 0;
        return (device - period) * stretch() + base;
    }
};

// Reads the clock `rate` times a second for `seconds`; the worst error of the mapping after `settle`.
double worstError(const MixingDevice& dev, double rate, double seconds, double settle, DeviceClock& clock) {
    double worst = 0;
    for (long k = 0; k < long(seconds * rate); ++k) {
        double t = 0.0137 + k / rate;
        double d = dev.clockAt(t);
        clock.observe(d, t);
        double mapped = clock.toApp(d);
        EXPECT_LE(mapped, t + 1e-12) << "a reading mapped into the future at " << t;
        if (t > settle) worst = std::max(worst, std::abs(mapped - dev.appOf(d, t)));
    }
    return worst;
}

} // namespace

TEST(DeviceClock, MapsMixesOntoTheApplicationClockAtGameFrameRates) {
    // A device that drifts is followed once its drift is fitted (ten seconds).
    struct Case {
        double rate, ppm, settle, limitMs;
    };
    const Case cases[] = {{30, 0, 5, 0.5},    {60, 0, 5, 0.5},     {120, 0, 5, 0.3},    {240, 0, 5, 0.3},
                          {30, 100, 10, 0.5}, {60, -100, 10, 0.5}, {144, 200, 10, 0.5}, {240, -50, 10, 0.5}};
    for (const auto& c : cases) {
        MixingDevice dev;
        dev.ppm = c.ppm;
        DeviceClock clock;
        EXPECT_LT(worstError(dev, c.rate, 120, c.settle, clock) * 1000, c.limitMs) << c.rate << " " << c.ppm;
        if (c.ppm != 0) {
            EXPECT_NEAR(clock.drift() * 1e6, c.ppm, 20) << c.rate;
        }
    }
}

TEST(DeviceClock, BeforeAnyReadingTheDeviceTimeIsKept) {
    DeviceClock clock;
    EXPECT_FALSE(clock.synced());
    EXPECT_DOUBLE_EQ(clock.toApp(3.5), 3.5);
    clock.observe(1.0, 4.0);
    EXPECT_TRUE(clock.synced());
    EXPECT_DOUBLE_EQ(clock.toApp(1.0), 4.0);
    EXPECT_DOUBLE_EQ(clock.toApp(1.25), 4.25);
}

TEST(DeviceClock, ReadingCloserToAMixIsTakenAtOnce) {
    DeviceClock clock;
    clock.observe(1.0, 1.020); // 20 ms after the mix
    clock.observe(1.0, 1.030); // later in the same period: tells nothing new
    EXPECT_DOUBLE_EQ(clock.toApp(1.0), 1.020);
    clock.observe(1.023, 1.0235); // half a millisecond after the next mix
    EXPECT_NEAR(clock.toApp(1.023), 1.0235, 1e-12);
}

// A device that loses time for good (an underrun) or skips ahead: followed, and its drift fit is not
// thrown off by the step.
TEST(DeviceClock, DeviceThatMovesForGoodIsFollowed) {
    for (double shift : {0.015, 0.003, -0.015, -0.004}) {
        MixingDevice dev;
        dev.shift = shift;
        dev.shiftAt = 40;
        DeviceClock clock;
        double worst = 0;
        for (long k = 0; k < 80 * 60; ++k) {
            double t = 0.0137 + k / 60.0;
            double d = dev.clockAt(t);
            clock.observe(d, t);
            if (t > 44) worst = std::max(worst, std::abs(clock.toApp(d) - dev.appOf(d, t)));
        }
        EXPECT_LT(worst * 1000, 0.5) << shift;
        EXPECT_NEAR(clock.drift() * 1e6, 0, 20) << shift;
    }
}

// Minima read just after each mix scatter little: a drift that stands out of them is followed from
// the fourth second. Minima of frame-rate readings scatter a lot: no drift is believed from so few.
TEST(DeviceClock, ClearDriftIsTakenEarly) {
    struct Case {
        bool afterEachMix;
        double ppm;
    };
    for (const auto& c : {Case{true, 100}, Case{true, -100}, Case{false, 0}, Case{false, 100}}) {
        MixingDevice dev;
        dev.ppm = c.ppm;
        DeviceClock clock;
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> after(0, 0.0002);
        double worst = 0;
        const double step = c.afterEachMix ? dev.period * dev.stretch() : 1 / 30.0;
        for (double t = c.afterEachMix ? 1e-6 : 0.0137; t < 7.5; t += step) {
            const double at = t + (c.afterEachMix ? after(rng) : 0);
            const double d = dev.clockAt(at);
            clock.observe(d, at);
            if (at > 5) worst = std::max(worst, std::abs(clock.toApp(d) - dev.appOf(d, at)));
        }
        if (c.afterEachMix) {
            EXPECT_NEAR(clock.drift() * 1e6, c.ppm, 20) << c.ppm;
            EXPECT_LT(worst * 1000, 0.15) << c.ppm;
        } else {
            EXPECT_EQ(clock.drift(), 0) << c.ppm;
        }
    }
}

namespace {

// A device mixing on its own schedule, `late(k)` seconds after mix k is due, and a sampler that reads
// its clock when the schedule asks, waking 0-0.1 ms late. Per second of the run: readings taken, and
// the worst time from a mix to the first reading after it (of mixes up to `near` late).
struct SampledRun {
    double period = 1024.0 / 44100;
    std::function<double(long)> late;
    double near = 0.002;
    std::vector<double> readingsPerSecond, worstCatch;

    void run(double seconds, DeviceClock& clock, talvi::SampleSchedule& schedule) {
        std::mt19937 rng(4);
        std::uniform_real_distribution<double> wake(0, 0.0001);
        readingsPerSecond.assign(size_t(seconds), 0);
        worstCatch.assign(size_t(seconds), 0);
        long mixes = 0; // done by the reading time
        double t = 0.0003, caught = -1;
        while (t < seconds) {
            while ((mixes + 1) * period + late(mixes + 1) <= t)
                ++mixes;
            const double device = double(mixes) * period;
            clock.observe(device, t);
            const auto second = size_t(t);
            readingsPerSecond[second] += 1;
            const double mixedAt = double(mixes) * period + late(mixes);
            if (mixes > 0 && caught != device && late(mixes) <= near)
                worstCatch[second] = std::max(worstCatch[second], t - mixedAt);
            caught = device;
            const double next = schedule.next(device, t, clock);
            EXPECT_GT(next, t);
            t = next + wake(rng);
        }
    }
};

} // namespace

// Readings land just after each mix, though far fewer than one a millisecond are taken; a mixer
// later than the schedule looks for, or one that stops, is still read every millisecond.
TEST(SampleSchedule, ReadsTheClockJustAfterEachMix) {
    struct Case {
        const char* what;
        std::function<double(long)> late;
        double catchMs, minReadings, maxReadings;
        size_t countFrom = 2; // the second from which the readings are counted
        double period = 1024.0 / 44100;
    };
    std::mt19937 rng(9);
    std::vector<double> lateness(4000);
    for (auto& l : lateness)
        l = std::uniform_real_distribution<double>(0, 0.001)(rng);
    auto from10 = [](long k, double late) { return k * 1024.0 / 44100 > 10 ? late : 0.0; };
    const Case cases[] = {
        {"on time", [](long) { return 0.0; }, 0.2, 43, 200},
        {"0-1 ms late", [&](long k) { return lateness[size_t(k) % lateness.size()]; }, 0.2, 43, 600},
        // Late for good from the tenth second: found at the millisecond until the mapping follows.
        {"falls behind", [&](long k) { return from10(k, 0.006); }, 1.1, 43, 1300},
        // Stops mixing: read every millisecond, waiting for it.
        {"stops", [&](long k) { return from10(k, 1e9); }, 0.2, 900, 1100, 11},
        // Mixes of 64 frames: read every millisecond, not finely.
        {"short mixes", [&](long k) { return lateness[size_t(k) % lateness.size()]; }, 1.2, 900, 1100, 2,
         64.0 / 44100},
    };
    for (const auto& c : cases) {
        SampledRun run;
        run.late = c.late;
        run.period = c.period;
        DeviceClock clock;
        talvi::SampleSchedule schedule;
        run.run(20, clock, schedule);
        EXPECT_NEAR(schedule.period(), run.period, 1e-12) << c.what;
        for (size_t s = 2; s < 20; ++s) {
            EXPECT_LE(run.worstCatch[s] * 1000, c.catchMs) << c.what << ", second " << s;
            if (s < c.countFrom) continue;
            EXPECT_GE(run.readingsPerSecond[s], c.minReadings) << c.what << ", second " << s;
            EXPECT_LE(run.readingsPerSecond[s], c.maxReadings) << c.what << ", second " << s;
        }
    }
}
