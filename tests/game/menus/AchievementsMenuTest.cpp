/*
 * Opens the achievements menu with different sets of unlocked entries and checks its rows, icons,
 * description and selection. Unlocks are put straight into the static achievementsMap before
 * open(), since the menu builds its rows from that map when it starts. The selected row is static
 * as well, and so survives leaving the menu. The last test takes the attached icon by itself and
 * follows its position and picture.
 */
#include "MenuFixture.h"

#include "engine/display/FlxText.h"
#include "menus/Achievements.h"
#include "menus/AchievementsMenuState.h"
#include "menus/AttachedAchievement.h"
#include "menus/MainMenuState.h"
#include "shell/Alphabet.h"

class AchievementsMenuTest : public MenuTest {
  public:
    std::shared_ptr<AchievementsMenuState> open() {
        // The save is bound before the menu starts, so that anything the menu reads from it comes
        // from the test's own save.
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        return start<AchievementsMenuState>();
    }
    // Collects the row texts from top to bottom; a locked entry reads "?".
    static std::vector<std::string> rows(const AchievementsMenuState& menu) {
        std::vector<std::string> out;
        for (auto& r : menu.grpOptions->members)
            out.push_back(r->text);
        return out;
    }
};

TEST_F(AchievementsMenuTest, NothingUnlockedShowsSixLockedRows) {
    auto menu = open();
    EXPECT_EQ(rows(*menu), std::vector<std::string>(6, "?"));
    // achievementIndex maps a row to its place in the achievement table. Entry 0 is hidden while
    // locked, so six rows remain and row 0 stands for entry 1.
    EXPECT_EQ(menu->achievementIndex, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(menu->descText->text(), "Beat Tutorial on Hard with no Misses.");
    ASSERT_EQ(menu->achievementArray.size(), 6u);
    // The selected row's icon is opaque and the others are dimmed to 0.6.
    EXPECT_DOUBLE_EQ(menu->achievementArray[0]->alpha.get(), 1);
    EXPECT_DOUBLE_EQ(menu->achievementArray[1]->alpha.get(), 0.6);
    EXPECT_EQ(menu->achievementArray[0]->animation.curAnim, nullptr); // the locked picture
    EXPECT_EQ(DiscordClient::lastPresence.details, "Achievements Menu");
}

TEST_F(AchievementsMenuTest, UnlockedRowsShowNamesAndTheirCells) {
    // Unlocking the hidden first entry adds its row, making seven. Rows and table entries now have
    // the same numbers, so week2_nomiss, entry 3, is found in row 3 with picture cell 3.
    Achievements::achievementsMap = {{"velmoor_night_play", true}, {"week2_nomiss", true}};
    auto menu = open();
    auto shown = rows(*menu);
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0], "Freaky on a Velmoor Night");
    EXPECT_EQ(shown[1], "?");
    EXPECT_EQ(shown[3], "Acid Lemonade");
    EXPECT_EQ(menu->descText->text(), "Play on a Velmoor... Night.");
    EXPECT_EQ(menu->achievementArray[3]->animation.getFrameIndex(), 3);
    EXPECT_DOUBLE_EQ(menu->achievementArray[3]->width, 105);
    // Icons follow their rows as the rows ease.
    frames(10);
    const auto& row = menu->grpOptions->members[3];
    // The icon keeps a fixed distance from its row, so the check compares it with where the row is
    // now, not with a fixed position.
    EXPECT_DOUBLE_EQ(menu->achievementArray[3]->x, row->x - 130);
    EXPECT_DOUBLE_EQ(menu->achievementArray[3]->y, row->y + 25);
}

TEST_F(AchievementsMenuTest, SelectionWrapsQuietlyAndIsKeptBetweenVisits) {
    auto menu = open();
    // Going up from row 0 wraps to row 5, the last of six, and going down returns to 0.
    press(FlxKey::UP);
    EXPECT_EQ(AchievementsMenuState::curSelected, 5);
    EXPECT_EQ(menu->descText->text(), "Beat Earthquake on Hard with no Misses.");
    press(FlxKey::DOWN);
    EXPECT_EQ(AchievementsMenuState::curSelected, 0);
    // Both keys in one frame cancel out, so the selection stays where it was.
    press({FlxKey::UP, FlxKey::DOWN});
    EXPECT_EQ(AchievementsMenuState::curSelected, 0);
    EXPECT_EQ(sounds("scrollMenu"), 0);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER); // nothing to accept here
    press(FlxKey::ESCAPE);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
    // A new menu object is made here, so the row kept from the last visit can only come from the
    // static. Row 3 stands for table entry 4, the one for Week 3.
    menu = open();
    EXPECT_EQ(AchievementsMenuState::curSelected, 3);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[3]->alpha.get(), 1);
    EXPECT_EQ(menu->descText->text(), "Beat Week 3 on Hard with no Misses.");
}

TEST_F(AchievementsMenuTest, IconFollowsItsTrackerAndReloadsOnUnlock) {
    // Opened just to have a running state that the icon can be added to.
    open();
    auto icon = std::make_shared<AttachedAchievement>(12, 34, "debugger");
    EXPECT_EQ(icon->animation.curAnim, nullptr);
    EXPECT_DOUBLE_EQ(icon->scale.x, 0.7);
    FlxG::state()->add(icon);
    frames(2);
    EXPECT_DOUBLE_EQ(icon->x, 12); // no tracker: it stays
    EXPECT_DOUBLE_EQ(icon->y, 34);
    // Changing the map does not touch an existing icon; its picture follows when it is reloaded.
    Achievements::achievementsMap["debugger"] = true;
    icon->reloadAchievementImage();
    EXPECT_EQ(icon->animation.getFrameIndex(), 5);
    EXPECT_DOUBLE_EQ(icon->width, 105);
    icon->changeAchievement("no such row");
    // The tag counts as unlocked but has no entry in the table, so there is no cell to show.
    Achievements::achievementsMap["no such row"] = true;
    icon->reloadAchievementImage();
    EXPECT_EQ(icon->animation.curAnim, nullptr); // no cell: the locked picture
}
