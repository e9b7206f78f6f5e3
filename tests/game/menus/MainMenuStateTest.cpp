#include "MenuFixture.h"

#include "Alphabet.h"
#include "FreeplayState.h"
#include "MainMenuState.h"
#include "TitleState.h"

class MainMenuTest : public MenuTest {
  public:
    std::shared_ptr<MainMenuState> open() {
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        auto menu = start<MainMenuState>();
        bindControls();
        return menu;
    }
};

TEST_F(MainMenuTest, RowsWrapAndFreePlayOpens) {
    auto menu = open();
    ASSERT_EQ(menu->menuItems.size(), 2u);
    EXPECT_EQ(menu->menuItems[0]->text, "story_mode");
    EXPECT_EQ(menu->menuItems[1]->text, "freeplay");
    press(FlxKey::UP);
    EXPECT_EQ(MainMenuState::curSelected, 1);
    press(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    press(FlxKey::ENTER); // story mode has no screen yet
    EXPECT_TRUE(traced("the story_mode item has no screen yet"));
    EXPECT_FALSE(menu->selectedSomethin);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_EQ(sounds("confirmMenu"), 1);
    press(FlxKey::ESCAPE); // ignored once chosen
    wait(0.8);
    EXPECT_TRUE(state<FreeplayState>());
}

TEST_F(MainMenuTest, BackReturnsToTheTitle) {
    open();
    FlxG::save.data.set("flashing", true); // a returning player: no warning on the way back
    press(FlxKey::ESCAPE);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    wait(0.8);
    EXPECT_TRUE(state<TitleState>());
}
