#include "WindowRoad.h"
#include "editors/CharacterEditorState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "menus/MainMenuState.h"

#include <gtest/gtest.h>

// The editors' road by keyboard: the main menu's debug key opens the editor menu, a content editor
// opens from it, ESC brings the editor menu back and ESC again the main menu. One editor per case, so
// the cases run side by side.
class EditorMenuRoad : public ::testing::TestWithParam<int> {};

TEST_P(EditorMenuRoad, TheContentEditorOpensAndReturns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    talvi::test::WindowRoad road("talvi-editor-road");
    ASSERT_TRUE(road.game);

    ASSERT_TRUE(road.toMainMenu());

    road.key(FlxKey::SEVEN); // debug_1
    ASSERT_TRUE(road.until([&] { return road.is<MasterEditorMenu>(); }));

    const std::function<bool()> opened[] = {
        [&] { return road.is<WeekEditorState>(); },
        [&] { return road.is<MenuCharacterEditorState>(); },
        [&] { return road.is<DialogueEditorState>(); },
        [&] { return road.is<DialogueCharacterEditorState>(); },
        [&] { return road.is<CharacterEditorState>(); },
    };
    const int entry = GetParam();
    ASSERT_LT(entry, int(std::size(opened)));
    auto menu = std::dynamic_pointer_cast<MasterEditorMenu>(road.game->state);
    ASSERT_TRUE(menu);
    while (menu->curSelected != entry)
        road.key(FlxKey::DOWN);
    road.key(FlxKey::ENTER);
    EXPECT_TRUE(road.until(opened[entry]));
    road.key(FlxKey::ESCAPE);
    ASSERT_TRUE(road.until([&] { return road.is<MasterEditorMenu>(); }));
    menu.reset();
    road.key(FlxKey::ESCAPE);
    EXPECT_TRUE(road.until([&] { return road.is<MainMenuState>(); }));
    EXPECT_FALSE(road.game->quitRequested());
}

// The week, menu character, dialogue, dialogue character and character editors, in the menu's order.
INSTANTIATE_TEST_SUITE_P(EveryContentEditor, EditorMenuRoad, ::testing::Range(0, 5));
