// Script host costs: a per-frame broadcast over ten scripts, and by-name property calls from Lua.
#include "app/GameClasses.h"
#include "engine/script/LuaState.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "play/PlayState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
