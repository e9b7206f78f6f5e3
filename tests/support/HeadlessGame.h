#pragma once
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"

#include <memory>

namespace talvi::test {

// A game without a window on a simulated clock: frame() advances one update period and runs one
// update and one draw, so nothing waits in real time. With `glWindow` it draws on the GL renderer of a
// hidden window instead of the null one (throws std::runtime_error when no GL context can be made).
class HeadlessGame {
  public:
    explicit HeadlessGame(StateFactory initial = nullptr, int fps = 60, bool glWindow = false);
    ~HeadlessGame();

    FlxGame& game() { return *game_; }
    SimulatedClock& clock() { return *clock_; }

    // One update and one draw, dt seconds after the previous frame (default: one update period).
    void frame(double dt = -1);
    void frames(int n, double dt = -1);

    template <class T> std::shared_ptr<T> state() { return std::dynamic_pointer_cast<T>(game_->state); }

  private:
    std::shared_ptr<SimulatedClock> clock_;
    std::unique_ptr<FlxGame> game_;
    int fps_;
};

} // namespace talvi::test
