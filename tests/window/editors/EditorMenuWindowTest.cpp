#include "ApplicationMain.h"
#include "FlashingState.h"
#include "Main.h"
#include "MainMenuState.h"
#include "TitleState.h"
#include "editors/CharacterEditorState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/input/FlxKey.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

// The editors' road by keyboard: the main menu's debug key opens the editor menu, each content editor
// opens from it and ESC brings the editor menu back.
TEST(EditorMenuRoad, EveryContentEditorOpensAndReturns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    using Clock = std::chrono::steady_clock;
    auto cwd = std::filesystem::current_path();
    auto home = std::filesystem::temp_directory_path() / ("talvi-editor-road-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    ApplicationMain::setup(nullptr);
    auto& game = *Main::instance->game;
    FlxG::autoPause = false;
    auto run = [&](double seconds) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until && !game.quitRequested())
            game.step();
    };
    auto key = [&](int code) {
        game.injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        run(0.05);
        game.injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        run(0.05);
    };
    auto is = [&]<class T>(T*) { return bool(std::dynamic_pointer_cast<T>(game.state)); };
    // A loaded machine runs fewer updates in the same time: wait for what is awaited, then for the fade.
    auto until = [&](const std::function<bool()>& done) {
        auto end = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < end && !game.quitRequested())
            game.step();
        while (game.state && game.state->subState && Clock::now() < end)
            game.step();
        return done();
    };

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

    key(FlxKey::SEVEN); // debug_1
    ASSERT_TRUE(until([&] { return is((MasterEditorMenu*)nullptr); }));

    const std::function<bool()> opened[] = {
        [&] { return is((WeekEditorState*)nullptr); },
        [&] { return is((MenuCharacterEditorState*)nullptr); },
        [&] { return is((DialogueEditorState*)nullptr); },
        [&] { return is((DialogueCharacterEditorState*)nullptr); },
        [&] { return is((CharacterEditorState*)nullptr); },
    };
    for (int entry = 0; entry < int(std::size(opened)); ++entry) {
        auto menu = std::dynamic_pointer_cast<MasterEditorMenu>(game.state);
        ASSERT_TRUE(menu) << entry;
        while (menu->curSelected != entry)
            key(FlxKey::DOWN);
        key(FlxKey::ENTER);
        EXPECT_TRUE(until(opened[entry])) << entry;
        key(FlxKey::ESCAPE);
        ASSERT_TRUE(until([&] { return is((MasterEditorMenu*)nullptr); })) << entry;
    }
    key(FlxKey::ESCAPE);
    EXPECT_TRUE(until([&] { return is((MainMenuState*)nullptr); }));
    EXPECT_FALSE(game.quitRequested());

    game.quit(0);
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    std::filesystem::remove_all(home);
}
