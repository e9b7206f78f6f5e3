// The chart editor, headless on the content pack: one frame while the song plays, the click rule
// (add, delete, select), a section change and a zoom change, on a 100 000-note chart of 1 000 sections
// and on a chart whose shown section holds 2 000 notes. Each should stay far under a 16 ms frame.
// Also the section copy and paste, the autosave, the chart file's text and the waveform redraw.
#include "app/ManifestResources.h"
#include "editors/ChartFiles.h"
#include "editors/ChartingState.h"
#include "play/PlayState.h"
#include "shell/Paths.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sys/Trace.h"
#include "engine/ui/EngineLinks.h"
#include "engine/ui/FlxUICheckBox.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>

using talvi::Dynamic;

namespace {

// `sections` sections of `perSection` notes: a fifth typed, every ninth held, four events each.
Dynamic makeChart(int sections, int perSection) {
    Dynamic list = Dynamic::array();
    const double sectionMs = 1600; // 150 bpm
    for (int s = 0; s < sections; ++s) {
        Dynamic notes = Dynamic::array();
        for (int n = 0; n < perSection; ++n) {
            double t = s * sectionMs + (n * sectionMs) / perSection;
            // Lanes 0 to 6: lane 7 stays free for the clicks.
            Dynamic e = Dynamic::array({t, n % 7, n % 9 == 0 ? 300.0 : 0.0});
            if (n % 5 == 0) e.push("Hurt Note");
            notes.push(e);
        }
        for (int k = 0; k < 4; ++k)
            notes.push(Dynamic::array({s * sectionMs + k * 400.0, -1, "Hey!", "BF", ""}));
        list.push(Dynamic::object({{"sectionNotes", notes},
                                   {"lengthInSteps", 16},
                                   {"mustHitSection", s % 2 == 0},
                                   {"bpm", 150.0},
                                   {"changeBPM", false}}));
    }
    return Dynamic::object({{"song", "Tutorial"},
                            {"notes", list},
                            {"bpm", 150.0},
                            {"needsVoices", true},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"},
                            {"speed", 1.0},
                            {"stage", "stage"}});
}

// The editor on a headless game in the game folder, on a given chart, showing section `shown`.
struct Editor {
    std::filesystem::path old = std::filesystem::current_path();
    std::shared_ptr<talvi::SimulatedClock> clock = std::make_shared<talvi::SimulatedClock>();
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<ChartingState> ed;

    Editor(int sections, int perSection, int shown) {
        std::filesystem::current_path(TALVI_GAME_DIR);
        talvi::setTraceSink([](const std::string&) {});
        talvi::Application::initHeadless(clock);
        talvi::connectEngineModules();
        talvi::Assets::reset();
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        Paths::setCurrentLevel("shared");
        PlayState::SONG = makeChart(sections, perSection);
        ChartingState::curSection = shown;
        ChartingState::lastSong = "tutorial";
        FlxTransitionableState::skipNextTransOut = true;
        game = std::make_unique<FlxGame>(
            1280, 720, [] { return makeState<ChartingState>(); }, 1, 60, 60, true, false);
        frame();
        ed = std::dynamic_pointer_cast<ChartingState>(game->state);
    }
    ~Editor() {
        ed.reset();
        game.reset();
        talvi::Application::shutdown();
        PlayState::SONG = Dynamic();
        talvi::setTraceSink(nullptr);
        std::filesystem::current_path(old);
    }
    void frame() {
        clock->advance(1.0 / 60);
        game->update();
        game->draw();
    }
    // The pointer over a world position (one frame for the event to arrive).
    void pointAt(double wx, double wy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(wx - FlxG::camera->scroll.x);
        e.motion.y = int(wy - FlxG::camera->scroll.y);
        game->injectEvent(e);
        frame();
        ed->dummyArrow->y = std::floor(wy / 40) * 40;
    }
};

void BM_FramePlaying(benchmark::State& st) {
    Editor e(100000 / int(st.range(0)), int(st.range(0)), 0);
    FlxG::sound.music->play();
    for (auto _ : st)
        e.frame();
    st.counters["sections_left"] = double(ChartingState::curSection);
}
BENCHMARK(BM_FramePlaying)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ClickAddThenDelete(benchmark::State& st) {
    Editor e(100000 / int(st.range(0)), int(st.range(0)), 1);
    // A cell between the generated notes: lane 7, a quarter step in.
    e.pointAt(40 * 8 + 5, 40 * 15 + 10);
    for (auto _ : st) {
        e.ed->clickGrid(); // adds
        e.ed->clickGrid(); // deletes what it added
    }
}
BENCHMARK(BM_ClickAddThenDelete)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ClickSelect(benchmark::State& st) {
    Editor e(100000 / int(st.range(0)), int(st.range(0)), 1);
    e.pointAt(40 + 5, 5); // the section's first note
    FlxG::keys.reset();
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_LCTRL;
    down.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    e.game->injectEvent(down);
    e.frame();
    for (auto _ : st)
        e.ed->clickGrid();
}
BENCHMARK(BM_ClickSelect)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Between the first two sections, and between the last two (where every start time walks the chart).
void BM_ChangeSection(benchmark::State& st) {
    const int sections = 100000 / int(st.range(0));
    const int base = st.range(1) ? sections - 3 : 0;
    Editor e(sections, int(st.range(0)), base);
    int k = 0;
    for (auto _ : st)
        e.ed->changeSection(base + ++k % 2);
}
BENCHMARK(BM_ChangeSection)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ZoomChange(benchmark::State& st) {
    Editor e(100000 / int(st.range(1)), int(st.range(1)), 3);
    const int target = st.range(0) == 24 ? 7 : 1;
    for (auto _ : st) {
        e.ed->curZoom = target;
        e.ed->updateZoom();
    }
}
BENCHMARK(BM_ZoomChange)
    ->Args({1, 100})
    ->Args({24, 100})
    ->Args({1, 2000})
    ->Args({24, 2000})
    ->Unit(benchmark::kMicrosecond);

// The save slot of these runs lives in a folder of their own.
void privateStorage() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("talvi-bench-chart-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
}

void BM_CopyPasteSection(benchmark::State& st) {
    privateStorage();
    Editor e(1000, 100, 1);
    Dynamic list = e.ed->sectionNotes(1);
    const size_t size = list.size();
    for (auto _ : st) {
        e.ed->copySection();
        e.ed->pasteSection();
        auto* items = list.arrayPtr();
        items->erase(items->begin() + long(size), items->end());
    }
}
BENCHMARK(BM_CopyPasteSection)->Unit(benchmark::kMicrosecond);

void BM_Autosave(benchmark::State& st) {
    privateStorage();
    Editor e(1000, 100, 0);
    for (auto _ : st)
        e.ed->autosaveSong();
    st.counters["bytes"] = double(FlxG::save.data.get("autosave").asString().size());
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMillisecond);

void BM_SaveLevelText(benchmark::State& st) {
    privateStorage();
    Editor e(1000, 100, 0);
    size_t bytes = 0;
    for (auto _ : st)
        bytes = talvi::toJsonPretty(talvi::chart::chartFile(e.ed->_song)).size();
    st.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveLevelText)->Unit(benchmark::kMillisecond);

// A redraw per section change of a three-minute stereo song, at zoom 1 and 24.
void BM_WaveformRedraw(benchmark::State& st) {
    privateStorage();
    Editor e(100, 100, 0);
    auto song = std::make_shared<talvi::SoundBuffer>();
    song->samples.resize(size_t(180 * 44100) * 2);
    for (size_t i = 0; i < song->samples.size(); ++i)
        song->samples[i] = int16_t(std::sin(double(i) * 0.01) * 20000);
    e.ed->audioBuffers[1] = song;
    e.ed->curZoom = st.range(0) == 24 ? 7 : 1;
    e.ed->updateZoom();
    e.ed->waveformEnabled->setChecked(true);
    int k = 0;
    for (auto _ : st) {
        ChartingState::curSection = 10 + (++k % 2);
        e.ed->updateWaveform();
    }
}
BENCHMARK(BM_WaveformRedraw)->Arg(1)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
