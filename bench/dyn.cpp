// JSON parse/write throughput on a large chart and by-name field access cost.
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <random>

using talvi::Dynamic;

namespace {

// A chart of 50 000 notes in 16-step sections, in the editor's tab-indented layout.
const std::string& chartText() {
    // Generated once, on the first call, and kept until exit, so the returned reference stays
    // valid for every benchmark. They call this before their loops, which keeps generation out of
    // the timings. The fixed seed gives the same text on each run.
    static const std::string text = [] {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> lane(0, 7);
        std::uniform_int_distribution<int> hold(0, 9);
        Dynamic sections = Dynamic::array();
        const int notesPerSection = 8;
        double time = 0;
        for (int s = 0; s < 50000 / notesPerSection; ++s) {
            Dynamic notes = Dynamic::array();
            for (int n = 0; n < notesPerSection; ++n) {
                // 93.75 is a multiple of a quarter, so the running sum stays exact in a double and
                // the times need at most two decimals in the text.
                time += 93.75;
                int h = hold(rng);
                // Only draws of 8 and 9 make held notes, of 187.5 * 8 = 1500 and 1687.5 ms; the
                // fourth note of each section is the typed one.
                notes.push(
                    Dynamic::array({time, lane(rng), h > 7 ? 187.5 * h : 0.0, n == 3 ? "Hurt Note" : ""}));
            }
            Dynamic sec = Dynamic::object();
            sec["sectionNotes"] = notes;
            sec["lengthInSteps"] = 16;
            sec["typeOfSection"] = 0;
            sec["mustHitSection"] = s % 2 == 0;
            sec["gfSection"] = false;
            sec["bpm"] = 150;
            sec["changeBPM"] = false;
            sec["altAnim"] = false;
            sections.push(sec);
        }
        Dynamic song = Dynamic::object({{"song", "Bench Song"},
                                        {"notes", sections},
                                        {"bpm", 150},
                                        {"needsVoices", true},
                                        {"speed", 2.6},
                                        {"player1", "bf"},
                                        {"player2", "dad"},
                                        {"player3", "gf"},
                                        {"stage", "stage"},
                                        {"validScore", true}});
        return talvi::toJsonPretty(Dynamic::object({{"song", song}}));
    }();
    return text;
}

void BM_ParseToDynamic(benchmark::State& state) {
    const std::string& text = chartText();
    // The parsed value is a temporary that dies within the statement, so freeing the whole tree is
    // part of the time. BM_ParseToDynamicNoFree gives the figure without it.
    for (auto _ : state)
        benchmark::DoNotOptimize(talvi::parseJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseToDynamic)->Unit(benchmark::kMillisecond);

void BM_SimdjsonDom(benchmark::State& state) {
    const std::string& text = chartText();
    // Kept outside the loop because the parser owns the memory its elements point into and reuses
    // it from one parse to the next. After the first round there is little left to allocate,
    // unlike in the tree-building parsers.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        // The last argument lets simdjson copy the text into a padded buffer of its own, as a
        // std::string promises no padding past its end. That copy is part of the time.
        auto err = parser.parse(text.data(), text.size(), true).get(root);
        benchmark::DoNotOptimize(err);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonDom)->Unit(benchmark::kMillisecond);

void BM_NlohmannDom(benchmark::State& state) {
    const std::string& text = chartText();
    // Builds and frees a full tree in each round, as BM_ParseToDynamic does, which makes these two
    // the closest comparison.
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannDom)->Unit(benchmark::kMillisecond);

void BM_WritePretty(benchmark::State& state) {
    // Parsed once before the loop, so only the writing is timed.
    Dynamic chart = talvi::parseJson(chartText());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = talvi::toJsonPretty(chart);
        // Throughput is counted on the text written, not the text parsed. The compact writer puts
        // out fewer bytes for the same chart, so compare the two writers by time and not by bytes
        // per second alone.
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
    Dynamic chart = talvi::parseJson(chartText());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = talvi::toJsonCompact(chart);
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

// ---- reflection -----------------------------------------------------------------------------------

struct BenchPoint {
    double x = 1, y = 1;
    TALVI_REFLECT_STRUCT(BenchPoint)
};
void BenchPoint::registerType(talvi::TypeBuilder<BenchPoint>& t) {
    // The strings are the names that lookups use: "scale.x" works only while "x" is registered
    // here and "scale" in BenchSprite.
    t.name("BenchPoint").field("x", &BenchPoint::x).field("y", &BenchPoint::y);
}

class BenchBase : public talvi::Reflectable {
    TALVI_REFLECT(BenchBase)
    double x = 0, y = 0, width = 0, height = 0, angle = 0;
    bool visible = true, active = true, alive = true, exists = true;
    int ID = -1;
};
void BenchBase::registerType(talvi::TypeBuilder<BenchBase>& t) {
    t.name("BenchBase")
        .field("x", &BenchBase::x)
        .field("y", &BenchBase::y)
        .field("width", &BenchBase::width)
        .field("height", &BenchBase::height)
        .field("angle", &BenchBase::angle)
        .field("visible", &BenchBase::visible)
        .field("active", &BenchBase::active)
        .field("alive", &BenchBase::alive)
        .field("exists", &BenchBase::exists)
        .field("ID", &BenchBase::ID);
}

class BenchSprite : public BenchBase {
    // Naming BenchBase as the parent is what makes inherited fields such as "x" reachable by name
    // on a sprite.
    TALVI_REFLECT(BenchSprite, BenchBase)
    BenchPoint scale, offset, origin, scrollFactor;
    bool flipX = false, flipY = false, antialiasing = true;
    double getAlpha() const { return alpha_; }
    // Clamps to 0..1: -0.5 is stored as 0 and 1.7 as 1.
    void setAlpha(double a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }

  private:
    double alpha_ = 1;
};
// Registers only what this class adds. Alpha goes in as a property with its getter and setter, so
// a write by name passes through the clamp instead of reaching alpha_ directly.
void BenchSprite::registerType(talvi::TypeBuilder<BenchSprite>& t) {
    t.name("BenchSprite")
        .field("scale", &BenchSprite::scale)
        .field("offset", &BenchSprite::offset)
        .field("origin", &BenchSprite::origin)
        .field("scrollFactor", &BenchSprite::scrollFactor)
        .field("flipX", &BenchSprite::flipX)
        .field("flipY", &BenchSprite::flipY)
        .field("antialiasing", &BenchSprite::antialiasing)
        .property("alpha", &BenchSprite::getAlpha, &BenchSprite::setAlpha);
}

void BM_ReflectReadField(benchmark::State& state) {
    auto s = std::make_shared<BenchSprite>();
    Dynamic ref(s);
    // "x" is registered in BenchBase, so this measures finding an inherited field from the derived
    // type, together with wrapping the double in a Dynamic.
    for (auto _ : state)
        benchmark::DoNotOptimize(talvi::getField(ref, "x"));
}
BENCHMARK(BM_ReflectReadField);

void BM_ReflectWriteField(benchmark::State& state) {
    auto s = std::make_shared<BenchSprite>();
    Dynamic ref(s);
    // The value is wrapped before the loop to keep its construction out of the cost of a write.
    Dynamic v(12.5);
    for (auto _ : state) {
        talvi::setField(ref, "x", v);
        // Makes the compiler treat the stored value as read, so the repeated identical writes
        // cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReflectWriteField);

void BM_ReflectWriteProperty(benchmark::State& state) {
    auto s = std::make_shared<BenchSprite>();
    Dynamic ref(s);
    Dynamic v(0.5);
    for (auto _ : state) {
        // Compared with BM_ReflectWriteField this adds the call to setAlpha; 0.5 is within range
        // and is stored unchanged.
        talvi::setField(ref, "alpha", v);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReflectWriteProperty);

void BM_ReflectReadNestedPath(benchmark::State& state) {
    auto s = std::make_shared<BenchSprite>();
    Dynamic ref(s);
    // Resolves two names, "scale" on the sprite and then "x" on the BenchPoint inside it, where
    // BM_ReflectReadField resolves one.
    for (auto _ : state)
        benchmark::DoNotOptimize(talvi::getPath(ref, "scale.x"));
}
BENCHMARK(BM_ReflectReadNestedPath);

void BM_ReflectWriteNestedPath(benchmark::State& state) {
    auto s = std::make_shared<BenchSprite>();
    Dynamic ref(s);
    Dynamic v(2.0);
    for (auto _ : state) {
        talvi::setPath(ref, "scale.x", v);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReflectWriteNestedPath);

} // namespace

namespace {
// The same parse with the previous result freed outside the timed region.
void BM_ParseToDynamicNoFree(benchmark::State& state) {
    const std::string& text = chartText();
    Dynamic keep;
    for (auto _ : state) {
        state.PauseTiming();
        // Empties keep while the timer is stopped. Without this the assignment below would free
        // the previous tree inside the timed region, the very cost this benchmark leaves out.
        keep = Dynamic();
        state.ResumeTiming();
        keep = talvi::parseJson(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseToDynamicNoFree)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
