// Tweens and timers: the cost of one frame of the global managers with many running.
#include "engine/core/FlxObject.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTweenManager.h"
#include "engine/tween/VarTween.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Measures one manager update with n looping tweens, for 100 and then 10000 objects; setup stays
// outside the timed loop.
void BM_TweenFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::shared_ptr<FlxObject>> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(std::make_shared<FlxObject>());
        // At 1/120 s a step, a length of 1e9 s keeps the tweens from reaching their end during the
        // run.
        FlxTween::tween(objects.back(), {{"x", 100}, {"y", 50}}, 1e9,
                        {.type = FlxTweenType::LOOPING, .ease = &FlxEase::quadInOut});
    }
    for (auto _ : state)
        FlxTween::globalManager.update(1.0 / 120);
    // The manager is global, so tweens left in it would add to the cost of the next run.
    FlxTween::globalManager.clear();
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(10000);

void BM_TimerFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    int fired = 0;
    for (int i = 0; i < n; ++i)
        std::make_shared<FlxTimer>()->start(
            0.05 + i * 1e-4, [&](FlxTimer&) { ++fired; }, 0);
    for (auto _ : state)
        FlxTimer::globalManager.update(1.0 / 120);
    // The callbacks refer to the local fired, so the manager is emptied before this function
    // returns.
    FlxTimer::globalManager.clear();
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_TimerFrame)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
