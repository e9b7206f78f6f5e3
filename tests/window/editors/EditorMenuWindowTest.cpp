#include "WindowRoad.h"
#include "editors/CharacterEditorState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "menus/MainMenuState.h"

#include <gtest/gtest.h>

// The editors' road by keyboard: the main menu's debug key opens the editor menu, each content editor
// opens from it and ESC brings the editor menu back.
TEST(EditorMenuRoad, EveryContentEditorOpensAndReturns) {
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
    for (int entry = 0; entry < int(std::size(opened)); ++entry) {
        auto menu = std::dynamic_pointer_cast<MasterEditorMenu>(road.game->state);
        ASSERT_TRUE(menu) << entry;
        while (menu->curSelected != entry)
            road.key(FlxKey::DOWN);
        road.key(FlxKey::ENTER);
        EXPECT_TRUE(road.until(opened[entry])) << entry;
        road.key(FlxKey::ESCAPE);
        ASSERT_TRUE(road.until([&] { return road.is<MasterEditorMenu>(); })) << entry;
    }
    road.key(FlxKey::ESCAPE);
    EXPECT_TRUE(road.until([&] { return road.is<MainMenuState>(); }));
    EXPECT_FALSE(road.game->quitRequested());
}
