// The achievements the gameplay screen awards: the rules by tag, and one pop-up at a time.
#include "PlayFixture.h"

#include "content/WeekData.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxCamera.h"

#include <gtest/gtest.h>

using namespace playtest;
using talvi::Dynamic;

namespace {
using AchievementsInPlay = PlayFixture;

// A clean hard run of "Earthquake" in free play, or of week1's last song in story mode.
struct Played {
    // The defaults pass the rule for "cruzes", so a row of the table names only what it changes
    // and its result hangs on that alone.
    bool story = false;
    const char* song = "Earthquake";
    int difficulty = 2;
    int songMisses = 0, campaignMisses = 0;
    // Length of the story playlist; 1 means the song being played is the last one, and 2 already
    // blocks the week's award.
    int songsLeft = 1;
    // `botplay` and `practice` go into the gameplay settings, `cpu` into the screen's own flag.
    // They are kept apart because story mode ignores the settings.
    bool changedDifficulty = false, botplay = false, practice = false, cpu = false;
    std::vector<std::string> unlocked{};
};

// Writes every input of the rules, defaults included. The rows share one screen and much of this
// state is static, so a field left out here would carry over from the row before.
void apply(PlayState& play, const Played& r) {
    PlayState::isStoryMode = r.story;
    PlayState::SONG.set("song", r.song);
    PlayState::storyDifficulty = r.difficulty;
    play.songMisses = r.songMisses;
    PlayState::campaignMisses = r.campaignMisses;
    PlayState::storyPlaylist.assign(size_t(r.songsLeft), "last");
    PlayState::changedDifficulty = r.changedDifficulty;
    ClientPrefs::gameplaySettings["botplay"] = r.botplay;
    ClientPrefs::gameplaySettings["practice"] = r.practice;
    play.cpuControlled = r.cpu;
    // Emptied first, or a tag awarded in one row would be skipped as already unlocked in the next.
    Achievements::achievementsMap.clear();
    for (const auto& tag : r.unlocked)
        Achievements::achievementsMap[tag] = true;
    // `storyWeek` 1 picks "week1" from this list, so "week1_nomiss" can match and "week2_nomiss"
    // cannot.
    WeekData::weeksList = {"tutorial", "week1"};
    PlayState::storyWeek = 1;
}
} // namespace

TEST_F(AchievementsInPlay, TheRulesByTag) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    using Tags = std::vector<std::string>;
    const Tags songAndWeek{"cruzes", "week1_nomiss"};
    struct Case {
        const char* what;
        Played run;
        Tags tags;
        std::optional<std::string> awarded;
    } cases[] = {
        {"a clean hard song", {}, {"cruzes"}, "cruzes"},
        {"a miss", {.songMisses = 1}, {"cruzes"}, std::nullopt},
        {"not hard", {.difficulty = 1}, {"cruzes"}, std::nullopt},
        {"a changed difficulty", {.changedDifficulty = true}, {"cruzes"}, std::nullopt},
        {"botplay", {.botplay = true}, {"cruzes"}, std::nullopt},
        {"practice", {.practice = true}, {"cruzes"}, std::nullopt},
        {"the screen's own botplay", {.cpu = true}, {"cruzes"}, std::nullopt},
        {"another song", {.song = "Fresher"}, {"cruzes"}, std::nullopt},
        {"the debug song", {.song = "-debug"}, {"debugger"}, "debugger"},
        {"the first passing tag only", {.story = true, .song = "Earthquake"}, songAndWeek, "cruzes"},
        {"an unlocked tag is skipped", {.story = true, .unlocked = {"cruzes"}}, songAndWeek, "week1_nomiss"},
        {"a clean week", {.story = true, .song = "x"}, {"week1_nomiss"}, "week1_nomiss"},
        {"modifiers count as off in story mode",
         {.story = true, .song = "x", .botplay = true},
         {"week1_nomiss"},
         "week1_nomiss"},
        {"another week", {.story = true, .song = "x"}, {"week2_nomiss"}, std::nullopt},
        {"a miss earlier in the week", {.story = true, .campaignMisses = 1}, {"week1_nomiss"}, std::nullopt},
        {"songs left in the week", {.story = true, .songsLeft = 2}, {"week1_nomiss"}, std::nullopt},
        {"the week's song in free play", {.song = "x"}, {"week1_nomiss"}, std::nullopt},
        {"a changed difficulty in the week",
         {.story = true, .changedDifficulty = true},
         {"week1_nomiss"},
         std::nullopt},
        {"the henchmen", {}, {"roadkill_enthusiast"}, std::nullopt},
    };
    for (const auto& c : cases) {
        apply(*play, c.run);
        EXPECT_EQ(play->checkForAchievement(c.tags), c.awarded) << c.what;
        for (const auto& tag : c.tags) {
            const bool unlocked = Achievements::isAchievementUnlocked(tag);
            // A tag may be unlocked afterwards only if this call awarded it or the row began with
            // it. In the "first passing tag only" row, "week1_nomiss" would pass as well, so this
            // check shows that it stays locked.
            const bool expected = (c.awarded && *c.awarded == tag) ||
                                  std::count(c.run.unlocked.begin(), c.run.unlocked.end(), tag) > 0;
            EXPECT_EQ(unlocked, expected) << c.what << ": " << tag;
        }
    }
}

TEST_F(AchievementsInPlay, ThePopUpShowsOnTheTopCameraAndEndsTheWait) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    play->startAchievement("cruzes");
    ASSERT_TRUE(play->achievementObj);
    EXPECT_TRUE(traced("Giving achievement cruzes"));
    EXPECT_GE(play->indexOf(play->achievementObj), 0);
    // The pop-up is still there after 3.3 seconds and gone by 3.8; the next test builds its times
    // on these two bounds.
    run(3.3);
    EXPECT_TRUE(play->achievementObj);
    run(0.5);
    EXPECT_FALSE(play->achievementObj);
}

TEST_F(AchievementsInPlay, OnlyThePopUpOnShowEndsTheWait) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    play->startAchievement("cruzes");
    auto first = play->achievementObj;
    run(1);
    play->startAchievement("debugger");
    auto second = play->achievementObj;
    ASSERT_NE(first, second);
    // Now 3.8 seconds after the first pop-up and 2.8 after the second. The end of the first must
    // not clear a pointer that already names the second. After 1.2 more the second is 4 seconds
    // old and over.
    run(2.8); // the first has finished
    EXPECT_EQ(play->achievementObj, second);
    run(1.2);
    EXPECT_FALSE(play->achievementObj);
}
