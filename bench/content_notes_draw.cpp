// 2 000 notes on screen, each with its lane's colour from the note colour setting and one in eight a
// hurt note (its own skin), scrolling, drawn at 1280×720: one frame = note updates + draw + present. Reports
// the draw calls of a frame and the main thread's CPU per frame (the GL driver's vertex work runs there;
// waits for its raster threads do not count); the headless run gives the engine's own CPU cost
// without a GL driver. With `screens` 4 the notes stand over four screens' height, as a chart's held
// notes do: three in four are off screen.
#include "content/Note.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"

#include "engine/core/Application.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "engine/sys/Files.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

// A game folder with two note skins of the same layout: the normal one and the hurt notes'.
struct DrawTree {
    std::filesystem::path old, root;
    DrawTree() {
        old = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() / "talvi-bench-note-draw";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets/images");
        std::filesystem::current_path(root);
        const char* prefixes[] = {
            "purple0",           "blue0",           "green0",           "red0",
            "purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
            "pruple end hold",   "blue hold end",   "green hold end",   "red hold end"};
        for (const char* skin : {"NOTE_assets", "HURTNOTE_assets"}) {
            std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TextureAtlas imagePath=\"" +
                              std::string(skin) + ".png\">";
            int x = 0;
            for (const char* p : prefixes) {
                xml += "<SubTexture name=\"" + std::string(p) + "0000\" x=\"" + std::to_string(x) +
                       "\" y=\"0\" width=\"96\" height=\"96\"/>";
                x += 96;
            }
            xml += "</TextureAtlas>";
            talvi::files::writeAtomic("assets/images/" + std::string(skin) + ".xml", xml);
            talvi::Image img{x, 96, std::vector<uint8_t>(size_t(x) * 96 * 4)};
            for (size_t i = 0; i < img.rgba.size(); i += 4) {
                size_t px = i / 4 % size_t(x);
                img.rgba[i] = uint8_t(px * 7);
                img.rgba[i + 1] = uint8_t(200 - px % 96);
                img.rgba[i + 2] = skin[0] == 'H' ? 40 : 220;
                img.rgba[i + 3] = 255;
            }
            talvi::writePng("assets/images/" + std::string(skin) + ".png", img);
        }
    }
    ~DrawTree() {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(root);
    }
};

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void runFrames(benchmark::State& state, bool gl) {
    if (gl && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
        if (gl) {
            talvi::WindowAttributes a;
            a.hidden = true;
            a.title = "note draw bench";
            talvi::Application::initWindowed(a);
        } else {
            talvi::Application::initHeadless();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    {
        DrawTree tree;
        FlxG::width = 1280;
        FlxG::height = 720;
        FlxG::cameras.reset();
        PlayState::SONG = talvi::Dynamic::object();
        ClientPrefs::arrowHSV = {{-20, 10, 0}, {45, -10, 5}, {120, 0, -10}, {200, 20, 10}};
        std::vector<std::shared_ptr<Note>> notes;
        const int screens = int(state.range(1));
        const int span = 650 * screens + 70 * (screens - 1), top = -360 * (screens - 1);
        for (int i = 0; i < int(state.range(0)); ++i) {
            auto n = std::make_shared<Note>(i * 10.0, i % 4);
            n->mustPress = true;
            n->set_noteType(i % 8 == 7 ? "Hurt Note" : "");
            n->x = (i * 37) % 1210;
            n->y = (i * 53) % span + top;
            notes.push_back(n);
        }
        auto& r = talvi::Application::current()->renderer();
        const double cpu0 = threadCpu();
        for (auto _ : state) {
            // The notes scroll as in a song (480 px a second), wrapping round so as many stay on screen:
            // no two frames are the same picture.
            for (auto& n : notes) {
                n->y -= 4;
                if (n->y < top) n->y += span;
                n->update(1.0 / 120);
            }
            r.beginFrame(1280, 720, 0xFF000000);
            FlxG::cameras.clearDrawQueues();
            for (auto& n : notes)
                n->draw();
            FlxG::cameras.render();
            r.endFrame();
        }
        state.counters["main_cpu_ms"] = (threadCpu() - cpu0) / double(state.iterations()) * 1e3;
        auto stats = r.lastFrameStats();
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["quads"] = stats.quads;
        notes.clear();
        FlxG::cameras.list.clear();
        FlxCamera::defaultCameras.clear();
        FlxG::camera = nullptr;
        FlxG::bitmap.reset();
        ClientPrefs::resetToDefaults();
    }
    talvi::Application::shutdown();
    if (gl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_ColouredNotesGL(benchmark::State& state) {
    runFrames(state, true);
}
void BM_ColouredNotesHeadless(benchmark::State& state) {
    runFrames(state, false);
}

} // namespace

BENCHMARK(BM_ColouredNotesGL)
    ->ArgNames({"notes", "screens"})
    ->Args({2000, 1})
    ->Args({2000, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColouredNotesHeadless)
    ->ArgNames({"notes", "screens"})
    ->Args({2000, 1})
    ->Args({2000, 4})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
