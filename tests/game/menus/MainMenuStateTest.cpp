/*
 * Runs the main menu from its opening through selection, choice, back and the debug key, and
 * checks the evening achievement. MainMenuTest replaces the menu's clock and opens the screen with
 * the save and controls ready; the tests then press keys and wait in game time for flickers and
 * transitions to finish. The selected row is the static MainMenuState::curSelected, which outlives
 * the screen, so tests set it before opening or rely on it staying.
 */
#include "MenuFixture.h"

#include "editors/MasterEditorMenu.h"
#include "engine/core/FlxObject.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"
#include "menus/AchievementsMenuState.h"
#include "menus/CreditsState.h"
#include "menus/FreeplayState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/OptionsState.h"

class MainMenuTest : public MenuTest {
  public:
    void SetUp() override {
        MenuTest::SetUp();
        // A weekday morning unless a test says otherwise.
        MainMenuState::localTime = [] {
            talvi::LocalDateTime t;
            t.weekday = 2, t.hour = 9;
            return t;
        };
    }
    // Can be called several times in a test, each time with a new game. Everything the menu needs
    // at creation comes first: the bound save, the flag in it, the skipped transition and the
    // keys. The flag must follow the bind, since it goes into the data of the bound save.
    std::shared_ptr<MainMenuState> open() {
        FlxG::save.bind("kovar", "dravemoss");
        FlxG::save.data.set("flashing", true); // a returning player: no warning on the way back
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        return start<MainMenuState>();
    }
    static void nightAt(int weekday, int hour) {
        // Captures by value because the clock is called after this function has returned.
        MainMenuState::localTime = [=] {
            talvi::LocalDateTime t;
            t.weekday = weekday, t.hour = hour;
            return t;
        };
    }
    static int popUps(MainMenuState& menu) {
        int n = 0;
        for (auto& m : menu.members)
            if (std::dynamic_pointer_cast<AchievementObject>(m)) ++n;
        return n;
    }
};

TEST_F(MainMenuTest, ItemsAndCameraTarget) {
    auto menu = open();
    ASSERT_EQ(menu->menuItems->length(), 5);
    // The rows are 130 pixels apart, from 28 for the first to 28 + 4 * 130 = 548 for the last.
    const double rows[] = {28, 158, 288, 418, 548};
    for (int i = 0; i < 5; ++i) {
        const auto& item = menu->menuItems->members[size_t(i)];
        EXPECT_DOUBLE_EQ(item->y, rows[i]) << i;
        EXPECT_EQ(item->ID, i);
        EXPECT_DOUBLE_EQ(item->scrollFactor.y, 0);
        EXPECT_DOUBLE_EQ(item->scale.x, 0.8);
        EXPECT_EQ(item->animation.name(), i == 0 ? "selected" : "idle");
    }
    EXPECT_DOUBLE_EQ(menu->magenta->scrollFactor.y, 0.2);
    EXPECT_FALSE(menu->magenta->visible);
    EXPECT_EQ(menu->magenta->color, 0xFD719Bu);
    EXPECT_EQ(menu->menushit->animation.name(), "story");
    // A change of 0 keeps the selection but works out the camera target again, 40 pixels above the
    // item's midpoint as it is now.
    menu->changeItem(0);
    auto mid = menu->menuItems->members[0]->getGraphicMidpoint();
    EXPECT_DOUBLE_EQ(menu->camFollow->y, mid.y - 40);
    // The top byte of the colour is its alpha; at zero the achievement camera lets the menu
    // beneath show through.
    EXPECT_EQ(menu->camAchievement->bgColor >> 24, 0u);
    EXPECT_EQ(FlxCamera::defaultCameras, std::vector<std::shared_ptr<FlxCamera>>{menu->camGame});
    wait(2.5); // the slide-in: 650 - 30 i
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(menu->menuItems->members[size_t(i)]->x, 650 - 30 * i) << i;
    std::vector<std::string> texts;
    for (auto& m : menu->members)
        if (auto t = std::dynamic_pointer_cast<FlxText>(m)) texts.push_back(t->text());
    EXPECT_EQ(texts, (std::vector<std::string>{"Talvi Engine v0.5b", "Drumvale vnull"}));
}

TEST_F(MainMenuTest, SelectionWrapsAndBothKeysCancel) {
    auto menu = open();
    press(FlxKey::UP);
    EXPECT_EQ(MainMenuState::curSelected, 4);
    EXPECT_EQ(menu->menushit->animation.name(), "cred");
    press(FlxKey::DOWN);
    EXPECT_EQ(MainMenuState::curSelected, 0);
    // Both keys act in the same frame, one step up and one down, and both sound. With the two
    // single presses before, that makes the four sounds counted below, all still in the list.
    press({FlxKey::UP, FlxKey::DOWN});
    EXPECT_EQ(MainMenuState::curSelected, 0);
    EXPECT_EQ(sounds("scrollMenu"), 4);
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    menu->changeItem(0);
    auto mid = menu->menuItems->members[2]->getGraphicMidpoint();
    EXPECT_DOUBLE_EQ(menu->camFollow->y, mid.y - 40);
    EXPECT_EQ(menu->menushit->animation.name(), "awa");
}

// Walks through the five items. A choice sets selectedSomethin, after which moving, back and the
// debug key do nothing. The new screen is not there after about 0.9 seconds and is there after
// about 2.1.
TEST_F(MainMenuTest, ChoiceOpensItsScreenAfterTheFlickerAndLocksInput) {
    struct Case {
        int item;
        std::function<bool(MenuTest&)> opened;
    };
    const Case cases[] = {
        {0, [](MenuTest& t) { return bool(t.state<StoryMenuState>()); }},
        {1, [](MenuTest& t) { return bool(t.state<FreeplayState>()); }},
        {2, [](MenuTest& t) { return bool(t.state<AchievementsMenuState>()); }},
        {3, [](MenuTest& t) { return bool(t.state<options::OptionsState>()); }},
        {4, [](MenuTest& t) { return bool(t.state<CreditsState>()); }},
    };
    for (const auto& c : cases) {
        // Set before open(), since the menu starts on the item this static names.
        MainMenuState::curSelected = c.item;
        auto menu = open();
        press(FlxKey::ENTER);
        EXPECT_TRUE(menu->selectedSomethin);
        EXPECT_EQ(sounds("confirmMenu"), 1);
        press(FlxKey::DOWN); // ignored once chosen
        press(FlxKey::ESCAPE);
        press(FlxKey::SEVEN);
        EXPECT_EQ(MainMenuState::curSelected, c.item);
        EXPECT_EQ(sounds("cancelMenu"), 0);
        wait(0.8);
        EXPECT_TRUE(state<MainMenuState>()) << c.item; // still flickering
        wait(1.2);
        EXPECT_TRUE(c.opened(*this)) << c.item;
    }
}

// Both keys ask for a screen in the same frame. Back comes first, and the debug key's later
// request is turned down with a trace, so the title screen is the one that opens.
TEST_F(MainMenuTest, BackWinsOverTheDebugKeyInOneFrame) {
    open();
    press({FlxKey::ESCAPE, FlxKey::SEVEN});
    EXPECT_EQ(sounds("cancelMenu"), 1);
    EXPECT_TRUE(traced("already on its way"));
    wait(1);
    EXPECT_TRUE(state<TitleState>());
}

TEST_F(MainMenuTest, DebugKeyOpensTheEditorsUnlessAcceptIsPressed) {
    open();
    // Accept is handled instead of the debug key here: item 0 opens the story menu, not the
    // editors.
    press({FlxKey::ENTER, FlxKey::SEVEN});
    wait(2);
    EXPECT_TRUE(state<StoryMenuState>());

    MainMenuState::curSelected = 0;
    open();
    press(FlxKey::SEVEN);
    // The debug key leaves without a confirm or cancel sound.
    EXPECT_EQ(sounds("confirmMenu") + sounds("cancelMenu"), 0);
    wait(1);
    ASSERT_TRUE(state<MasterEditorMenu>());
    wait(1.5); // its fade-in
    press(FlxKey::ESCAPE);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
}

// The cases sit on the edges of the rule: weekday 5 unlocks at 18 and 23 but not at 17, and the
// days on either side do not unlock even in the evening.
TEST_F(MainMenuTest, NightPlayUnlocksOnceOnFridayEvenings) {
    struct Case {
        int weekday, hour;
        bool unlocks;
    };
    const Case cases[] = {{5, 18, true}, {5, 23, true}, {5, 17, false}, {4, 20, false}, {6, 19, false}};
    for (const auto& c : cases) {
        // An unlock lives both in this map and in the save, so both are cleared or the first case
        // would decide the later ones. The traces are cleared too, because traced() searches all
        // lines so far.
        Achievements::achievementsMap.clear();
        nightAt(c.weekday, c.hour);
        traces.clear();
        // Bound here already, before open() does it again, so that the removal acts on the save
        // the menu will read.
        FlxG::save.bind("kovar", "dravemoss");
        FlxG::save.data.remove("achievementsMap");
        auto menu = open();
        EXPECT_EQ(Achievements::isAchievementUnlocked("velmoor_night_play"), c.unlocks)
            << c.weekday << c.hour;
        EXPECT_EQ(popUps(*menu), c.unlocks ? 1 : 0);
        EXPECT_EQ(sounds("achievement"), c.unlocks ? 1 : 0);
        EXPECT_EQ(traced("Giving achievement \"velmoor_night_play\""), c.unlocks);
        EXPECT_EQ(FlxG::save.data.get("achievementsMap").get("velmoor_night_play").asBool(), c.unlocks);
        if (!c.unlocks) continue;
        for (auto& m : menu->members) {
            if (auto pop = std::dynamic_pointer_cast<AchievementObject>(m)) {
                // The pop-up is drawn by the achievement camera alone, apart from the menu's own
                // camera.
                EXPECT_EQ(pop->background->cameras,
                          std::vector<std::shared_ptr<FlxCamera>>{menu->camAchievement});
            }
        }
        // A later visit that evening shows nothing.
        auto again = open();
        EXPECT_EQ(popUps(*again), 0);
    }
}

TEST_F(MainMenuTest, ReopensOnTheLastItem) {
    open();
    // Two steps up from item 0 wrap to 4 and then reach 3, which the newly built menu must pick up
    // from the static.
    press(FlxKey::UP);
    press(FlxKey::UP);
    EXPECT_EQ(MainMenuState::curSelected, 3);
    auto menu = open();
    EXPECT_EQ(menu->menushit->animation.name(), "opt");
    EXPECT_EQ(menu->menuItems->members[3]->animation.name(), "selected");
    // The camera eases from (0, 0) toward the item.
    EXPECT_GT(menu->camFollowPos->y, 0);
    EXPECT_LT(menu->camFollowPos->y, menu->camFollow->y);
}
