#include "WindowRoad.h"
#include "content/WeekData.h"
#include "menus/AchievementsMenuState.h"
#include "menus/CreditsState.h"
#include "menus/FlashingState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "play/PlayState.h"

#include <gtest/gtest.h>

// The menus with the keyboard only: the story menu starts a week's first song a second after the
// choice, and the credits and the awards open from the main menu and go back to it.
TEST(MenuRoad, StoryWeekCreditsAndAwards) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::test::WindowRoad road("talvi-menu-road");
    ASSERT_TRUE(road.game);
    auto& game = *road.game;
    auto run = [&](double seconds) { road.run(seconds); };
    auto key = [&](int code) { road.key(code); };
    auto is = [&]<class T>(T*) { return road.is<T>(); };

    run(1.5);
    ASSERT_TRUE(is((FlashingState*)nullptr));
    key(FlxKey::ENTER);
    run(3.5);
    ASSERT_TRUE(is((TitleState*)nullptr));
    key(FlxKey::ENTER);
    run(1.5);
    key(FlxKey::ENTER);
    run(3);
    ASSERT_TRUE(is((MainMenuState*)nullptr));
    EXPECT_EQ(MainMenuState::curSelected, 0);

    key(FlxKey::ENTER); // story mode
    run(2.5);
    auto story = std::dynamic_pointer_cast<StoryMenuState>(game.state);
    ASSERT_TRUE(story);
    run(1); // the fade-in
    key(FlxKey::DOWN);
    ASSERT_EQ(WeekData::weeksList[size_t(StoryMenuState::curWeek)], "week1");
    EXPECT_EQ(StoryMenuState::curDifficulty, 1);
    key(FlxKey::ENTER);
    EXPECT_TRUE(story->selectedWeek);
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Sidestep");
    run(0.6);
    EXPECT_TRUE(is((StoryMenuState*)nullptr)); // a second after the choice
    run(2.5);
    ASSERT_TRUE(is((PlayState*)nullptr));
    EXPECT_EQ(PlayState::storyPlaylist.front(), "Sidestep");

    // Back at the main menu the item chosen last is selected.
    MusicBeatState::switchState(makeState<MainMenuState>());
    run(2.5);
    auto menu = std::dynamic_pointer_cast<MainMenuState>(game.state);
    ASSERT_TRUE(menu);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    EXPECT_EQ(menu->menuItems->members[0]->animation.name(), "selected");

    key(FlxKey::UP); // credits
    key(FlxKey::ENTER);
    run(2.5);
    ASSERT_TRUE(is((CreditsState*)nullptr));
    run(1);
    key(FlxKey::ESCAPE);
    run(1.5);
    ASSERT_TRUE(is((MainMenuState*)nullptr));
    key(FlxKey::UP);
    key(FlxKey::UP); // awards
    key(FlxKey::ENTER);
    run(2.5);
    ASSERT_TRUE(is((AchievementsMenuState*)nullptr));
    run(1); // the fade-in
    key(FlxKey::ESCAPE);
    run(1.5);
    EXPECT_TRUE(is((MainMenuState*)nullptr));
    EXPECT_FALSE(game.quitRequested());
}
