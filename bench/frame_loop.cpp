// The frame loop's own cost per update with 1000 idle objects (headless, simulated clock).
#include "engine/core/Application.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxObject.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
struct IdleState : FlxState {
    void create() override {
        for (int i = 0; i < 1000; ++i)
            add(std::make_shared<FlxObject>(i, i, 10, 10));
    }
};
} // namespace

static void BM_FrameLoopUpdate1000Idle(benchmark::State& st) {
    auto clock = std::make_shared<talvi::SimulatedClock>();
    talvi::Application::initHeadless(clock);
    {
        FlxGame game(
            1280, 720, [] { return std::make_shared<IdleState>(); }, 1, 120, 120);
        game.update();
        for (auto _ : st) {
            clock->advance(1.0 / 120);
            game.update();
            game.draw();
        }
    }
    talvi::Application::shutdown();
}
BENCHMARK(BM_FrameLoopUpdate1000Idle);

// The real clock waiting out 120 frames a second with nothing to do: the game thread's CPU while it
// waits (cores) and how late it wakes (mean and worst, in ms).
static void BM_RealClockWaitAt120(benchmark::State& st) {
    talvi::RealClock clock;
    auto threadCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    double cpu = 0, wall = 0, late = 0, worst = 0;
    int waits = 0;
    for (auto _ : st) {
        const double c0 = threadCpu(), t0 = clock.now();
        double next = t0;
        for (int i = 0; i < 120; ++i) {
            next += 1.0 / 120;
            clock.sleepUntil(next);
            const double l = clock.now() - next;
            late += l;
            worst = std::max(worst, l);
            ++waits;
        }
        cpu += threadCpu() - c0;
        wall += clock.now() - t0;
    }
    st.counters["cores"] = cpu / wall;
    st.counters["late_mean_ms"] = late / waits * 1e3;
    st.counters["late_max_ms"] = worst * 1e3;
}
BENCHMARK(BM_RealClockWaitAt120)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
