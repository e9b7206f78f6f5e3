// 2000 animated 64×64 sprites with alpha, drawn at 1280×720: one frame = update + draw + present.
// Runs on SDL's offscreen GL driver (llvmpipe) when no driver is set; reports draw calls per frame.
#include "engine/core/Application.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxSprite.h"
#include "engine/gfx/GLRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

// Measures whole frames of many translucent animated sprites that share one sheet, with a GL
// window or headless. makeSprites cuts the sheet into 64 frames and spreads position, speed,
// starting frame and alpha by index, so each run draws the same scene. runFrames starts the
// application, times update, queueing and presenting, then reads the last frame's statistics and
// tears the global state down for the next benchmark.
std::vector<std::shared_ptr<FlxSprite>> makeSprites(int count) {
    // One 512×512 sheet of 64 frames.
    auto bmp = std::make_shared<BitmapData>(512, 512, true, 0);
    // Fills an 8 by 8 grid row by row: frame 9 lands at (64, 64).
    for (int f = 0; f < 64; ++f)
        bmp->fillRect({double(f % 8 * 64), double(f / 8 * 64), 64, 64},
                      FlxColor::fromRGB(f * 4, 255 - f * 4, 128));
    auto g = FlxGraphic::fromBitmapData(bmp, true, "bench-sheet");
    std::vector<int> frames;
    for (int i = 0; i < 64; ++i)
        frames.push_back(i);
    std::vector<std::shared_ptr<FlxSprite>> out;
    for (int i = 0; i < count; ++i) {
        // The moduli are 1280 - 64 and 720 - 64, which keeps every sprite wholly on screen.
        auto s = std::make_shared<FlxSprite>((i * 37) % 1216, (i * 53) % 656);
        s->loadGraphic(g, true, 64, 64);
        s->animation.add("spin", frames, 24 + i % 7);
        s->animation.play("spin", true, false, i % 64);
        s->alpha = 0.3 + (i % 7) * 0.1;
        out.push_back(s);
    }
    return out;
}

void runFrames(benchmark::State& state, bool gl) {
    // Has to be set before the window is made; a driver chosen by the user is left alone.
    if (gl && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        if (gl) {
            talvi::WindowAttributes a;
            a.hidden = true;
            a.title = "display bench";
            talvi::Application::initWindowed(a);
        } else {
            talvi::Application::initHeadless();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    FlxG::width = 1280;
    FlxG::height = 720;
    FlxG::cameras.reset();
    auto sprites = makeSprites(int(state.range(0)));
    auto& r = talvi::Application::current()->renderer();
    for (auto _ : state) {
        for (auto& s : sprites)
            s->update(1.0 / 120);
        r.beginFrame(1280, 720, 0xFF000000);
        // Queues are emptied before the sprites draw into them, or the previous frame's quads
        // would be rendered again.
        FlxG::cameras.clearDrawQueues();
        for (auto& s : sprites)
            s->draw();
        FlxG::cameras.render();
        r.endFrame();
    }
    auto stats = r.lastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    // Sprites go first, then cameras and bitmaps, all while the application and its renderer still
    // exist.
    sprites.clear();
    FlxG::cameras.list.clear();
    FlxCamera::defaultCameras.clear();
    FlxG::camera = nullptr;
    FlxG::bitmap.reset();
    talvi::Application::shutdown();
    if (gl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_AnimatedSpritesGL(benchmark::State& state) {
    runFrames(state, true);
}
void BM_AnimatedSpritesHeadless(benchmark::State& state) {
    runFrames(state, false);
}

} // namespace

BENCHMARK(BM_AnimatedSpritesGL)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedSpritesHeadless)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
