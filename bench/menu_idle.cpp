// The real game loop waiting in a menu for a key (the flashing-lights warning, the title, the main
// menu), in a window (under Xvfb, or SDL's offscreen driver without a display): the CPU the process
// takes in all its threads (the GL driver's among them) per second and per frame, the frames drawn,
// the full-screen passes of a frame the renderer counts (none for a frame that repeated the picture
// shown, which is neither drawn nor shown) and the frames that were drawn. Noisy on a shared machine.
#include "WindowRoad.h"

#include "menus/FlashingState.h"
#include "menus/MainMenuState.h"
#include "menus/TitleState.h"
#include "shell/FlxTransitionableState.h"
#include "shell/MusicBeatState.h"

#include "engine/core/Application.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

double processCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class Screen> void waitInMenu(benchmark::State& state, void (*prepare)() = nullptr) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    talvi::test::WindowRoad road("talvi-bench-menu");
    if (!road.game) {
        state.SkipWithError("no game");
        return;
    }
    auto& game = *road.game;
    // After the road's start, which sets every class's statics to their initial values.
    if (prepare) prepare();
    road.run(0.5);
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<Screen>());
    road.until([&] { return road.is<Screen>(); });
    road.run(1.5);
    auto& r = talvi::Application::current()->renderer();
    double cpu = 0, wall = 0, passes = 0;
    int frames = 0, drawn = 0;
    for (auto _ : state) {
        const double c0 = processCpu();
        const auto t0 = talvi::test::WindowRoad::Clock::now();
        const int d0 = game.drawsRun();
        int last = d0;
        while (talvi::test::WindowRoad::Clock::now() - t0 < std::chrono::seconds(2)) {
            game.step();
            if (game.drawsRun() != last) {
                last = game.drawsRun();
                const auto stats = r.lastFrameStats();
                if (!stats.repeated) {
                    passes += stats.fullScreenPasses();
                    ++drawn;
                }
            }
        }
        cpu += processCpu() - c0;
        wall += std::chrono::duration<double>(talvi::test::WindowRoad::Clock::now() - t0).count();
        frames += game.drawsRun() - d0;
    }
    if (!road.is<Screen>()) state.SkipWithError("the menu left");
    state.counters["cores"] = cpu / wall;
    state.counters["cpu_ms_per_frame"] = frames ? cpu / frames * 1e3 : 0;
    state.counters["fps"] = frames / wall;
    state.counters["passes"] = frames ? passes / frames : 0;
    state.counters["drawn_fps"] = drawn / wall;
}

void BM_MenuIdleFlashingWarning(benchmark::State& state) {
    waitInMenu<FlashingState>(state);
}
void BM_MenuIdleTitle(benchmark::State& state) {
    waitInMenu<TitleState>(state, [] { FlashingState::leftState = true; }); // the warning was answered
}
void BM_MenuIdleMainMenu(benchmark::State& state) {
    waitInMenu<MainMenuState>(state);
}

} // namespace

BENCHMARK(BM_MenuIdleFlashingWarning)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuIdleTitle)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuIdleMainMenu)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
