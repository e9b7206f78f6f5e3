#pragma once
#include "engine/core/FlxState.h"

#include <SDL_events.h>
#include <deque>
#include <memory>
#include <optional>

// The frame loop. Each update: frame-start hooks, events (key state, key listeners, text input), a
// requested state switch, timers, tweens, the state (then its overlay), cameras; deferred destroys
// at its end. Draws run at their own rate. The loop sleeps on the application clock to the next deadline.
class FlxGame {
  public:
    FlxGame(int gameWidth, int gameHeight, StateFactory initialState, double zoom = 1,
            int updateFramerate = 60, int drawFramerate = 60, bool skipSplash = true,
            bool startFullscreen = false);
    ~FlxGame();
    FlxGame(const FlxGame&) = delete;
    FlxGame& operator=(const FlxGame&) = delete;

    std::shared_ptr<FlxState> state;
    double zoom = 1;
    // Passes of the loop per second while the window has lost focus (nothing is drawn then).
    int focusLostFramerate = 20;

    // Whole milliseconds since the game started.
    int ticks() const;

    // One pass of the loop: update and/or draw when due, then sleep until the next deadline.
    void step();
    // Runs until quit() and returns the exit code.
    int run();
    void quit(int exitCode = 0);
    bool quitRequested() const { return quit_; }

    // Explicit frames (tests and tools).
    void update();
    void draw();

    void requestSwitch(std::shared_ptr<FlxState> next);
    bool hasRequestedSwitch() const { return requested_ != nullptr; }

    // Queues an event as if SDL had delivered it (tests); it keeps its timestamp.
    void injectEvent(const SDL_Event& e);
    // The same, carrying the moment it happened on the application clock (seconds, unrounded), which
    // its key event reports as its time. SDL's own stamps are whole milliseconds; this one is exact.
    void injectEvent(const SDL_Event& e, double clockSeconds);
    // While an event injected with its moment is handled: that moment; otherwise empty.
    static std::optional<double> handlingEventTime();

    bool paused() const { return focusPaused_; }
    int updatesRun() const { return updates_; }
    int drawsRun() const { return draws_; }

  private:
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    void performSwitch();

    StateFactory initial_;
    std::shared_ptr<FlxState> requested_;
    struct Injected {
        SDL_Event event;
        std::optional<double> time;
    };
    std::deque<Injected> injected_;
    double start_ = 0, lastUpdate_ = 0, nextUpdate_ = 0, nextDraw_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool focusPaused_ = false;
    bool started_ = false;
    bool switchedSinceDraw_ = false;
    int updates_ = 0, draws_ = 0;
};
