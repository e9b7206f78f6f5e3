// A song of the content pack (Tutorial, bot play) on the real game classes, GL (a hidden window) or
// headless: the resident set and heap while it plays, the time from free play to the song's first
// frame, twenty restarts (time of each, resident set over them) and the chart editor's resident set.
// Figures are noisy on a shared machine: each run reports min and median where it repeats.
#include "HeadlessGame.h"
#include "PlayHarness.h"

#include "editors/ChartingState.h"
#include "menus/FreeplayState.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/FlxTransitionableState.h"
#include "shell/MusicBeatState.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

using talvi::test::PlayHarness;

namespace {

using Clock = std::chrono::steady_clock;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double heapMb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
// The resident set split as the kernel counts it: anonymous (heap, the rasteriser's textures, stacks)
// and file-backed (code and data of the libraries), and the heap's free bytes malloc still holds.
void memoryCounters(benchmark::State& state) {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    long kb = 0;
    while (rollup >> key) {
        if (key == "Anonymous:" && rollup >> kb) state.counters["rss_anon_mb"] = double(kb) / 1024.0;
        if (key == "Rss:" && rollup >> kb) state.counters["rss_mb"] = double(kb) / 1024.0;
        rollup.ignore(1 << 20, '\n');
    }
    state.counters["rss_file_mb"] = state.counters["rss_mb"] - state.counters["rss_anon_mb"];
    // The highest resident set of the process so far: for a run of one song, the peak of its load.
    std::ifstream status("/proc/self/status");
    while (status >> key) {
        if (key == "VmHWM:" && status >> kb) state.counters["rss_peak_mb"] = double(kb) / 1024.0;
        status.ignore(1 << 20, '\n');
    }
    struct mallinfo2 m = mallinfo2();
    state.counters["heap_mb"] = double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
    state.counters["heap_free_mb"] = double(m.fordblks) / (1024.0 * 1024.0);
}
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::unique_ptr<PlayHarness> harness(bool gl, benchmark::State& state) {
    if (gl && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto h = std::make_unique<PlayHarness>(PlayHarness::Options{.botplay = true, .glWindow = gl});
    h->useSong("tutorial");
    try {
        if (!h->start()) state.SkipWithError("the song did not start");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return h;
}

// Frames of simulated time until `done`, at most `limit` frames; true when done.
template <class Done> bool framesUntil(PlayHarness& h, Done done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        h.game().frame();
    }
    return done();
}

// A fresh screen requested now, without the fade; the time until it has drawn its first frame.
template <class Make> double switchAndTime(PlayHarness& h, Make make) {
    std::weak_ptr<FlxState> old = FlxG::state();
    FlxTransitionableState::skipNextTransIn = true;
    const auto t0 = Clock::now();
    MusicBeatState::switchState(make());
    // The frame that performs the switch also draws the new screen once.
    framesUntil(h, [&] { return FlxG::state() && FlxG::state() != old.lock(); });
    return ms(Clock::now() - t0);
}

void BM_SongResident(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        auto h = harness(gl, state);
        if (!h) return;
        framesUntil(*h, [] { return Conductor::songPosition > 3000; });
        memoryCounters(state);
    }
}

void BM_SongLoadFromFreeplay(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    auto h = harness(gl, state);
    if (!h) return;
    std::vector<double> times;
    for (auto _ : state) {
        switchAndTime(*h, [] { return makeState<FreeplayState>(); });
        h->game().frames(30);
        times.push_back(switchAndTime(*h, [] { return LoadingState::getNextState(makeState<PlayState>()); }));
        if (!h->play()) state.SkipWithError("no song after the switch");
    }
    state.counters["min_ms"] = *std::min_element(times.begin(), times.end());
    state.counters["median_ms"] = median(times);
}

void BM_SongRestart(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    auto h = harness(gl, state);
    if (!h) return;
    framesUntil(*h, [] { return Conductor::songPosition > 1000; });
    std::vector<double> times;
    double rssMax = 0, rssFirst = 0;
    for (auto _ : state) {
        times.push_back(switchAndTime(*h, [] { return FlxG::state(); }));
        if (!h->play()) state.SkipWithError("no song after the restart");
        framesUntil(*h, [] { return Conductor::songPosition > 500; });
        rssMax = std::max(rssMax, residentMb());
        if (rssFirst == 0) rssFirst = residentMb();
    }
    state.counters["min_ms"] = *std::min_element(times.begin(), times.end());
    state.counters["median_ms"] = median(times);
    state.counters["rss_first_mb"] = rssFirst;
    state.counters["rss_max_mb"] = rssMax;
    state.counters["rss_last_mb"] = residentMb();
    state.counters["heap_last_mb"] = heapMb();
}

void BM_ChartEditorResident(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        auto h = harness(gl, state);
        if (!h) return;
        framesUntil(*h, [] { return Conductor::songPosition > 1000; });
        switchAndTime(*h, [] { return makeState<ChartingState>(); });
        h->game().frames(60);
        memoryCounters(state);
    }
}

// Three 32 MB textures made, drawn for five frames and dropped, again and again, as screens do: the
// resident set must stay flat (a software rasteriser frees them only once their frames are waited for).
void BM_TextureChurnGL(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    talvi::WindowAttributes a;
    a.hidden = true;
    a.title = "texture churn bench";
    try {
        talvi::Application::initWindowed(a);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto& r = talvi::Application::current()->renderer();
    std::vector<uint8_t> px(size_t(4096) * 2048 * 4, 200);
    double first = 0;
    for (auto _ : state) {
        std::vector<talvi::TexturePtr> textures;
        for (int i = 0; i < 3; ++i)
            textures.push_back(r.createTexture(4096, 2048, px.data()));
        for (int f = 0; f < 5; ++f) {
            r.beginFrame(1280, 720, 0xFF000000);
            for (auto& t : textures) {
                talvi::DrawState st;
                st.texture = t;
                talvi::Vertex q[4] = {{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0},
                                      {1280, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0},
                                      {1280, 720, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
                                      {0, 720, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}};
                r.drawQuads(st, q, 1);
            }
            r.endFrame();
        }
        textures.clear();
        r.beginFrame(1280, 720, 0xFF000000);
        r.endFrame();
        if (first == 0) first = residentMb();
    }
    state.counters["rss_growth_mb"] = residentMb() - first;
    talvi::Application::shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

BENCHMARK(BM_SongResident)->ArgName("gl")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongLoadFromFreeplay)
    ->ArgName("gl")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongRestart)->ArgName("gl")->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartEditorResident)
    ->ArgName("gl")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureChurnGL)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
