/*
 * Holds the engine-wide settings in static storage and passes state and window requests on to the
 * current game or application. The two frame rates sit in file-local variables, so writes go
 * through setters that keep the draw rate at or below the update rate. With no game or window,
 * these requests do nothing and the queries give null or false.
 */
#include "engine/core/FlxG.h"

#include "engine/core/Application.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxState.h"
#include "engine/sys/Trace.h"

#include <SDL.h>
#include <algorithm>

int FlxG::width = 1280;
int FlxG::height = 720;
double FlxG::elapsed = 0;
double FlxG::maxElapsed = 0.1;
bool FlxG::fixedTimestep = false;
bool FlxG::autoPause = true;
double FlxG::timeScale = 1;
FlxGame* FlxG::game = nullptr;
FlxRandom FlxG::random;
FlxSignalFrontEnd FlxG::signals;

namespace {
int updateRate = 60, drawRate = 60;
}

int FlxG::getUpdateFramerate() {
    return updateRate;
}
int FlxG::getDrawFramerate() {
    return drawRate;
}

void FlxG::setUpdateFramerate(int fps) {
    // The floor of 1 keeps the frame loop's 1 / rate finite.
    fps = std::max(1, fps);
    updateRate = fps;
    // Lowering drags the draw rate along: from 60 and 60, setting 30 leaves both at 30. Raising
    // leaves the draw rate as it was.
    if (drawRate > updateRate) {
        talvi::trace("the draw rate may not exceed the update rate: draw rate lowered to " +
                     std::to_string(fps));
        drawRate = updateRate;
    }
}

void FlxG::setDrawFramerate(int fps) {
    fps = std::max(1, fps);
    // The request is cut rather than the update rate raised: with updates at 60, asking for 144
    // stores 60.
    if (fps > updateRate) {
        talvi::trace("the draw rate may not exceed the update rate (" + std::to_string(updateRate) + ")");
        fps = updateRate;
    }
    drawRate = fps;
}

std::shared_ptr<FlxState> FlxG::state() {
    return game ? game->state : nullptr;
}

void FlxG::switchState(std::shared_ptr<FlxState> next) {
    if (game) game->requestSwitch(std::move(next));
}

void FlxG::resetState() {
    if (!game || !game->state) return;
    // The factory runs now, but the switch is only queued, so the current state stays in place
    // until the game performs it.
    if (game->state->factory)
        game->requestSwitch(game->state->factory());
    else
        talvi::trace("resetState: the current state has no factory (build it with makeState)");
}

bool FlxG::fullscreen() {
    auto* app = talvi::Application::current();
    return app && app->window() && app->window()->isFullscreen();
}

void FlxG::setFullscreen(bool on) {
    auto* app = talvi::Application::current();
    if (app && app->window())
        SDL_SetWindowFullscreen(app->window()->handle(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void FlxG::registerType(talvi::TypeBuilder<FlxG>& t) {
    t.name("flixel.FlxG")
        .staticField("width", &FlxG::width)
        .staticField("height", &FlxG::height)
        .staticField("elapsed", &FlxG::elapsed)
        .staticField("maxElapsed", &FlxG::maxElapsed)
        .staticField("fixedTimestep", &FlxG::fixedTimestep)
        .staticField("autoPause", &FlxG::autoPause)
        .staticField("timeScale", &FlxG::timeScale)
        .staticProperty("updateFramerate", &FlxG::getUpdateFramerate, &FlxG::setUpdateFramerate)
        .staticProperty("drawFramerate", &FlxG::getDrawFramerate, &FlxG::setDrawFramerate)
        .staticProperty("fullscreen", &FlxG::fullscreen, &FlxG::setFullscreen)
        .staticProperty("state", &FlxG::state)
        .staticMethod("resetState", &FlxG::resetState);
}
