/*
 * Runs a game inside a test on a simulated clock. The Application is set up before the game and
 * shut down after it, and frame() advances the clock, then updates and draws.
 */
#include "HeadlessGame.h"

namespace talvi::test {

HeadlessGame::HeadlessGame(StateFactory initial, int fps, bool glWindow)
    : clock_(std::make_shared<SimulatedClock>()), fps_(fps) {
    if (glWindow) {
        WindowAttributes a;
        a.title = "test game";
        a.hidden = true;
        Application::initWindowed(a, clock_);
    } else {
        Application::initHeadless(clock_);
    }
    if (!initial) initial = [] { return std::make_shared<FlxState>(); };
    game_ = std::make_unique<FlxGame>(1280, 720, std::move(initial), 1, fps, fps, true, false);
}

HeadlessGame::~HeadlessGame() {
    game_.reset();
    Application::shutdown();
}

void HeadlessGame::frame(double dt) {
    // A negative dt asks for the standard step, 1/60 s at 60 fps; zero runs a frame without moving
    // time.
    clock_->advance(dt < 0 ? 1.0 / fps_ : dt);
    game_->update();
    game_->draw();
}

void HeadlessGame::frames(int n, double dt) {
    for (int i = 0; i < n; ++i)
        frame(dt);
}

} // namespace talvi::test
