/*
 * Drives the root options menu with key presses and checks its selection, its look, its sounds and
 * what reaches the disk. Each test opens the screen through the fixture, presses keys, runs frames
 * or waits out a transition, and then reads the menu's members or the running state. The selected
 * index is a static of the menu class, so it outlives one menu object, which the return from the
 * calibration screen relies on. Saved values are read through a second save object, so a setting
 * changed only in memory does not pass for a saved one.
 */
#include "OptionsFixture.h"

#include "menus/MainMenuState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"
#include "shell/Alphabet.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"

using namespace options;
using talvi::Dynamic;

using RootMenu = OptionsTest;

TEST_F(RootMenu, FirstOpeningSelectsNoteColorsSoundsAndSaves) {
    // Set before the menu exists, so the save made on creation has this value to write.
    ClientPrefs::downScroll = true;
    auto menu = screen<OptionsState>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(OptionsState::curSelected, 0);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    EXPECT_EQ(onDisk("downScroll"), Dynamic(true)) << "creating the menu saves";
    EXPECT_EQ(DiscordClient::lastPresence.details, "Options Menu");
    const std::vector<std::string> labels = {"Note Colors", "Controls",       "Adjust Delay and Combo",
                                             "Graphics",    "Visuals and UI", "Gameplay"};
    EXPECT_EQ(menu->options, labels);
    // Six bold items 100 pixels apart about the middle; the markers beside the selected one.
    auto& items = menu->grpOptions->members;
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_NEAR(items[i]->y - items[i - 1]->y, 100, 0.01);
    EXPECT_DOUBLE_EQ(items[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(items[1]->alpha, 0.6);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->x, items[0]->x - 63);
    EXPECT_DOUBLE_EQ(menu->selectorRight->x, items[0]->x + items[0]->width + 15);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->y, items[0]->y);
}

TEST_F(RootMenu, SelectionWrapsBothWays) {
    auto menu = screen<OptionsState>();
    press(FlxKey::UP);
    EXPECT_EQ(OptionsState::curSelected, 5);
    EXPECT_DOUBLE_EQ(menu->selectorLeft->y, menu->grpOptions->members[5]->y);
    press(FlxKey::DOWN);
    EXPECT_EQ(OptionsState::curSelected, 0);
}

TEST_F(RootMenu, ClosingAnOverlaySavesAndKeepsTheSelection) {
    auto menu = screen<OptionsState>();
    // From index 0, three steps reach 3, the label Graphics.
    for (int i = 0; i < 3; ++i)
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    auto page = std::dynamic_pointer_cast<GraphicsSettingsSubState>(menu->subState);
    ASSERT_TRUE(page);
    frames(6);
    press(FlxKey::ENTER); // Low Quality on
    EXPECT_TRUE(ClientPrefs::lowQuality);
    // Compared with true and not with false, so a slot that holds no value for the key passes too.
    EXPECT_NE(onDisk("lowQuality"), Dynamic(true)) << "the page itself does not save";
    press(FlxKey::ESCAPE);
    frames(2);
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_EQ(onDisk("lowQuality"), Dynamic(true));
    EXPECT_EQ(OptionsState::curSelected, 3);
}

TEST_F(RootMenu, BackWinsOverAcceptInTheSameFrame) {
    auto menu = screen<OptionsState>();
    quiet();
    // Both keys go down before the one frame runs, so the menu finds them in the same update.
    down(FlxKey::ESCAPE);
    down(FlxKey::ENTER);
    frames(1);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    EXPECT_FALSE(std::dynamic_pointer_cast<NotesSubState>(menu->subState)) << "no overlay over the fade-out";
    up(FlxKey::ESCAPE);
    up(FlxKey::ENTER);
    wait(1.5);
    EXPECT_TRUE(state<MainMenuState>());
}

TEST_F(RootMenu, CalibrationReturnsHereWithItsChangesSaved) {
    auto menu = screen<OptionsState>();
    press(FlxKey::DOWN);
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    wait(1.5);
    auto calibration = state<NoteOffsetState>();
    ASSERT_TRUE(calibration);
    wait(1.2); // its fade-in
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::comboOffset[0], 1);
    press(FlxKey::ESCAPE);
    wait(1.5);
    auto back = state<OptionsState>();
    ASSERT_TRUE(back);
    EXPECT_EQ(OptionsState::curSelected, 2) << "still on Adjust Delay and Combo";
    // The whole list is compared: one press of RIGHT makes the first offset 1 and must leave the
    // other three at 0.
    EXPECT_EQ(onDisk("comboOffset").toString(), ClientPrefs::intList({1, 0, 0, 0}).toString());
}

TEST_F(RootMenu, UnknownLabelsDoNothing) {
    auto menu = screen<OptionsState>();
    // Called directly, because the keys can only choose labels that are in the list.
    menu->openSelectedSubstate("Credits");
    frames(2);
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_EQ(state<OptionsState>(), menu);
}
