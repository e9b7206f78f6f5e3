#pragma once
// The real game in a window on the test display, driven by injected keys in real time: a fresh save
// folder, the game folder as working directory, and a clean shutdown.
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
#include <string>
#include <unistd.h>

namespace talvi::test {

// Steps the game until `seconds` of game time passed. Real time alone could leave a loaded machine
// short: it updates less often and each update's time is capped. Gives up after four times as long
// in real time. `afterStep` runs after every step.
inline void runGameTime(FlxGame& game, double seconds, const std::function<void()>& afterStep = {}) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds * 4 + 1);
    double passed = 0;
    while (passed < seconds && Clock::now() < limit && !game.quitRequested()) {
        const int updates = game.updatesRun();
        game.step();
        if (game.updatesRun() != updates) passed += FlxG::elapsed;
        if (afterStep) afterStep();
    }
}

class WindowRoad {
  public:
    using Clock = std::chrono::steady_clock;

    explicit WindowRoad(const std::string& name)
        : cwd_(std::filesystem::current_path()),
          home_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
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

    void run(double seconds) { runGameTime(*game, seconds); }
    void key(int code) {
        game->injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        run(0.05);
        game->injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        run(0.05);
    }
    template <class T> bool is() const { return bool(std::dynamic_pointer_cast<T>(game->state)); }
    // A loaded machine runs fewer updates in the same time: waits for what is awaited, then for the fade.
    bool until(const std::function<bool()>& done, double seconds = 10) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end && !game->quitRequested())
            game->step();
        while (game->state && game->state->subState && Clock::now() < end)
            game->step();
        return done();
    }

    FlxGame* game = nullptr;

  private:
    std::filesystem::path cwd_, home_;
};

} // namespace talvi::test
