// Cost of reading a player's 28 digital actions many times per frame, and of one key event.
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/input/FlxActionSet.h"
#include "engine/input/FlxKeyboard.h"

#include <benchmark/benchmark.h>

namespace {
// 28 actions with two keys each, like a bound player set.
std::shared_ptr<FlxActionSet> playerSet() {
    auto set = std::make_shared<FlxActionSet>("player0");
    const int triggers[] = {FlxInputState::PRESSED, FlxInputState::JUST_PRESSED,
                            FlxInputState::JUST_RELEASED};
    for (int i = 0; i < 28; ++i) {
        auto a = std::make_shared<FlxActionDigital>("action" + std::to_string(i));
        a->addKey(FlxKey::A + i % 26, triggers[i % 3]).addKey(FlxKey::LEFT + i % 4, triggers[i % 3]);
        set->add(a);
    }
    return set;
}
} // namespace

// One frame in which every screen-level reader looks at every action ten times.
static void BM_ActionChecksPerFrame(benchmark::State& st) {
    auto clock = std::make_shared<talvi::SimulatedClock>();
    talvi::Application::initHeadless(clock);
    {
        FlxGame game(
            1280, 720, [] { return std::make_shared<FlxState>(); }, 1, 120, 120);
        auto set = playerSet();
        game.update();
        for (auto _ : st) {
            clock->advance(1.0 / 120);
            game.update();
            int hits = 0;
            for (int r = 0; r < 10; ++r)
                for (auto& a : set->digitalActions)
                    hits += a->check();
            benchmark::DoNotOptimize(hits);
        }
    }
    talvi::Application::shutdown();
}
BENCHMARK(BM_ActionChecksPerFrame);

// A key-down and key-up through the keyboard with one listener.
static void BM_KeyEventRoundTrip(benchmark::State& st) {
    FlxKeyboard keys;
    int seen = 0;
    keys.onKeyDown.add([&](const talvi::KeyboardEvent& e) { seen += e.keyCode; });
    SDL_Event down = talvi::makeKeyEvent(FlxKey::D, true), up = talvi::makeKeyEvent(FlxKey::D, false);
    for (auto _ : st) {
        keys.beginFrame();
        keys.handleEvent(down);
        keys.handleEvent(up);
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_KeyEventRoundTrip);
BENCHMARK_MAIN();
