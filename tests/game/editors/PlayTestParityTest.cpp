// One chart and one press script on the gameplay screen and in the play-test hit and miss the same
// notes: the two screens share the note field.
#include "EditorPlayFixture.h"

#include "content/Note.h"

using namespace playtest;

using PlayTestParity = PlayTest;

TEST_F(PlayTestParity, OnePressScriptHitsAndMissesTheSameNotesOnBothScreens) {
    ClientPrefs::ghostTapping = false;
    // Press offsets well inside or well outside the hit window, only in lanes that hold a note.
    const double offsets[] = {0, 40, -30, 100, -60, 300, NAN, 12};
    std::vector<Dynamic> entries;
    std::vector<std::pair<double, int>> presses;
    for (size_t i = 0; i < std::size(offsets); ++i) {
        const double t = 2000 + 700.0 * double(i);
        const int lane = int(i % 4);
        entries.push_back(entry(t, lane));
        if (!std::isnan(offsets[i])) presses.emplace_back(t + offsets[i], lane);
    }
    const Dynamic song = chart({{true, entries}});
    const double end = 2000 + 700.0 * double(std::size(offsets)) + 1000;

    int gameHits = 0, gameMisses = 0;
    {
        talvi::test::PlayHarness::Options o;
        o.ghostTapping = false;
        talvi::test::PlayHarness h(o);
        h.useChart(song);
        ASSERT_TRUE(h.start());
        std::vector<talvi::test::ScriptedKey> script;
        for (const auto& [at, lane] : presses) {
            script.push_back({at, talvi::test::PlayHarness::laneKey(lane), true});
            script.push_back({at + 30, talvi::test::PlayHarness::laneKey(lane), false});
        }
        h.setScript(script);
        h.runUntil(end);
        gameHits = h.play()->songHits;
        gameMisses = h.play()->songMisses;
    }
    resetGame(); // the harness put the statics back as at start
    ClientPrefs::ghostTapping = false;
    start(song);
    for (const auto& [at, lane] : presses) {
        key(lane, at);
        key(lane, at + 30, false);
    }
    runTo(end);
    EXPECT_EQ(gameHits, 6);
    EXPECT_EQ(gameMisses, 3); // the unpressed note, the late one and the late one's press
    EXPECT_EQ(screen->songHits, gameHits);
    EXPECT_EQ(screen->songMisses, gameMisses);
}
