/*
 * Checks the chart editor's calculations on plain values and parsed JSON, without opening an
 * editor. Most tests walk a table of cases and print the failing input with the result. They cover
 * section times and tempos, the vortex grid, the clean-up and labels of entries, keys and timers,
 * and grid geometry. Unusable input runs through many of the tables: zero, text, missing fields
 * and huge numbers must give a bounded result.
 */
#include "editors/ChartingStateRules.h"
#include "engine/dyn/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using talvi::Dynamic;
using talvi::parseJson;
namespace chart = talvi::chart;

TEST(ChartRules, SectionStartCountsFourBeatsAndSkipsUnusableTempos) {
    struct Case {
        const char* song;
        int index;
        double start;
    };
    // A section lasts four beats, 240000 / bpm: 1600 ms at 150 and 1200 ms at 200. lengthInSteps
    // plays no part, a tempo change holds for later sections, and an index past the last section
    // goes on at the running tempo.
    const Case cases[] = {
        {R"({"bpm": 150, "notes": [{}, {}, {}, {}]})", 3, 4800},
        {R"({"bpm": 150, "notes": [{"lengthInSteps": 32}, {}]})", 1, 1600},
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 200}, {}, {}]})", 1, 1200},
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 200}, {}, {}]})", 3, 3600},
        {R"({"bpm": 150, "notes": [{"changeBPM": false, "bpm": 200}, {}]})", 2, 3200},
        // A change to 0, to nothing or to text keeps the running tempo.
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 0}, {"changeBPM": true}, {}]})", 3, 4800},
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": "x"}, 7, {}]})", 3, 4800},
        {R"({"bpm": 0, "notes": [{}, {}]})", 2, 0},
        {R"({"bpm": 150, "notes": 3})", 2, 3200},
        // A tempo no one charts at counts as none, so that no length grows with it.
        {R"({"bpm": 1e-9, "notes": [{}, {}]})", 2, 0},
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 1e-300}, {}]})", 2, 3200},
        {R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 1e300}, {}]})", 2, 3200},
        {R"({"bpm": 0.1, "notes": [{}]})", 1, 2400000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(chart::sectionStartTime(parseJson(c.song), c.index), c.start)
            << c.song << " " << c.index;
}

TEST(ChartRules, ShownSectionTempo) {
    Dynamic song = parseJson(R"({"bpm": 150, "notes": [{"changeBPM": true, "bpm": 200}, {},
        {"changeBPM": true, "bpm": 0}, {"changeBPM": true, "bpm": 90}]})");
    // Section 1 has no tempo and section 2 an unusable 0, so both show the 200 set before them.
    // Index 9 lies past the end and shows the last tempo, 90.
    const std::pair<int, double> cases[] = {{0, 200}, {1, 200}, {2, 200}, {3, 90}, {9, 90}};
    for (auto [index, bpm] : cases)
        EXPECT_DOUBLE_EQ(chart::shownSectionBpm(song, index), bpm) << index;
    bool own = false;
    chart::shownSectionBpm(song, 3, &own);
    EXPECT_TRUE(own);
    // own is still true from the call before, so the function must write false here and not merely
    // leave the flag alone.
    chart::shownSectionBpm(song, 1, &own);
    EXPECT_FALSE(own);
}

TEST(ChartRules, VortexGridAndMoves) {
    auto grid = chart::vortexGrid(0, 4.0 / 3, 100);
    ASSERT_EQ(grid.size(), 24u);
    EXPECT_DOUBLE_EQ(grid[1], 133);
    EXPECT_DOUBLE_EQ(grid[23], 23 * 133);
    // The grid spans 32 steps, so a spacing of q steps gives 32 / q lines.
    const std::pair<double, size_t> sizes[] = {{4, 8}, {2, 16}, {1, 32}, {0.5, 64}};
    for (auto [q, n] : sizes)
        EXPECT_EQ(chart::vortexGrid(0, q, 100).size(), n) << q;
    // Lines lie 400 ms apart from 0 to 2800. From 1000, between 800 and 1200, a move goes one line
    // beyond the neighbour on that side: 1600 forward, 400 back.
    auto beats = chart::vortexGrid(0, 4, 100);
    EXPECT_DOUBLE_EQ(chart::vortexMove(beats, 1000, false, 400), 1600);
    EXPECT_DOUBLE_EQ(chart::vortexMove(beats, 1000, true, 400), 400);
    EXPECT_DOUBLE_EQ(chart::vortexMove(beats, 800, true, 400), 400);
    EXPECT_DOUBLE_EQ(chart::vortexMove(beats, 5000, false, 400), 5400) << "past the grid: one interval on";
    EXPECT_DOUBLE_EQ(chart::vortexSnap(0.5, 100.0 / 3 * 2), 33) << "33.33 rounds down";
    EXPECT_DOUBLE_EQ(chart::vortexSnap(1, 62.5), 63) << "half rounds up";
}

TEST(ChartRules, SustainBars) {
    struct Case {
        double sustain, zoom;
        int height;
    };
    // 150 bpm: a step is 100 ms; a section is 640 px × zoom.
    const Case cases[] = {{50, 1, 40}, {1, 1, 40}, {0, 1, 40}, {400, 1, 180}, {50, 0.5, 30}, {100, 2, 140}};
    // A step is 40 px at zoom 1. 400 ms give 160 + 40 - 20 = 180, and 100 ms at zoom 2 give 80 +
    // 80 - 20 = 140. Short sustains stop at 20 × zoom + 20, which is 40 at zoom 1 and 30 at 0.5.
    for (const auto& c : cases)
        EXPECT_EQ(chart::sustainBarHeight(c.sustain, 100, 640 * c.zoom, c.zoom), c.height)
            << c.sustain << " at " << c.zoom;
}

TEST(ChartRules, NoteEntriesAreNormalised) {
    std::map<int, std::string> names = {{0, ""}, {3, "Hurt Note"}};
    struct Case {
        const char* before;
        const char* after;
        const char* shown;
    };
    // A known number is replaced by its name, and an empty type is removed with its element.
    // Number 0 maps to the empty name and so goes the same way.
    const Case cases[] = {
        {"[1000, 2, 0, 3]", R"([1000,2,0,"Hurt Note"])", "Hurt Note"},
        {R"([1000, 2, 0, ""])", "[1000,2,0]", ""},
        {"[1000, 2, 0, null]", "[1000,2,0]", ""},
        {"[1000, 2, 0, 0]", "[1000,2,0]", ""},
        {"[1000, 2, 0]", "[1000,2,0]", ""},
        // A number without a name keeps its number, so the next save does not lose it.
        {"[1000, 2, 0, 9]", "[1000,2,0,9]", "9"},
        {R"([1000, 2, 0, "Custom"])", R"([1000,2,0,"Custom"])", "Custom"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each case because the call edits the entry in place. The returned name
        // and the changed entry are checked separately.
        Dynamic entry = parseJson(c.before);
        EXPECT_EQ(chart::normaliseNoteEntry(entry, names), c.shown) << c.before;
        EXPECT_EQ(talvi::toJsonCompact(entry), c.after) << c.before;
    }
    Dynamic untyped = parseJson("[1000, 2, 0, 3]");
    chart::normaliseNoteEntry(untyped, {});
    EXPECT_EQ(talvi::toJsonCompact(untyped), "[1000,2,0,3]") << "no names known yet";
}

TEST(ChartRules, DrawableEntries) {
    const std::pair<const char*, bool> cases[] = {
        {"[0, 1]", true},      {"[0, -1, \"e\", \"\", \"\"]", true},
        {"[\"0\", 1]", false}, {"[0]", false},
        {"{}", false},         {"5", false},
        {"[null, 1]", false},  {"[1, null]", false},
    };
    // The time and the lane must both be numbers; digits inside a string don't count.
    for (auto [json, ok] : cases)
        EXPECT_EQ(chart::drawableEntry(parseJson(json)), ok) << json;
}

TEST(ChartRules, Labels) {
    // The time is cut to whole milliseconds, so 1234.6 shows as 1234. An empty value keeps its
    // line.
    EXPECT_EQ(chart::eventLabel(1234.6, "Hey!", "BF", ""), "Event: Hey! (1234 ms)\nValue 1: BF\nValue 2: ");
    std::map<std::string, int> numbers = {{"Hurt Note", 3}};
    EXPECT_EQ(chart::typeLabel(numbers, "Hurt Note"), "3");
    EXPECT_EQ(chart::typeLabel(numbers, "Mine"), "?");
}

TEST(ChartRules, KeysAndTimers) {
    // TAB cycles over the first three of the five tabs.
    const std::tuple<int, bool, int> tabs[] = {{0, false, 1}, {2, false, 0}, {4, false, 0},
                                               {4, true, 3},  {0, true, 2},  {1, true, 0}};
    // Going back from 0 wraps to 2, while going back from 4 simply gives 3, outside the cycle.
    for (auto [from, shift, to] : tabs)
        EXPECT_EQ(chart::nextTab(from, shift), to) << from << " " << shift;
    // One second at 60 frames.
    const std::tuple<bool, bool, double> scroll[] = {
        {false, false, 700}, {false, true, 2800}, {true, false, 175}, {true, true, 175}};
    // Shift makes the 700 ms a second four times as fast and Control four times as slow; with both
    // held, Control wins.
    for (auto [control, shift, ms] : scroll) {
        double total = 0;
        for (int i = 0; i < 60; ++i)
            total += chart::scrollAmount(1.0 / 60, control, shift);
        EXPECT_NEAR(total, ms, 1e-9) << control << " " << shift;
    }
    // Sections: A from 0 goes to the last one; steps past the end are left to the section change.
    const std::tuple<int, bool, bool, int> sections[] = {{0, false, false, 9},
                                                         {3, false, false, 2},
                                                         {3, false, true, -1},
                                                         {8, true, true, 12},
                                                         {2, true, false, 3}};
    // Shift moves four sections at a time, so 3 back gives -1 and 8 forward gives 12 out of 10.
    // Neither is limited here.
    for (auto [cur, forward, shift, to] : sections)
        EXPECT_EQ(chart::sectionAfterKey(cur, 10, forward, shift), to) << cur << forward << shift;
    // The metronome at 120 ticks every 500 ms of song position, scrolling either way.
    int ticks = 0;
    // 125 adjoining windows cover 0 to 2000 without a gap. Four ticks mean that only one of the
    // two ends is counted.
    for (double t = 0; t < 2000; t += 16)
        ticks += chart::metronomeTicks(t, t + 16, 120, 0);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(chart::metronomeTicks(1010, 990, 120, 0));
    EXPECT_FALSE(chart::metronomeTicks(10, 20, 0, 0)) << "no tempo, no tick";
}

TEST(ChartRules, GridGeometry) {
    EXPECT_EQ(chart::wrapTime(2000, 1600), 400);
    EXPECT_EQ(chart::wrapTime(-100, 1600), -100) << "the dividend's sign";
    EXPECT_EQ(chart::drawnLength(parseJson(R"({"lengthInSteps": 0})")), 16);
    EXPECT_EQ(chart::drawnLength(parseJson(R"({"lengthInSteps": 32})")), 32);
    EXPECT_EQ(chart::drawnLength(parseJson("{}")), 16);
    const std::tuple<int, bool, bool, int> lanes[] = {
        {1, false, true, 5}, {1, true, true, 1}, {2, true, false, 6}, {-1, true, false, -1}};
    // Four is added when the section's side and the note's differ, so lane 1 becomes 5. The
    // event's -1 passes through unchanged.
    for (auto [data, must, hit, lane] : lanes)
        EXPECT_EQ(chart::entryLane(data, must, hit), lane);
    // Lanes are 40 px wide and start at x = 40, after one extra column that counts as -1.
    EXPECT_EQ(chart::laneAt(39), -1);
    EXPECT_EQ(chart::laneAt(40), 0);
    EXPECT_EQ(chart::laneAt(359), 7);
    // Strict bounds on whole pixels; the current section's length bounds y.
    EXPECT_FALSE(chart::insideGrid(0, 10, 0, 360, 0, 16, 1));
    EXPECT_TRUE(chart::insideGrid(1, 639, 0, 360, 0, 16, 1));
    EXPECT_FALSE(chart::insideGrid(1, 640, 0, 360, 0, 16, 1));
    // 32 steps of 40 px reach 1280, so 1279 is the last row inside.
    EXPECT_TRUE(chart::insideGrid(1, 1279, 0, 360, 0, 32, 1));
}

TEST(ChartRules, AbsurdTemposAndHugeNumbers) {
    // Lists the song's tempo and the changes that are switched on. The 1e-9 with changeBPM false
    // is passed over, and a 0 isn't reported.
    EXPECT_EQ(
        chart::absurdTempos(parseJson(
            R"({"bpm": 1e-9, "notes": [{"changeBPM": true, "bpm": 1e9}, {"changeBPM": false, "bpm": 1e-9},
                      {"changeBPM": true, "bpm": 0}, {"changeBPM": true, "bpm": 120}]})")),
        (std::vector<double>{1e-9, 1e9}));
    // Both limits are still usable: 0.1 and 100000 themselves aren't reported.
    EXPECT_TRUE(
        chart::absurdTempos(parseJson(R"({"bpm": 100000, "notes": [{"changeBPM": true, "bpm": 0.1}]})"))
            .empty());
    // Converting a double that doesn't fit an int is undefined in C++, so values are clamped first
    // and NaN becomes 0. Ordinary ones are cut toward zero.
    const std::pair<double, int> ints[] = {{1e300, INT32_MAX}, {-1e300, INT32_MIN}, {NAN, 0}, {-7.9, -7}};
    for (auto [v, i] : ints)
        EXPECT_EQ(chart::clampedInt(v), i) << v;
    // 2^63 - 1024, the largest double below 2^63. The integer maximum itself has no exact double
    // and would round up out of range.
    EXPECT_EQ(chart::clampedInt64(1e300), 9223372036854774784);
    EXPECT_EQ(chart::drawnLength(parseJson(R"({"lengthInSteps": 1e300})")), INT32_MAX);
    EXPECT_EQ(chart::sustainBarHeight(1e308, 100, 640, 1), chart::MAX_SUSTAIN_BAR);
}
