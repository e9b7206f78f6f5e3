// The play loop: one update plus draw submit with 2 000 notes on screen and 10 scripts raising
// "onUpdate" (with the split of its steps), the allocations of a steady frame (Lua's apart), and the error of
// the judged offset of presses injected between frames at 30, 60, 120 and 240 updates per second.
#include "HeadlessGame.h"
#include "PlayHarness.h"

#include "content/Note.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/script/LuaState.h"
#include "engine/sys/Files.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <execinfo.h>
#include <unistd.h>

using talvi::Dynamic;
using talvi::test::PlayHarness;

// Counting every allocation through operator new (Lua's own allocator is not among them).
namespace {
std::atomic<long> allocations{0};
bool traceAllocations = false; // TALVI_TRACE_ALLOCATIONS: a backtrace of each one in a measured frame
void traceOne() {
    if (!traceAllocations) return;
    traceAllocations = false;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    write(2, "----\n", 5);
    traceAllocations = true;
}
} // namespace
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    traceOne();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
// 2 000 notes, half the player's, all between 3 and 4 s: all on screen from 2.5 s of song time.
Dynamic crowdedChart() {
    std::vector<Dynamic> notes;
    for (int i = 0; i < 2000; ++i)
        notes.push_back(Dynamic::array({3000 + i * 0.5, i % 4 + (i % 2 ? 0 : 4), 0}));
    return talvi::test::playChart({{true, notes}}, 1, 100);
}

std::string scriptFile(int i, const std::string& body = "n = n + elapsed") {
    const auto path =
        std::filesystem::temp_directory_path() / ("talvi-bench-update-" + std::to_string(i) + ".lua");
    talvi::files::writeAtomic(path.string(),
                              "local n = 0\nfunction onUpdate(elapsed)\n  " + body + "\nend\n");
    return path.string();
}

// A screen with the crowded chart, ten scripts, and the song position before the first note.
struct Crowded {
    PlayHarness h{{.botplay = true}};
    std::shared_ptr<PlayState> play;
    Crowded() {
        h.useChart(crowdedChart());
        play = h.start();
        for (int i = 0; i < 10; ++i)
            play->luaArray.push_back(std::make_shared<KovarLua>(scriptFile(i)));
        h.runUntil(2500);
    }
    bool spent() const { return Conductor::songPosition > 2950; }
};

void BM_PlayFrameWith2000Notes(benchmark::State& state) {
    auto c = std::make_unique<Crowded>();
    double steps[6] = {}, sum[7] = {};
    long frames = 0;
    for (auto _ : state) {
        if (c->spent()) {
            state.PauseTiming();
            c.reset();
            c = std::make_unique<Crowded>();
            state.ResumeTiming();
        }
        c->play->stepTimes = steps;
        auto& clock = c->h.game().clock();
        clock.advance(1.0 / 60);
        c->h.game().game().update();
        const auto t0 = std::chrono::steady_clock::now();
        c->h.game().game().draw();
        sum[6] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (int i = 0; i < 6; ++i)
            sum[i] += steps[i];
        ++frames;
    }
    const char* names[] = {"spawn_us", "note_pass_us", "broadcast_us",  "events_us",
                           "keys_us",  "members_us",   "draw_submit_us"};
    for (int i = 0; i < 7; ++i)
        state.counters[names[i]] = sum[i] / double(frames) * 1e6;
    state.counters["notes_live"] = double(c->play->notes->countLiving());
}
BENCHMARK(BM_PlayFrameWith2000Notes)->Unit(benchmark::kMillisecond);

// Lua's heaps are counted apart: the bytes the scripts' heaps grew by, their collectors held
// meanwhile; and what the states' counting allocator handed out (allocations and bytes).
long luaHeapBytes(const PlayState& play) {
    long bytes = 0;
    for (auto& script : play.luaArray)
        if (script->lua && script->lua->raw())
            bytes += long(lua_gc(script->lua->raw(), LUA_GCCOUNT, 0)) * 1024 +
                     lua_gc(script->lua->raw(), LUA_GCCOUNTB, 0);
    return bytes;
}
void holdLuaCollectors(const PlayState& play, bool hold) {
    for (auto& script : play.luaArray)
        if (script->lua && script->lua->raw())
            lua_gc(script->lua->raw(), hold ? LUA_GCSTOP : LUA_GCRESTART, 0);
}

// After a few warm frames nothing on screen changes but positions: text stays, nothing is hit.
void BM_AllocationsOfASteadyFrame(benchmark::State& state) {
    auto c = std::make_unique<Crowded>();
    for (int i = 0; i < 10; ++i)
        c->h.frame();
    long before = 0, count = 0, frames = 0, luaBytes = 0;
    size_t luaAllocations = 0, luaAllocated = 0;
    for (auto _ : state) {
        if (c->spent()) {
            state.PauseTiming();
            c.reset();
            c = std::make_unique<Crowded>();
            for (int i = 0; i < 10; ++i)
                c->h.frame();
            state.ResumeTiming();
        }
        holdLuaCollectors(*c->play, true);
        const long luaBefore = luaHeapBytes(*c->play);
        before = allocations.load();
        const size_t luaCountBefore = talvi::LuaMemory::totalAllocations();
        const size_t luaAllocatedBefore = talvi::LuaMemory::totalAllocated();
        traceAllocations = frames == 5 && std::getenv("TALVI_TRACE_ALLOCATIONS");
        c->h.frame();
        traceAllocations = false;
        count += allocations.load() - before;
        luaAllocations += talvi::LuaMemory::totalAllocations() - luaCountBefore;
        luaAllocated += talvi::LuaMemory::totalAllocated() - luaAllocatedBefore;
        luaBytes += luaHeapBytes(*c->play) - luaBefore;
        holdLuaCollectors(*c->play, false);
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(count) / double(frames);
    state.counters["lua_heap_bytes_per_frame"] = double(luaBytes) / double(frames);
    state.counters["lua_allocations_per_frame"] = double(luaAllocations) / double(frames);
    state.counters["lua_allocated_bytes_per_frame"] = double(luaAllocated) / double(frames);
}
BENCHMARK(BM_AllocationsOfASteadyFrame)->Unit(benchmark::kMillisecond);

// A script reading properties by name every frame, the way modcharts follow the characters: the
// allocations of the frame beyond those of the same screen without it.
void BM_AllocationsOfGetPropertyPerFrame(benchmark::State& state) {
    auto c = std::make_unique<Crowded>();
    c->play->luaArray.push_back(std::make_shared<KovarLua>(scriptFile(
        99, "n = getProperty('boyfriend.x') + (getProperty('boyfriend.animation.curAnim.frameRate') or 0) + "
            "getProperty('health')")));
    for (int i = 0; i < 10; ++i)
        c->h.frame();
    std::vector<long> counts;
    // Twenty frames stay before the notes arrive.
    for (auto _ : state) {
        holdLuaCollectors(*c->play, true);
        const long before = allocations.load();
        traceAllocations = counts.size() == 5 && std::getenv("TALVI_TRACE_ALLOCATIONS");
        c->h.frame();
        traceAllocations = false;
        counts.push_back(allocations.load() - before);
        holdLuaCollectors(*c->play, false);
    }
    std::sort(counts.begin(), counts.end());
    state.counters["allocations_median"] = double(counts[counts.size() / 2]);
    state.counters["allocations_max"] = double(counts.back());
    state.counters["getProperty_calls_per_frame"] = 3;
}
BENCHMARK(BM_AllocationsOfGetPropertyPerFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// A script that hears what a song raises on its frames, beats, hits and camera moves.
const char* kListeningScript = R"(local n = 0
function onUpdate(elapsed) n = n + elapsed end
function onUpdatePost(elapsed) n = n - elapsed end
function onStepHit() n = n + curStep end
function onBeatHit() n = n + curBeat end
function onMoveCamera(focus) n = n + #focus end
function goodNoteHit(id, direction, noteType, isSustainNote) n = n + direction end
function opponentNoteHit(id, direction, noteType, isSustainNote) n = n + direction end
function onEvent(name, value1, value2) n = n + #name end
)";

// A real song of the pack in bot play: the allocations of every frame after the first second of the
// song (its steady part: hits, pop-ups, events, camera and beat tweens, all; Lua's own heap apart),
// as median, mean, 99th percentile and worst, and how long the frame of the first hit took against
// the median frame (wall time, so noisy). scripts: that many scripts listening to everything.
void BM_AllocationsOfARealSong(benchmark::State& state) {
    const int scripts = int(state.range(0));
    std::vector<long> counts;
    std::vector<double> times;
    double firstHit = 0;
    int firstHitFrame = 0;
    for (auto _ : state) {
        PlayHarness h{{.botplay = true}};
        h.useSong("tutorial");
        auto play = h.start();
        for (int i = 0; i < scripts; ++i) {
            const auto path = std::filesystem::temp_directory_path() /
                              ("talvi-bench-listening-" + std::to_string(i) + ".lua");
            talvi::files::writeAtomic(path.string(), kListeningScript);
            play->luaArray.push_back(std::make_shared<KovarLua>(path.string()));
        }
        h.runUntil(0);
        counts.clear();
        times.clear();
        firstHit = -1;
        for (int i = 0; i < 60 * 40 && h.play(); ++i) {
            const size_t hitsBefore = h.hits().size();
            const long before = allocations.load();
            // TALVI_TRACE_ALLOCATIONS=<frame>: the backtraces of one frame (first_hit_frame tells which);
            // "all": of every counted frame.
            const char* traceAt = std::getenv("TALVI_TRACE_ALLOCATIONS");
            traceAllocations =
                traceAt && (std::string_view(traceAt) == "all" ? i >= 60 : std::atoi(traceAt) == i);
            const auto t0 = std::chrono::steady_clock::now();
            h.frame();
            const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            traceAllocations = false;
            if (firstHit < 0 && h.hits().size() > hitsBefore) firstHit = dt, firstHitFrame = i;
            // The first second warms what the song keeps (pools, caches).
            if (i < 60) continue;
            counts.push_back(allocations.load() - before);
            times.push_back(dt);
        }
    }
    std::sort(counts.begin(), counts.end());
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (long c : counts)
        sum += double(c);
    auto at = [&](double q) { return double(counts[size_t(q * double(counts.size() - 1))]); };
    state.counters["frames"] = double(counts.size());
    state.counters["allocations_median"] = at(0.5);
    state.counters["allocations_mean"] = sum / double(counts.size());
    state.counters["allocations_p99"] = at(0.99);
    state.counters["allocations_max"] = double(counts.back());
    state.counters["first_hit_frame_ms"] = firstHit * 1000;
    state.counters["first_hit_frame"] = firstHitFrame;
    state.counters["median_frame_ms"] = times[times.size() / 2] * 1000;
}
BENCHMARK(BM_AllocationsOfARealSong)
    ->ArgName("scripts")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Presses at fractional offsets from their notes; the judged offset should be the scripted one.
// device 1: the song's music on an OpenAL loopback device mixing 1024 frames at a time, 0-1 ms late
// each time, its clock sampled when the device asks, frames ±0.5 ms off their period, presses made when
// the device position reaches their time (see PlayHarness::Options::loopback); device 0: the silent
// backend, whose position is the simulated clock itself (what is left there is arithmetic).
void BM_JudgedOffsetAcrossRates(benchmark::State& state) {
    const int rate = int(state.range(0));
    const bool device = state.range(1) != 0;
    double worst = 0, sum = 0, sumError = 0, sumAbs = 0;
    long presses = 0;
    for (auto _ : state) {
        std::vector<Dynamic> notes;
        for (int i = 0; i < 40; ++i)
            notes.push_back(Dynamic::array({2000 + i * 300, i % 4, 0}));
        PlayHarness h({.updateRate = rate, .seed = 5, .loopback = device});
        Dynamic chart = talvi::test::playChart({{true, notes}});
        // A song of the pack, so that the music has a sound to play on the device.
        chart.set("song", "tutorial");
        h.useChart(chart);
        h.start();
        std::vector<talvi::test::ScriptedKey> keys;
        for (int i = 0; i < 40; ++i) {
            const double off = (i % 9 - 4) * 7.37; // -29.48 .. +29.48 ms
            keys.push_back({2000 + i * 300 + off, PlayHarness::laneKey(i % 4), true});
            keys.push_back({2000 + i * 300 + off + 50, PlayHarness::laneKey(i % 4), false});
        }
        h.setScript(keys);
        h.runUntil(14500);
        for (const auto& hit : h.hits()) {
            const int i = int(std::lround((hit.strumTime - 2000) / 300));
            const double expected = -(i % 9 - 4) * 7.37;
            worst = std::max(worst, std::fabs(hit.offset - expected));
            sum += hit.offset;
            sumError += hit.offset - expected;
            sumAbs += std::fabs(hit.offset - expected);
            ++presses;
        }
    }
    state.counters["presses"] = double(presses);
    state.counters["worst_error_ms"] = worst;
    state.counters["mean_error_ms"] = presses ? sumError / double(presses) : 0;
    state.counters["mean_abs_error_ms"] = presses ? sumAbs / double(presses) : 0;
    state.counters["mean_offset_ms"] = presses ? sum / double(presses) : 0;
}
BENCHMARK(BM_JudgedOffsetAcrossRates)
    ->ArgNames({"fps", "device"})
    ->ArgsProduct({{30, 60, 120, 240}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
} // namespace

BENCHMARK_MAIN();
