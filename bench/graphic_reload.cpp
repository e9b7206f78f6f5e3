// A character sheet loaded, parsed and dropped at a state switch, again and again, as a song restart
// does. Reports the resident set after the run: it must stay flat whatever the iteration count.
#include "engine/core/EngineHooks.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxSprite.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string sheetDescription() {
    std::string xml = "<TextureAtlas>";
    for (int f = 0; f < 64; ++f)
        xml += "<SubTexture name=\"idle" + std::to_string(10000 + f).substr(1) + "\" x=\"" +
               std::to_string(f % 8 * 256) + "\" y=\"" + std::to_string(f / 8 * 256) +
               "\" width=\"256\" height=\"256\"/>";
    return xml + "</TextureAtlas>";
}

void BM_SheetLoadAndSwitch(benchmark::State& state) {
    const std::string xml = sheetDescription();
    double before = residentMb();
    for (auto _ : state) {
        auto bmp = std::make_shared<BitmapData>(2048, 2048, true, 0);
        bmp->rgba(); // real pixels, as a decoded sheet has
        auto g = FlxGraphic::fromBitmapData(bmp, false, "bench-character");
        g->persist = false;
        auto sprite = std::make_shared<FlxSprite>();
        sprite->setFrames(FlxAtlasFrames::fromSparrow(g, xml));
        sprite->animation.addByPrefix("idle", "idle", 24);
        sprite->animation.play("idle");
        sprite->update(0.5);
        benchmark::DoNotOptimize(sprite->frame());
        sprite.reset();
        g.reset();
        talvi::engineHooks().stateSwitch.run(); // drops the non-persistent graphics
    }
    state.counters["rss_growth_mb"] = residentMb() - before;
}
BENCHMARK(BM_SheetLoadAndSwitch)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
