#include "WindowRoad.h"
#include "content/WeekData.h"
#include "menus/AchievementsMenuState.h"
#include "menus/CreditsState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"

#include <gtest/gtest.h>
#include <memory>

// Each case starts its own game and goes to the main menu with the keyboard.
class MenuRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        owned = std::make_unique<talvi::test::WindowRoad>("talvi-menu-road");
        ASSERT_TRUE(owned->game);
        ASSERT_TRUE(owned->toMainMenu());
        EXPECT_EQ(MainMenuState::curSelected, 0);
    }
    void key(int code) { owned->key(code); }

    std::unique_ptr<talvi::test::WindowRoad> owned;
};

// The menus with the keyboard only: the story menu starts a week's first song a second after the
// choice, and the main menu comes back with that item selected.
TEST_F(MenuRoad, StoryWeekStartsItsFirstSong) {
    auto& road = *owned;
    key(FlxKey::ENTER); // story mode
    auto story = road.reach<StoryMenuState>();
    ASSERT_TRUE(story);
    ASSERT_TRUE(road.run(1)); // the fade-in
    key(FlxKey::DOWN);
    ASSERT_EQ(WeekData::weeksList[size_t(StoryMenuState::curWeek)], "week1");
    EXPECT_EQ(StoryMenuState::curDifficulty, 1);
    key(FlxKey::ENTER);
    EXPECT_TRUE(story->selectedWeek);
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Sidestep");
    ASSERT_TRUE(road.run(0.6));
    EXPECT_TRUE(road.is<StoryMenuState>()); // a second after the choice
    story.reset();
    ASSERT_TRUE(road.reach<PlayState>());
    EXPECT_EQ(PlayState::storyPlaylist.front(), "Sidestep");

    // Back at the main menu the item chosen last is selected.
    MusicBeatState::switchState(makeState<MainMenuState>());
    auto menu = road.reach<MainMenuState>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    EXPECT_EQ(menu->menuItems->members[0]->animation.name(), "selected");
    menu.reset();
    EXPECT_FALSE(road.game->quitRequested());
}

// The credits and the awards open from the main menu and go back to it.
TEST_F(MenuRoad, CreditsAndAwardsOpenAndGoBack) {
    auto& road = *owned;
    key(FlxKey::UP); // credits
    key(FlxKey::ENTER);
    ASSERT_TRUE(road.reach<CreditsState>());
    ASSERT_TRUE(road.run(1));
    key(FlxKey::ESCAPE);
    ASSERT_TRUE(road.reach<MainMenuState>());
    key(FlxKey::UP);
    key(FlxKey::UP); // awards
    key(FlxKey::ENTER);
    ASSERT_TRUE(road.reach<AchievementsMenuState>());
    ASSERT_TRUE(road.run(1)); // the fade-in
    key(FlxKey::ESCAPE);
    EXPECT_TRUE(road.reach<MainMenuState>());
    EXPECT_FALSE(road.game->quitRequested());
}
