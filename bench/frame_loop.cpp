// The frame loop's own cost per update with 1000 idle objects (headless, simulated clock).
#include "engine/core/Application.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxObject.h"

#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();
