/*
 * Checks the achievement table, loading and unlocking, and the pop-up that announces an unlock.
 * Unlocked tags live in the static achievementsMap, next to the running count henchmenDeath.
 * Loading fills both from FlxG::save, unlocking changes the map alone, and creating a pop-up
 * writes the map back to the save. The pop-up tests then step through time to follow its fade and
 * count the calls to onFinish.
 */
#include "MenuFixture.h"

#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"

using talvi::Dynamic;

TEST(AchievementTable, IndexIsExactAndCaseSensitive) {
    // The numbers are positions in the table, and -1 stands for no match: a different case, an
    // empty tag or an unknown week.
    const std::pair<const char*, int> cases[] = {
        {"velmoor_night_play", 0},
        {"tutorial_nomiss", 1},
        {"week3_nomiss", 4},
        {"cruzes", 6},
        {"Cruzes", -1},
        {"", -1},
        {"week4_nomiss", -1},
    };
    for (const auto& [tag, index] : cases)
        EXPECT_EQ(Achievements::getAchievementIndex(tag), index) << tag;
    ASSERT_EQ(Achievements::achievementsStuff.size(), 7u);
    EXPECT_TRUE(Achievements::achievementsStuff[0].hidden);
    for (size_t i = 1; i < 7; ++i)
        EXPECT_FALSE(Achievements::achievementsStuff[i].hidden) << i;
    EXPECT_EQ(Achievements::achievementsStuff[6].name, "CRUZES!");
}

class AchievementsTest : public MenuTest {
  public:
    // An empty state, there so that the game has something running to which pop-ups can be added.
    class Holder : public MusicBeatState {};
    void SetUp() override {
        MenuTest::SetUp();
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        start<Holder>();
    }
};

// Each case fills a fresh save, loads it and compares the map and count. A null map, older or
// saved value means that its key is left out of the save, which is not the same as an empty
// object.
TEST_F(AchievementsTest, LoadingMergesTheOlderListAndKeepsARunningCount) {
    struct Case {
        const char* name;
        Dynamic map, older, saved;
        int countBefore;
        std::map<std::string, bool> unlocked;
        int countAfter;
    };
    const Case cases[] = {
        {"older list only",
         Dynamic(),
         Dynamic::array({"week1_nomiss"}),
         Dynamic(),
         0,
         {{"week1_nomiss", true}},
         0},
        {"union of both",
         Dynamic::object({{"cruzes", true}}),
         Dynamic::array({"week1_nomiss"}),
         Dynamic(10),
         3,
         {{"cruzes", true}, {"week1_nomiss", true}},
         3},
        {"count taken while 0", Dynamic::object({}), Dynamic(), Dynamic(10), 0, {}, 10},
        {"wrong kinds skipped",
         Dynamic::object({{"cruzes", "yes"}, {"debugger", true}}),
         Dynamic::array({7, "x"}),
         Dynamic("many"),
         0,
         {{"debugger", true}, {"x", true}},
         0},
    };
    for (const auto& c : cases) {
        // Seeds one unlock that no case stores. It stays when the save has no map and disappears
        // when it has one, even an empty one.
        Achievements::achievementsMap = {{"tutorial_nomiss", true}}; // replaced when a map is saved
        // The saved count is taken just when the running one is 0: with 3 running and 10 saved it
        // stays 3, with 0 running it becomes 10.
        Achievements::henchmenDeath = c.countBefore;
        FlxG::save.data = Dynamic::object();
        if (!c.map.isNull()) FlxG::save.data.set("achievementsMap", c.map);
        if (!c.older.isNull()) FlxG::save.data.set("achievementsUnlocked", c.older);
        if (!c.saved.isNull()) FlxG::save.data.set("henchmenDeath", c.saved);
        // Entries of the wrong kind are skipped one by one. In the last case "yes" and 7 are
        // dropped, while debugger and "x" are kept, "x" being accepted although the table does not
        // know it.
        Achievements::loadAchievements();
        auto expected = c.unlocked;
        // Adds the seeded unlock to the expectation for cases without a saved map.
        if (c.map.isNull()) expected["tutorial_nomiss"] = true;
        EXPECT_EQ(Achievements::achievementsMap, expected) << c.name;
        EXPECT_EQ(Achievements::henchmenDeath, c.countAfter) << c.name;
        // Loading leaves the older list in the save as it found it, neither removing it nor adding
        // one.
        EXPECT_TRUE(FlxG::save.data.has("achievementsUnlocked") == !c.older.isNull()) << c.name;
    }
    EXPECT_TRUE(traced("cruzes is not a Bool"));
    EXPECT_TRUE(traced("henchmenDeath in the save is not a number"));
}

TEST_F(AchievementsTest, WithoutASaveNothingIsRead) {
    // With the save closed, loading must leave the map untouched rather than empty it.
    FlxG::save.close();
    Achievements::achievementsMap = {{"cruzes", true}};
    Achievements::loadAchievements();
    EXPECT_TRUE(Achievements::isAchievementUnlocked("cruzes"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("debugger"));
}

TEST_F(AchievementsTest, UnlockAcceptsAnyTagAndPlaysEachTime) {
    Achievements::unlockAchievement("week2_nomiss");
    // The repeat adds no second entry but still plays the sound, so three calls give two entries
    // and three sounds.
    Achievements::unlockAchievement("week2_nomiss");
    Achievements::unlockAchievement("no such row");
    EXPECT_EQ(Achievements::achievementsMap.size(), 2u);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("no such row"));
    EXPECT_EQ(sounds("achievement"), 3);
    EXPECT_FALSE(FlxG::save.data.has("achievementsMap")); // unlocking alone does not save
}

TEST_F(AchievementsTest, PopUpRunsItsTimelineThenFinishesOnce) {
    Achievements::achievementsMap["cruzes"] = true;
    auto pop = std::make_shared<AchievementObject>("cruzes");
    int finished = 0;
    // The counter is captured by reference, so it shows a second call as well as a missing one.
    pop->onFinish = [&] { ++finished; };
    FlxG::state()->add(pop);
    // Creating it saved the unlock.
    EXPECT_TRUE(FlxG::save.data.get("achievementsMap").get("cruzes").asBool());
    EXPECT_EQ(pop->nameText->text(), "CRUZES!");
    EXPECT_EQ(pop->descText->text(), "Beat Earthquake on Hard with no Misses.");
    // The icon's cell is the entry's place in the table, 6 for cruzes.
    EXPECT_EQ(pop->icon->animation.getFrameIndex(), 6);
    EXPECT_DOUBLE_EQ(pop->icon->width, 100);
    EXPECT_DOUBLE_EQ(pop->icon->x, 70);
    EXPECT_DOUBLE_EQ(pop->nameText->x, 190);
    EXPECT_DOUBLE_EQ(pop->nameText->y, 76);
    EXPECT_DOUBLE_EQ(pop->descText->y, 108);
    // No camera was passed, so the pop-up is drawn on the default ones.
    EXPECT_EQ(pop->background->cameras, FlxCamera::defaultCameras);
    // The waits add up: fully visible at 1.0 s, partly faded at 3.3 s, finished by 3.55 s. Two
    // more seconds show that onFinish is not called again.
    wait(1.0);
    EXPECT_DOUBLE_EQ(pop->alpha.get(), 1);
    wait(2.3); // 3.3 s: fading out
    EXPECT_GT(pop->alpha.get(), 0);
    EXPECT_LT(pop->alpha.get(), 1);
    EXPECT_EQ(finished, 0);
    wait(0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(pop->alpha.get(), 0);
    // The finished tween is let go, so nothing keeps changing the alpha.
    EXPECT_EQ(pop->alphaTween, nullptr);
    wait(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(AchievementsTest, DestroyedEarlyNeverFinishes) {
    auto camera = std::make_shared<FlxCamera>();
    // Passing false keeps the camera out of the default ones, so the icon can have it only because
    // it was handed to the pop-up.
    FlxG::cameras.add(camera, false);
    int finished = 0;
    {
        auto pop = std::make_shared<AchievementObject>("debugger", camera);
        pop->onFinish = [&] { ++finished; };
        EXPECT_EQ(pop->icon->cameras, (std::vector<std::shared_ptr<FlxCamera>>{camera}));
        FlxG::state()->add(pop);
        // Stops at 3.2 s, shortly before the pop-up would finish on its own.
        wait(3.2);
        FlxG::state()->remove(pop);
        // Destroying must also cancel the pending fade, because removing the object from the state
        // does not by itself end a running tween.
        pop->destroy();
    }
    // Goes well past the time at which onFinish would have been called.
    wait(1);
    EXPECT_EQ(finished, 0);
}

TEST_F(AchievementsTest, UnknownTagShowsTheLockedPictureAndKeepsItsTimeline) {
    auto pop = std::make_shared<AchievementObject>("no such row");
    int finished = 0;
    pop->onFinish = [&] { ++finished; };
    FlxG::state()->add(pop);
    // Without a table entry there is no name or description to show, yet a picture is still
    // loaded.
    EXPECT_EQ(pop->nameText->text(), "");
    EXPECT_EQ(pop->descText->text(), "");
    EXPECT_NE(pop->icon->graphic(), nullptr);
    // The timeline does not depend on the entry, so onFinish still comes once and whoever waits
    // for it is not left hanging.
    wait(3.6);
    EXPECT_EQ(finished, 1);
}
