#include "WindowRoad.h"
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/input/FlxKey.h"
#include "engine/save/FlxSave.h"
#include "menus/MainMenuState.h"
#include "menus/TitleState.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"
#include "shell/ClientPrefs.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// One game process: the real window on the test display, driven by injected keys in real time.
class GameProcess {
  public:
    GameProcess() {
        ApplicationMain::setup(nullptr);
        game_ = Main::instance->game.get();
        FlxG::autoPause = false; // other windows on the display may hold the focus
    }
    ~GameProcess() {
        game_->quit(0);
        Main::shutdown();
        talvi::Application::shutdown();
        SDL_Quit();
    }
    void run(double seconds) { talvi::test::runGameTime(*game_, seconds); }
    // Steps until `done` holds or `seconds` of real time pass; a loaded machine runs fewer updates.
    bool until(const std::function<bool()>& done, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end && !game_->quitRequested())
            game_->step();
        return done();
    }
    // No fade or overlay left on the current screen.
    bool settled(double seconds = 10) {
        return until([this] { return game_->state && !game_->state->subState; }, seconds);
    }
    // At least `n` updates and `seconds` of real time.
    void updates(int n, double seconds) {
        int until = game_->updatesRun() + n;
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while ((game_->updatesRun() < until || Clock::now() < end) && !game_->quitRequested())
            game_->step();
    }
    // Down for two updates and up for two, so a slow frame cannot swallow the press.
    void key(int code) {
        game_->injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        updates(2, 0.02);
        game_->injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        updates(2, 0.02);
    }
    void hold(int code, bool down) { game_->injectEvent(talvi::makeKeyEvent(code, down, SDL_GetTicks())); }
    // Taps `up` or `down` until the value reads `target` (a tap the window lost is made up for).
    void tapUntil(const std::function<int()>& value, int target, int upKey, int downKey) {
        for (int i = 0; i < 400 && value() != target; ++i)
            key(value() < target ? upKey : downKey);
    }
    template <class T> std::shared_ptr<T> state() { return std::dynamic_pointer_cast<T>(game_->state); }
    template <class T> std::shared_ptr<T> overlay() {
        return game_->state ? std::dynamic_pointer_cast<T>(game_->state->subState) : nullptr;
    }

  private:
    FlxGame* game_ = nullptr;
};

// Runs `body` in a child process; its text is the failure ("" when all went well).
std::string inChild(const std::function<std::string()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        if (!failure.empty()) std::cerr << failure << std::endl;
        std::_Exit(failure.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return WIFEXITED(status) ? "the game process failed (see its output)" : "the game process crashed";
}

#define CHECK(cond)                                                                                          \
    if (!(cond)) return std::string("failed: ") + #cond

// Options changed through the menus, each by its own keys, then the menus left.
std::string changeEverything() {
    {
        FlxSave seed; // a returning player: no flashing warning
        seed.bind("kovar", "dravemoss");
        seed.data.set("flashing", true);
        seed.flush();
    }
    GameProcess game;
    game.run(1.5);
    CHECK(game.state<TitleState>());
    // Straight to the options, as the main menu's item does.
    FlxG::switchState(makeState<options::OptionsState>());
    game.run(1.5);
    CHECK(game.state<options::OptionsState>());
    CHECK(game.settled());

    game.key(FlxKey::UP); // Gameplay
    game.key(FlxKey::ENTER);
    CHECK(game.overlay<options::GameplaySettingsSubState>());
    game.updates(8, 0.1);
    game.key(FlxKey::ENTER); // Downscroll
    CHECK(ClientPrefs::downScroll);
    game.key(FlxKey::ESCAPE);
    game.updates(8, 0.1);

    game.key(FlxKey::UP);
    game.key(FlxKey::UP); // Graphics
    game.key(FlxKey::ENTER);
    CHECK(game.overlay<options::GraphicsSettingsSubState>());
    game.updates(8, 0.1);
    game.key(FlxKey::DOWN);
    game.key(FlxKey::DOWN); // Framerate
    game.tapUntil([] { return ClientPrefs::framerate; }, 120, FlxKey::RIGHT, FlxKey::LEFT);
    CHECK(ClientPrefs::framerate == 120);
    game.key(FlxKey::ESCAPE);
    game.updates(8, 0.1);

    game.key(FlxKey::UP);
    game.key(FlxKey::UP); // Controls
    game.key(FlxKey::ENTER);
    CHECK(game.overlay<options::ControlsSubState>());
    game.updates(8, 0.1);
    game.key(FlxKey::ENTER); // the first slot of note_left waits for its key
    game.key(FlxKey::J);
    CHECK(ClientPrefs::keyBinds["note_left"][0] == FlxKey::J);
    game.key(FlxKey::ESCAPE);
    game.updates(8, 0.1);

    game.key(FlxKey::UP); // Note Colors
    game.key(FlxKey::ENTER);
    CHECK(game.overlay<options::NotesSubState>());
    game.updates(8, 0.1);
    game.key(FlxKey::ENTER); // edit lane 0's hue
    game.tapUntil([] { return ClientPrefs::arrowHSV[0][0]; }, 30, FlxKey::RIGHT, FlxKey::LEFT);
    CHECK(ClientPrefs::arrowHSV[0][0] == 30);
    game.key(FlxKey::ESCAPE);
    game.key(FlxKey::ESCAPE);
    game.updates(8, 0.1);

    game.key(FlxKey::DOWN);
    game.key(FlxKey::DOWN); // Adjust Delay and Combo
    game.key(FlxKey::ENTER);
    CHECK(game.until([&] { return bool(game.state<options::NoteOffsetState>()); }, 10));
    CHECK(game.settled());
    game.hold(FlxKey::SHIFT, true);
    game.key(FlxKey::RIGHT); // the rating 10 pixels right
    game.hold(FlxKey::SHIFT, false);
    CHECK(ClientPrefs::comboOffset[0] == 10);
    game.key(FlxKey::ESCAPE);
    CHECK(game.until([&] { return bool(game.state<options::OptionsState>()); }, 10));
    CHECK(game.settled());

    game.key(FlxKey::ESCAPE);
    CHECK(game.until([&] { return bool(game.state<MainMenuState>()); }, 10));
    return "";
}

// A new process on the same save folder.
std::string findEverythingBack() {
    GameProcess game;
    game.run(1.5);
    CHECK(game.state<TitleState>());
    CHECK(ClientPrefs::downScroll);
    CHECK(ClientPrefs::framerate == 120);
    CHECK(ClientPrefs::keyBinds["note_left"][0] == FlxKey::J);
    CHECK(ClientPrefs::arrowHSV[0][0] == 30);
    CHECK(ClientPrefs::comboOffset[0] == 10);
    CHECK(PlayerSettings::player1 && PlayerSettings::player1->controls);
    game.hold(FlxKey::J, true);
    game.run(0.1);
    bool held = PlayerSettings::player1->controls->NOTE_LEFT();
    game.hold(FlxKey::J, false);
    game.run(0.1);
    CHECK(held);
    return "";
}
} // namespace

TEST(OptionsRoad, SettingsMadeInTheMenusSurviveARestart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = std::filesystem::current_path();
    auto home = std::filesystem::temp_directory_path() / ("talvi-options-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);

    EXPECT_EQ(inChild(changeEverything), "");
    EXPECT_EQ(inChild(findEverythingBack), "");

    ASSERT_EQ(chdir(cwd.c_str()), 0);
    if (oldHome)
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}
