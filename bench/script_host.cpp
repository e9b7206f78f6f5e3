// Script host costs: a per-frame broadcast over ten scripts, and by-name property calls from Lua.
#include "app/GameClasses.h"
#include "engine/script/LuaState.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "play/PlayState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using talvi::Dynamic;
namespace fs = std::filesystem;

namespace {

// A gameplay screen (not created) with `count` hosts of `code`.
struct Scene {
    fs::path dir;
    std::shared_ptr<PlayState> screen;
    talvi::TraceSink oldSink;

    Scene(int count, const std::string& code) {
        registerGameClasses();
        oldSink = talvi::setTraceSink([](const std::string&) {});
        talvi::AlertService::install(std::make_shared<talvi::RecordingAlertService>());
        dir = fs::temp_directory_path() / ("talvi-bench-script-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::string file = (dir / "script.lua").string();
        std::ofstream(file) << code;
        screen = std::make_shared<PlayState>();
        screen->luaDebugGroup = std::make_shared<DebugLuaText::Group>();
        PlayState::instance = screen;
        for (int i = 0; i < count; ++i)
            screen->luaArray.push_back(std::make_shared<KovarLua>(file));
    }
    ~Scene() {
        screen->preventLuaRemove = true;
        for (auto host : screen->luaArray)
            host->stop();
        PlayState::instance.reset();
        talvi::AlertService::install(nullptr);
        talvi::setTraceSink(oldSink);
        fs::remove_all(dir);
    }
};

void BM_OnUpdateOverTenScripts(benchmark::State& state) {
    Scene scene(10, state.range(0) ? "t = 0 function onUpdate(elapsed) t = t + elapsed end" : "");
    const std::vector<Dynamic> args{1.0 / 120};
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.screen->callOnLuas("onUpdate", args));
}
BENCHMARK(BM_OnUpdateOverTenScripts)->Arg(1)->Arg(0)->ArgName("withCallback")->Unit(benchmark::kMicrosecond);

// One Lua loop of n calls; the time per iteration divided by n is one call.
void BM_PropertyFromLua(benchmark::State& state, const char* loop) {
    Scene scene(1, std::string("function run(n) for i = 1, n do ") + loop + " end end");
    auto host = scene.screen->luaArray[0];
    const int n = 1000;
    for (auto _ : state)
        host->call("run", {n});
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_PropertyFromLua, setProperty, "setProperty('songSpeed', i)");
BENCHMARK_CAPTURE(BM_PropertyFromLua, getProperty, "getProperty('songSpeed')");

// A pure-Lua loop in a state without limits (compiled) and in one with the game's limits
// (interpreted, watched by the budget).
void BM_PureLuaLoop(benchmark::State& state) {
    talvi::LuaSandbox sandbox;
    if (state.range(0))
        sandbox.limits = {std::chrono::seconds(5), std::chrono::seconds(1), size_t(512) << 20, 0};
    auto lua = talvi::LuaState::create(sandbox);
    lua->runString("function run(n) local x = 0 for i = 1, n do x = (x + i * 3) % 1000003 end return x end");
    const std::vector<Dynamic> args{100000};
    for (auto _ : state)
        benchmark::DoNotOptimize(lua->call("run", args));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PureLuaLoop)->Arg(0)->Arg(1)->ArgName("limited")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
