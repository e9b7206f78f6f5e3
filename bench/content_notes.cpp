// Loading a 50 000-note chart and building every Note and sustain piece from it, against parsing the
// same JSON alone. Reports milliseconds per run and the memory the built notes hold (MB); the building
// alone is measured too, for 2 000 and 50 000 notes, with the heap each sprite holds beyond the data
// its skin shares with the others.
#include "content/Note.h"
#include "content/Song.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/dyn/Json.h"
#include "engine/gfx/Image.h"
#include "engine/sys/Files.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <random>

using talvi::Dynamic;

namespace {
// Times the stages that turn a chart into notes: parsing its JSON text, loading it through Song,
// and building Note objects from the result. chartText generates the chart and BenchTree writes
// it, with a tiny skin, into a temporary folder that becomes the working directory, so tree() has
// to run before anything loads by relative path. buildNotes then walks the sections in order and
// hands each note the one made before it. Memory figures are differences in mallinfo2's bytes in
// use, so whatever else is allocated between two readings counts too.
constexpr int kNotes = 50000;

// Makes whole sections only: 50 000 / 8 gives 6 250 sections and 2 000 / 8 gives 250, while a
// count that is no multiple of 8 loses its remainder. The fixed seed repeats the same draws on
// each call, which keeps runs comparable.
std::string chartText(int noteCount = kNotes) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> lane(0, 7);
    std::uniform_int_distribution<int> hold(0, 9);
    Dynamic sections = Dynamic::array();
    const int perSection = 8;
    double time = 0;
    for (int s = 0; s < noteCount / perSection; ++s) {
        Dynamic notes = Dynamic::array();
        for (int n = 0; n < perSection; ++n) {
            time += 93.75;
            // Two draws in ten are held notes: h = 8 gives 150 * 3 = 450 ms and h = 9 gives 600
            // ms, that is 3 and 4 steps of 150 ms at 100 bpm. The others get length 0.
            int h = hold(rng);
            notes.push(
                Dynamic::array({time, lane(rng), h > 7 ? 150.0 * (h - 5) : 0.0, n == 3 ? "Hurt Note" : ""}));
        }
        if (s % 16 == 0) notes.push(Dynamic::array({time, -1, "Hey!", "BF", "0.6"}));
        sections.push(Dynamic::object({{"sectionNotes", notes},
                                       {"lengthInSteps", 16},
                                       {"typeOfSection", 0},
                                       {"mustHitSection", s % 2 == 0},
                                       {"gfSection", false},
                                       {"bpm", 100},
                                       {"changeBPM", false},
                                       {"altAnim", false}}));
    }
    Dynamic song = Dynamic::object({{"song", "Bench"},
                                    {"notes", sections},
                                    {"bpm", 100},
                                    {"needsVoices", true},
                                    {"speed", 2.4},
                                    {"player1", "bf"},
                                    {"player2", "dad"},
                                    {"stage", "stage"}});
    return talvi::toJsonPretty(Dynamic::object({{"song", song}}));
}

// A temporary game folder with the chart and a small note skin.
struct BenchTree {
    std::filesystem::path old, root;
    std::string text;
    BenchTree() {
        // The old directory has to be saved before the switch below; the relative paths after it
        // all resolve inside the new root.
        old = std::filesystem::current_path();
        root = std::filesystem::temp_directory_path() / "talvi-bench-notes";
        // Clears what an interrupted run may have left under this fixed name; copy_file below
        // would throw on a file that already exists.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets/data/bench");
        std::filesystem::create_directories(root / "assets/images");
        std::filesystem::current_path(root);
        text = chartText();
        talvi::files::writeAtomic("assets/data/bench/bench.json", text);
        talvi::files::writeAtomic("assets/data/bench/bench-small.json", chartText(2000));
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><TextureAtlas imagePath=\"NOTE_assets.png\">";
        const char* prefixes[] = {
            "purple0",           "blue0",           "green0",           "red0",
            "purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
            "pruple end hold",   "blue hold end",   "green hold end",   "red hold end"};
        // After the loop x is the sheet's full width, 12 * 64 = 768, and sizes the opaque white
        // PNG to fit the atlas.
        int x = 0;
        for (const char* p : prefixes) {
            xml += "<SubTexture name=\"" + std::string(p) + "0000\" x=\"" + std::to_string(x) +
                   "\" y=\"0\" width=\"64\" height=\"64\"/>";
            x += 64;
        }
        xml += "</TextureAtlas>";
        talvi::files::writeAtomic("assets/images/NOTE_assets.xml", xml);
        talvi::writePng("assets/images/NOTE_assets.png",
                        talvi::Image{x, 64, std::vector<uint8_t>(size_t(x) * 64 * 4, 255)});
        std::filesystem::copy_file("assets/images/NOTE_assets.png", "assets/images/HURTNOTE_assets.png");
        std::filesystem::copy_file("assets/images/NOTE_assets.xml", "assets/images/HURTNOTE_assets.xml");
    }
    ~BenchTree() {
        // Step out of the folder before removing it, or the process would be left in a deleted
        // directory.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(root);
    }
};

// Built on the first call and kept until exit, so benchmarks share one folder. Callers run it
// ahead of their timed loop to keep the file writing out of the figures.
BenchTree& tree() {
    static BenchTree t;
    return t;
}

// Notes and sustain pieces of a chart, made the way the gameplay screen makes them.
std::vector<std::shared_ptr<Note>> buildNotes(const Dynamic& chart,
                                              std::vector<std::shared_ptr<Note>> out = {}) {
    // Room is reserved only when the caller brought none; BM_BuildNotes passes a reserved list so
    // that this allocation stays out of its heap reading.
    if (out.capacity() == 0) out.reserve(kNotes * 2);
    Conductor::changeBPM(chart["bpm"].asFloat());
    for (const Dynamic& section : chart["notes"].elements()) {
        bool mustHit = section["mustHitSection"].asBool();
        for (const Dynamic& e : section["sectionNotes"].elements()) {
            // Must come before the lane arithmetic: an event's lane of -1 would give -1 % 4 = -1,
            // which is no lane.
            if (!Song::isNoteEntry(e)) continue;
            double time = e[0].asFloat();
            int lane = e[1].asInt() % 4;
            // Lanes 0 to 3 belong to the side mustHitSection names and 4 to 7 to the other. Lane 5
            // in a mustHit section becomes lane 1 with mustPress false.
            bool player = e[1].asInt() > 3 ? !mustHit : mustHit;
            // The previous note is whatever was pushed last, which may be a sustain piece; only
            // the very first note gets null.
            auto head = std::make_shared<Note>(time, lane, out.empty() ? nullptr : out.back());
            head->mustPress = player;
            head->sustainLength = e[2].asFloat();
            head->set_noteType(Song::noteTypeOf(e));
            out.push_back(head);
            int pieces = int(std::floor(head->sustainLength / Conductor::stepCrochet));
            // Runs to p == pieces inclusive, so a 450 ms hold with 150 ms steps gives 3 and makes
            // 4 pieces. The pieces > 0 test keeps a plain note from getting one piece at p = 0.
            for (int p = 0; p <= pieces && pieces > 0; ++p) {
                auto piece = std::make_shared<Note>(
                    time + Conductor::stepCrochet * p + Conductor::stepCrochet / 2.4, lane, out.back(), true);
                piece->mustPress = player;
                piece->set_noteType(head->noteType());
                out.push_back(piece);
            }
        }
    }
    return out;
}

// The baseline for BM_LoadChart: the text is already in memory, so only the parse and the freeing
// of its result are timed.
void BM_ParseChartJsonAlone(benchmark::State& state) {
    const std::string& text = tree().text;
    for (auto _ : state)
        benchmark::DoNotOptimize(talvi::parseJson(text));
    state.counters["MB_of_JSON"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_ParseChartJsonAlone)->Unit(benchmark::kMillisecond);

void BM_LoadChart(benchmark::State& state) {
    tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(Song::loadFromJson("bench", "bench"));
}
BENCHMARK(BM_LoadChart)->Unit(benchmark::kMillisecond);

// The share of one note that is its own colour swap (a shader object of its own).
void BM_NewColorSwap(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_shared<ColorSwap>());
    // Measured outside the timed loop on 1 000 live objects, since one freed at once would leave
    // no difference to read. The vector's own growth is included, a few bytes per object.
    std::vector<std::shared_ptr<ColorSwap>> held;
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i)
        held.push_back(std::make_shared<ColorSwap>());
    state.counters["KB_each"] = double(mallinfo2().uordblks - before) / 1000 / 1024;
}
BENCHMARK(BM_NewColorSwap)->Unit(benchmark::kMicrosecond);

void BM_LoadChartAndBuildNotes(benchmark::State& state) {
    tree();
    PlayState::SONG = Dynamic::object();
    size_t count = 0;
    double mb = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        Dynamic chart = Song::loadFromJson("bench", "bench");
        auto notes = buildNotes(chart);
        // Read while both the chart and the notes are alive, so MB covers the two together. Each
        // run overwrites it, and the counter shows the last run.
        size_t after = mallinfo2().uordblks;
        count = notes.size();
        mb = double(after - before) / (1 << 20);
        state.PauseTiming();
        // Destroying the notes is untimed, but the chart goes at the end of the loop body, after
        // the timer has resumed.
        notes.clear();
        state.ResumeTiming();
    }
    state.counters["notes_and_pieces"] = double(count);
    state.counters["MB"] = mb;
}
BENCHMARK(BM_LoadChartAndBuildNotes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building alone, the chart already loaded; a first build beforehand makes the shared skin data.
void BM_BuildNotes(benchmark::State& state) {
    tree();
    PlayState::SONG = Dynamic::object();
    Dynamic chart = Song::loadFromJson(state.range(0) == kNotes ? "bench" : "bench-small", "bench");
    buildNotes(chart).clear();
    size_t count = 0;
    double bytes = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<Note>> list;
        list.reserve(kNotes * 2); // the list itself is the caller's, not the notes'
        size_t before = mallinfo2().uordblks;
        // Moving the list carries its reserved room along; a copy need not keep it, and buildNotes
        // could then allocate between the two readings.
        auto notes = buildNotes(chart, std::move(list));
        size_t after = mallinfo2().uordblks;
        count = notes.size();
        bytes = double(after - before);
        state.PauseTiming();
        // Taking the notes down, their list's room with them (freeing that room sweeps the heap of
        // everything the notes gave back), is no part of the build.
        std::vector<std::shared_ptr<Note>>().swap(notes);
        state.ResumeTiming();
    }
    state.counters["sprites"] = double(count);
    state.counters["KB_per_sprite"] = bytes / double(count) / 1024;
    // Divides by chart notes where the line above divides by sprites, so the pieces of held notes
    // are charged to their heads.
    state.counters["KB_per_chart_note"] = bytes / double(state.range(0)) / 1024;
}
BENCHMARK(BM_BuildNotes)->Arg(2000)->Arg(kNotes)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
