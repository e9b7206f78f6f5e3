#pragma once
// The real game in a window on the test display, driven by injected keys in real time: a fresh save
// folder, the game folder as working directory, and a clean shutdown.
#include "GameState.h"
#include "app/ApplicationMain.h"
#include "app/GameClasses.h"
#include "app/Main.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKey.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace talvi::test {

// Steps the game until `seconds` of game time passed. Real time alone could leave a loaded machine
// short: it updates less often and each update's time is capped. Gives up after four times as long
// in real time and 10 s more (one step may build a whole screen), or when the game quits: false then.
// `afterStep` runs after every step.
inline bool runGameTime(FlxGame& game, double seconds, const std::function<void()>& afterStep = {}) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds * 4 + 10);
    double passed = 0;
    while (passed < seconds && Clock::now() < limit && !game.quitRequested()) {
        const int updates = game.updatesRun();
        game.step();
        if (game.updatesRun() != updates) passed += FlxG::elapsed;
        if (afterStep) afterStep();
    }
    return passed >= seconds;
}

class WindowRoad {
  public:
    using Clock = std::chrono::steady_clock;

    // `beforeStart` runs in the fresh save folder's environment before the game starts.
    explicit WindowRoad(const std::string& name,
                        const std::function<void(const std::filesystem::path& home)>& beforeStart = {})
        : cwd_(std::filesystem::current_path()),
          home_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        // A road run after another in one process starts where a new process would (the chart
        // editor, for one, remembers the section it showed for the same song).
        resetGameState();
        if (beforeStart) beforeStart(home_);
        if (chdir(TALVI_GAME_DIR) != 0) return;
        // The classes the game builds by name (the pause menu among them), as the program's main does.
        registerGameClasses();
        talvi::registerEngineTypes();
        ApplicationMain::setup(nullptr);
        game = Main::instance->game.get();
        FlxG::autoPause = false; // other windows on the display may hold the focus
    }
    ~WindowRoad() {
        if (game) {
            game->quit(0);
            Main::shutdown();
            talvi::Application::shutdown();
        }
        SDL_Quit();
        if (chdir(cwd_.c_str()) != 0) return;
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    WindowRoad(const WindowRoad&) = delete;
    WindowRoad& operator=(const WindowRoad&) = delete;

    // Runs `seconds` of game time; when the game could not, the test fails here, at the cause.
    bool run(double seconds) {
        if (runGameTime(*game, seconds, afterStep)) return true;
        ADD_FAILURE() << "the game ran short of " << seconds << " s of game time"
                      << (game->quitRequested() ? " (it quit)" : "");
        return false;
    }
    bool key(int code) {
        game->injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        const bool held = run(0.05);
        game->injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        return run(0.05) && held;
    }
    template <class T> bool is() const { return bool(std::dynamic_pointer_cast<T>(game->state)); }
    template <class T> std::shared_ptr<T> screen() const { return std::dynamic_pointer_cast<T>(game->state); }
    // Steps until `done` holds, then until the screen's transition is over, within `seconds` of real
    // time (a loaded machine runs fewer updates in the same time). Whether `done` held.
    bool until(const std::function<bool()>& done, double seconds = 30) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end && !game->quitRequested())
            step();
        while (inTransition() && Clock::now() < end)
            step();
        return done();
    }
    // The screen's fade in or out is on; other overlays (pause, game over) are what a road waits for.
    bool inTransition() const {
        return game->state && std::dynamic_pointer_cast<CustomFadeTransition>(game->state->subState);
    }
    // The screen of that type, once it is there and its transition is over; null after `seconds`.
    template <class T> std::shared_ptr<T> reach(double seconds = 30) {
        return until([&] { return is<T>(); }, seconds) ? screen<T>() : nullptr;
    }

    // From the start to the main menu by keyboard: the flashing-lights warning, the title's intro
    // skipped, the title left. `at` runs at each stop: "warning", "intro", "title", "main menu".
    bool toMainMenu(const std::function<void(const std::string&)>& at = {}) {
        auto stop = [&](const char* name) {
            if (at) at(name);
        };
        auto fail = [](const char* what) {
            ADD_FAILURE() << what;
            return false;
        };
        if (!reach<FlashingState>()) return fail("no warning screen");
        stop("warning");
        key(FlxKey::ENTER);
        auto title = reach<TitleState>();
        // The title's scene is built after a second of black; ENTER does nothing before.
        if (!title || !until([&] { return bool(title->logoBl); }) || !run(1)) return fail("no title intro");
        stop("intro");
        key(FlxKey::ENTER);
        if (!until([&] { return title->skippedIntro; }) || !run(1)) return fail("the intro was not skipped");
        stop("title");
        key(FlxKey::ENTER);
        title.reset();
        if (!reach<MainMenuState>()) return fail("no main menu");
        stop("main menu");
        return true;
    }

    FlxGame* game = nullptr;
    // Runs after every step of the game.
    std::function<void()> afterStep;

  private:
    void step() {
        game->step();
        if (afterStep) afterStep();
    }

    std::filesystem::path cwd_, home_;
};

} // namespace talvi::test
