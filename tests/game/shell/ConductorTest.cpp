/*
 * Checks the musical clock: step lengths derived from the tempo, the map of tempo changes built
 * from a chart's sections, and the naming of hits by their timing. Charts are given as JSON text
 * and parsed into the Dynamic form mapBPMChanges takes. Tempo, map and timing windows are static
 * and carry over from call to call, so the fixture resets them before each test; it also collects
 * the trace output.
 */
#include "shell/Conductor.h"
#include "GameState.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

#include <cmath>

using talvi::Dynamic;

namespace {
struct ConductorFixture : ::testing::Test {
    std::vector<std::string> lines;
    talvi::TraceSink old;
    void SetUp() override {
        talvi::test::resetGameState();
        old = talvi::setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { talvi::setTraceSink(old); }
};

Dynamic chart(const char* json) {
    return talvi::parseJson(json);
}
} // namespace

TEST_F(ConductorFixture, StartValuesAndTempoChange) {
    // At the starting tempo of 100 beats a minute a beat lasts 60000 / 100 = 600 ms, and a step is
    // a quarter of that, 150 ms.
    EXPECT_DOUBLE_EQ(Conductor::crochet, 600);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
    // The default of 10 safe frames at 60 frames a second: 10 / 60 * 1000 is about 166.67 ms.
    EXPECT_NEAR(Conductor::safeZoneOffset, 166.6666, 1e-3);
    Conductor::changeBPM(150);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 150);
    EXPECT_DOUBLE_EQ(Conductor::crochet, 400);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
}

// A tempo that is not positive would give infinite step lengths: the clock would stand still.
TEST_F(ConductorFixture, UnusableTempoKeepsTheClockRunning) {
    // Sets a usable tempo other than the starting one, so keeping the last good value can be told
    // apart from falling back to 100.
    Conductor::changeBPM(150);
    for (double bad : {0.0, -120.0, std::nan(""), double(INFINITY)}) {
        Conductor::changeBPM(bad);
        EXPECT_DOUBLE_EQ(Conductor::bpm, 150) << bad;
        EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100) << bad;
    }
    EXPECT_FALSE(lines.empty());

    // A chart without a usable tempo of its own counts its sections at the clock's tempo.
    for (const char* song :
         {R"({"notes":[{"lengthInSteps":16},{"lengthInSteps":16,"changeBPM":true,"bpm":300}]})",
          R"({"bpm":0,"notes":[{"lengthInSteps":16},{"lengthInSteps":16,"changeBPM":true,"bpm":300}]})"}) {
        // The clock still runs at 150, where a step is 100 ms, so the change after 16 steps falls
        // at 1600 ms. At the starting tempo it would be 2400.
        Conductor::mapBPMChanges(chart(song));
        ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u) << song;
        EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 16) << song;
        EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap[0].songTime, 1600) << song;
    }
}

TEST_F(ConductorFixture, TempoMapFromSections) {
    // An expected entry lists the step at which the tempo changes, the time in milliseconds, and
    // the new tempo.
    struct Case {
        const char* name;
        const char* song;
        std::vector<TempoChangeEntry> expected;
    };
    // A change takes effect at the start of its section, and earlier steps are timed at the tempo
    // in force then. At 100 a step lasts 150 ms, so two sections of 16 steps put the first case's
    // change at step 32 and 32 * 150 = 4800 ms. Sections whose change is skipped still add their
    // length. In the last case the step stops at the int maximum while the time goes on in double:
    // 16 steps at 200 last 75 ms each, which adds the 1200.
    const Case cases[] = {
        {"third section doubles the tempo",
         R"({"bpm":100,"notes":[{"lengthInSteps":16},{"lengthInSteps":16},
             {"lengthInSteps":16,"changeBPM":true,"bpm":200},{"lengthInSteps":16}]})",
         {{32, 4800, 200}}},
        {"same tempo adds nothing but its length counts",
         R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":true,"bpm":100},
             {"lengthInSteps":16,"changeBPM":true,"bpm":50}]})",
         {{16, 2400, 50}}},
        {"first section change starts at zero",
         R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":true,"bpm":120}]})",
         {{0, 0, 120}}},
        {"fractional length is cut toward zero",
         R"({"bpm":100,"notes":[{"lengthInSteps":8.9},{"lengthInSteps":16,"changeBPM":true,"bpm":200}]})",
         {{8, 1200, 200}}},
        {"flag without changeBPM true is ignored",
         R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":false,"bpm":200}]})",
         {}},
        // A change without a positive tempo would freeze the clock: it is skipped.
        {"missing bpm is ignored",
         R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":true},
             {"lengthInSteps":16,"changeBPM":true,"bpm":200}]})",
         {{16, 2400, 200}}},
        {"zero and negative bpm are ignored",
         R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":true,"bpm":0},
             {"lengthInSteps":16,"changeBPM":true,"bpm":-5},{"lengthInSteps":4,"changeBPM":true,"bpm":150}]})",
         {{32, 4800, 150}}},
        {"no sections", R"({"bpm":100})", {}},
        // Two sections of 2^31-1 steps: the count passes int range; the time stays positive.
        {"huge section lengths do not wrap",
         R"({"bpm":100,"notes":[{"lengthInSteps":2147483647},{"lengthInSteps":2147483647},
             {"lengthInSteps":16,"changeBPM":true,"bpm":200},{"lengthInSteps":16,"changeBPM":true,"bpm":100}]})",
         {{2147483647, 150.0 * 4294967294.0, 200}, {2147483647, 150.0 * 4294967294.0 + 1200, 100}}},
    };
    for (const auto& c : cases) {
        Conductor::mapBPMChanges(chart(c.song));
        const auto& map = Conductor::bpmChangeMap;
        // Ends the test on a different length, since the loop indexes both lists by the map's
        // size.
        ASSERT_EQ(map.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < map.size(); ++i) {
            EXPECT_EQ(map[i].stepTime, c.expected[i].stepTime) << c.name;
            EXPECT_DOUBLE_EQ(map[i].songTime, c.expected[i].songTime) << c.name;
            EXPECT_DOUBLE_EQ(map[i].bpm, c.expected[i].bpm) << c.name;
        }
    }
}

TEST_F(ConductorFixture, MapIsReplacedAndTraced) {
    // A copy taken before the call, so it still shows the empty map the reset left behind.
    auto before = Conductor::bpmChangeMap;
    Conductor::mapBPMChanges(
        chart(R"({"bpm":100,"notes":[{"lengthInSteps":16,"changeBPM":true,"bpm":120}]})"));
    EXPECT_TRUE(before.empty());
    ASSERT_FALSE(lines.empty());
    // The trace comes after the map is built, so it is the last line collected.
    EXPECT_NE(lines.back().find("new BPM map BUDDY "), std::string::npos);
}

TEST_F(ConductorFixture, JudgeWindowsAreInclusive) {
    // A window's upper edge still belongs to it: 45 is "sick" and 45.5 already "good", and 135 is
    // "bad" while 135.01 falls past the last window.
    const std::pair<double, const char*> cases[] = {
        {-30, "sick"}, {0, "sick"},  {45, "sick"},     {45.5, "good"},
        {90, "good"},  {135, "bad"}, {135.01, "shit"},
    };
    for (const auto& [diff, name] : cases)
        EXPECT_EQ(Conductor::judgeNote({}, diff), name) << diff;
    EXPECT_EQ(Conductor::judgeNote(), "sick");
    // The windows are read from the preferences at each call, so a changed setting works at once:
    // 11 is past 10 but within the 90 of the next window.
    ClientPrefs::sickWindow = 10;
    EXPECT_EQ(Conductor::judgeNote({}, 11), "good");
}
