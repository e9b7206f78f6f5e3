/*
 * Drives the game: step() runs update and draw when their separate deadlines pass, then sleeps
 * until the earlier one. An update reads events, performs a pending state switch and then updates
 * the state, so a new state gets its first update in the frame that creates it. Losing focus with
 * autoPause on sets a flag that stops game updates and drawing while events are still read. The
 * current game is published through FlxG::game, which states and hooks rely on.
 */
#include "engine/core/FlxGame.h"

#include "engine/core/Application.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxSubState.h"
#include "engine/sys/Trace.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <stdexcept>

using talvi::Application;
using talvi::engineHooks;

FlxGame::FlxGame(int w, int h, StateFactory initialState, double zoom_, int updateFramerate,
                 int drawFramerate, bool, bool startFullscreen)
    : zoom(zoom_), initial_(std::move(initialState)) {
    if (!Application::current()) Application::initHeadless();
    FlxG::game = this;
    FlxG::width = w;
    FlxG::height = h;
    // The update rate first goes to the larger value so the draw rate is not cut against an older
    // setting. The last call then applies the real limit: 60 updates with 120 draws ends as 60 and
    // 60.
    FlxG::setUpdateFramerate(std::max(updateFramerate, drawFramerate));
    FlxG::setDrawFramerate(drawFramerate);
    FlxG::setUpdateFramerate(updateFramerate);
    if (startFullscreen) FlxG::setFullscreen(true);
    start_ = Application::current()->clock().now();
    lastUpdate_ = nextUpdate_ = nextDraw_ = start_;
    // Built only after the FlxG values above are set, so the factory may read them. create() waits
    // for performSwitch.
    if (initial_) requested_ = initial_();
}

FlxGame::~FlxGame() {
    // FlxG::game is cleared last, so destroy code and deferred destroys can still reach the game.
    if (state) state->destroy();
    state = nullptr;
    requested_ = nullptr;
    talvi::flushDeferredDestroys();
    if (FlxG::game == this) FlxG::game = nullptr;
}

int FlxGame::ticks() const {
    return int(std::floor((Application::current()->clock().now() - start_) * 1000.0));
}

void FlxGame::requestSwitch(std::shared_ptr<FlxState> next) {
    // Null is ignored, and a later request replaces one still pending.
    if (next) requested_ = std::move(next);
}

namespace {
std::optional<double> handlingTime;
}

void FlxGame::injectEvent(const SDL_Event& e) {
    injected_.push_back({e, std::nullopt});
}

void FlxGame::injectEvent(const SDL_Event& e, double clockSeconds) {
    injected_.push_back({e, clockSeconds});
}

std::optional<double> FlxGame::handlingEventTime() {
    return handlingTime;
}

void FlxGame::quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

void FlxGame::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        quit(0);
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // With autoPause off, neither the focus hooks nor the signal run. The flag also makes
            // a repeated loss event harmless.
            if (FlxG::autoPause && !focusPaused_) {
                focusPaused_ = true;
                engineHooks().focusLost.run();
                FlxG::signals.focusLost.dispatch();
                if (state) state->onFocusLost();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Tests the flag, not autoPause, so a game paused earlier still resumes if autoPause
            // was turned off meanwhile.
            if (focusPaused_) {
                focusPaused_ = false;
                // The time spent away is not game time.
                lastUpdate_ = Application::current()->clock().now();
                engineHooks().focusGained.run();
                FlxG::signals.focusGained.dispatch();
                if (state) state->onFocus();
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            Application::current()->renderer().redrawNext();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event's own size serves when there is no window to ask.
            int w = e.window.data1, h = e.window.data2;
            if (auto* win = Application::current()->window()) win->drawableSize(w, h);
            Application::current()->renderer().setOutputSize(w, h);
            engineHooks().resized.run(w, h);
            FlxG::signals.gameResized.dispatch(w, h);
            if (state) state->onResize(w, h);
            break;
        }
        default:
            break;
        }
    }
    engineHooks().event.run(e);
}

void FlxGame::pollEvents() {
    while (!injected_.empty()) {
        // Copied and popped before handling, so a handler may inject more events; they are handled
        // in this same loop, ahead of SDL's queue.
        Injected in = injected_.front();
        injected_.pop_front();
        handlingTime = in.time;
        handleEvent(in.event);
        // Cleared so that events without a moment of their own don't report this one.
        handlingTime.reset();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
}

void FlxGame::performSwitch() {
    // Taken out first, so a switch requested from create() or a hook stays queued for the next
    // update.
    auto next = std::move(requested_);
    requested_ = nullptr;
    FlxG::signals.preStateSwitch.dispatch();
    // The old state and its overlay go first, then the engine-wide reset, then the new state.
    engineHooks().switchStart.run();
    if (state) {
        auto old = state;
        // FlxG::state() gives null while the old state is destroyed; the local pointer keeps it
        // alive until then.
        state = nullptr;
        old->destroy();
    }
    engineHooks().stateSwitch.run();
    state = next;
    FlxG::signals.preStateCreate.dispatch();
    state->create();
    engineHooks().stateCreated.run();
    FlxG::signals.postStateSwitch.dispatch();
    switchedSinceDraw_ = true;
}

void FlxGame::update() {
    auto& clock = Application::current()->clock();
    double now = clock.now();
    engineHooks().frameStart.run();
    pollEvents();
    if (focusPaused_) {
        lastUpdate_ = now;
        return;
    }
    double rate = FlxG::getUpdateFramerate();
    // A 0.25 s gap with the 0.1 cap counts as 0.1. The lower bound matters when focus has just
    // returned: pollEvents then set lastUpdate_ later than now, and the difference would be
    // negative. A fixed timestep bypasses the cap.
    double dt = FlxG::fixedTimestep ? 1.0 / rate : std::clamp(now - lastUpdate_, 0.0, FlxG::maxElapsed);
    lastUpdate_ = now;
    FlxG::elapsed = dt * FlxG::timeScale;
    if (requested_) performSwitch();
    ++updates_;
    FlxG::signals.preUpdate.dispatch();
    engineHooks().preUpdate.run(FlxG::elapsed);
    if (state) state->tryUpdate(FlxG::elapsed);
    engineHooks().postUpdate.run(FlxG::elapsed);
    FlxG::signals.postUpdate.dispatch();
    talvi::flushDeferredDestroys();
}

void FlxGame::draw() {
    if (focusPaused_) return;
    auto& r = Application::current()->renderer();
    ++draws_;
    r.beginFrame(FlxG::width, FlxG::height, 0xFF000000);
    FlxG::signals.preDraw.dispatch();
    engineHooks().preDraw.run();
    if (state) state->draw();
    engineHooks().postDraw.run();
    FlxG::signals.postDraw.dispatch();
    r.endFrame();
    if (switchedSinceDraw_) {
        switchedSinceDraw_ = false;
        // A new screen has uploaded its pictures and let their decoded pixels go, and the old one is
        // gone: malloc keeps what was freed in its arenas (the decoding threads' too) unless told to
        // give it back.
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

void FlxGame::step() {
    auto& clock = Application::current()->clock();
    double now = clock.now();
    if (!started_) {
        // Deadlines restart here so time between construction and the first step causes no
        // backlog. Setting lastUpdate_ one period back gives the first update about a full frame
        // instead of zero.
        started_ = true;
        nextUpdate_ = nextDraw_ = now;
        lastUpdate_ = now - 1.0 / FlxG::getUpdateFramerate();
    }
    bool drew = false;
    if (now >= nextUpdate_) {
        update();
        double period = 1.0 / FlxG::getUpdateFramerate();
        // Advancing from the deadline, not from now, keeps lateness from adding up. At 50 updates
        // a second, a deadline of 1.000 run at 1.003 gives 1.020 next; run at 1.050, it gives
        // 1.070.
        nextUpdate_ += period;
        if (nextUpdate_ < now) nextUpdate_ = now + period; // don't chase a backlog after a stall
    } else if (focusPaused_) {
        // Even when no update is due, events must be read or the return of focus would go
        // unnoticed.
        pollEvents();
    }
    if (now >= nextDraw_ && !quit_) {
        draw();
        drew = true;
        double period = 1.0 / FlxG::getDrawFramerate();
        nextDraw_ += period;
        if (nextDraw_ < now) nextDraw_ = now + period;
    }
    (void)drew;
    // While paused, the default of 20 passes sleeps 0.05 s; max() prevents division by zero.
    if (!quit_)
        clock.sleepUntil(focusPaused_ ? now + 1.0 / std::max(focusLostFramerate, 1)
                                      : std::min(nextUpdate_, nextDraw_));
}

int FlxGame::run() {
    while (!quit_)
        step();
    return exitCode_;
}
