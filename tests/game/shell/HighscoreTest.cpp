/*
 * Pins down the score store both in its static maps and in what a second save object reads back
 * from disk. The fixture binds the shared save to a name of its own and erases it around each of
 * its tests, because the maps and the save outlive a single test. Difficulties 0, 1 and 2 become
 * part of the key, so scores are set by song and difficulty but mostly checked under the finished
 * key.
 */
#include "shell/Highscore.h"
#include "GameState.h"
#include "SaveHome.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/CoolUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct HighscoreFixture : ::testing::Test {
    shelltest::SaveHome home;
    void SetUp() override {
        talvi::test::resetGameState();
        FlxG::save.bind("scores_test", "shelltest");
        FlxG::save.erase();
    }
    void TearDown() override {
        // The fault goes first: FailedFlushIsTraced leaves one set, and it would otherwise still
        // be active during the erase and the next test.
        talvi::files::testing::setWriteFault(nullptr);
        FlxG::save.erase();
    }
    // What a fresh start would read back from disk.
    talvi::Dynamic stored(const char* field) {
        FlxSave again;
        again.bind("scores_test", "shelltest");
        return again.data.get(field);
    }
};
} // namespace

TEST_F(HighscoreFixture, ScoreKeys) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"Night Duel", 2, "night-duel-hard"},
        {"Night Duel", 1, "night-duel"},
        {"Night Duel", 0, "night-duel-easy"},
        {"week1", 2, "week1-hard"},
        {"A  B", 1, "a--b"},
    };
    // Difficulty 1 adds no suffix, and each space turns into its own dash, so the two spaces in "A
    // B" give "a--b".
    for (const auto& [song, diff, key] : cases)
        EXPECT_EQ(Highscore::formatSong(song, diff), key);
}

TEST_F(HighscoreFixture, ScoresOnlyRise) {
    struct Step {
        int score;
        double rating;
        int expectScore;
        double expectRating;
    };
    // A fresh key, then lower, equal and higher scores with and without a rating.
    const Step steps[] = {
        {1200, 0.9, 1200, 0.9}, {1000, 1.0, 1200, 0.9}, {1200, 1.0, 1200, 0.9},
        {1300, 0.5, 1300, 0.5}, {1400, -1, 1400, 0.5},
    };
    // The steps share one key, so their order matters. 1000 and the equal 1200 bring a better
    // rating of 1.0 but change nothing; 1300 wins and takes its lower 0.5 along; 1400 with -1
    // raises the score and leaves 0.5 in place.
    for (const auto& s : steps) {
        Highscore::saveScore("Night Duel", s.score, 2, s.rating);
        EXPECT_EQ(Highscore::songScores["night-duel-hard"], s.expectScore) << s.score;
        EXPECT_DOUBLE_EQ(Highscore::songRating["night-duel-hard"], s.expectRating) << s.score;
    }
    EXPECT_EQ(stored("songScores").get("night-duel-hard"), talvi::Dynamic(1400));
}

TEST_F(HighscoreFixture, FreshKeyWithDefaultRating) {
    Highscore::saveScore("Fresh", 500);
    EXPECT_EQ(Highscore::songScores.at("fresh-easy"), 500);
    // Must run before getRating, which creates the missing entry as 0 and saves it, as the last
    // check reads back from disk.
    EXPECT_FALSE(Highscore::songRating.contains("fresh-easy"));
    EXPECT_EQ(Highscore::getRating("Fresh", 0), 0);
    EXPECT_TRUE(stored("songRating").has("fresh-easy"));
}

TEST_F(HighscoreFixture, ReadingCreatesAndSaves) {
    EXPECT_EQ(Highscore::getScore("New Song", 1), 0);
    EXPECT_EQ(stored("songScores").get("new-song"), talvi::Dynamic(0));
    EXPECT_EQ(Highscore::getWeekScore("week2", 2), 0);
    EXPECT_EQ(stored("weekScores").get("week2-hard"), talvi::Dynamic(0));
}

TEST_F(HighscoreFixture, WeekScoresAndResets) {
    Highscore::saveWeekScore("week1", 300, 1);
    Highscore::saveWeekScore("week1", 200, 1);
    EXPECT_EQ(Highscore::weekScores.at("week1"), 300);
    Highscore::saveWeekScore("week1", 301, 1);
    EXPECT_EQ(Highscore::weekScores.at("week1"), 301);
    // A reset is exempt from the keep-the-highest rule: 301 drops to 0. The key stays in the map,
    // since at() would throw without it.
    Highscore::resetWeek("week1", 1);
    EXPECT_EQ(Highscore::weekScores.at("week1"), 0);
    Highscore::saveScore("S", 10, 1, 0.5);
    Highscore::resetSong("S", 1);
    EXPECT_EQ(Highscore::songScores.at("s"), 0);
    EXPECT_EQ(Highscore::songRating.at("s"), 0);
}

TEST_F(HighscoreFixture, LoadKeepsMissingAndWrongKinds) {
    FlxG::save.data.set("songScores", talvi::Dynamic::object({{"a", 5}, {"bad", "x"}}));
    FlxG::save.data.set("songRating", talvi::Dynamic(7)); // not a map: the current one stays
    Highscore::songRating["keep"] = 0.25;
    Highscore::load();
    // The entry of the wrong kind is dropped alone; its neighbour "a" still loads.
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"a", 5}}));
    EXPECT_EQ(Highscore::songRating, (std::map<std::string, double>{{"keep", 0.25}}));
    EXPECT_TRUE(Highscore::weekScores.empty());
}

TEST_F(HighscoreFixture, FailedFlushIsTraced) {
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    talvi::files::testing::setWriteFault(
        [](auto stage) { return stage == talvi::files::testing::WriteStage::Rename; });
    Highscore::setScore("k", 1);
    // The sink holds a reference to lines, so the old one returns before lines goes out of scope.
    talvi::setTraceSink(old);
    bool reported = false;
    for (const auto& l : lines)
        reported |= l.find("could not write the scores") != std::string::npos;
    EXPECT_TRUE(reported);
    // The new score stays in memory even though the flush failed.
    EXPECT_EQ(Highscore::songScores.at("k"), 1);
}

TEST(HighscoreFloor, Decimals) {
    const std::tuple<double, int, double> cases[] = {
        {98.7654, 2, 98.76}, {-0.5, 0, -1}, {0.999, 2, 0.99},     {12.5, 0, 12},
        {12.5, -3, 12},      {1, 3, 1},     {std::nan(""), 2, 0}, // an accuracy of no notes at all
    };
    // Decimals are cut downward, not to the nearest: 98.7654 gives 98.76 and -0.5 gives -1. A
    // negative count of places acts like 0, and NaN gives 0.
    for (const auto& [v, d, want] : cases)
        EXPECT_DOUBLE_EQ(Highscore::floorDecimal(v, d), want) << v << " " << d;
}
