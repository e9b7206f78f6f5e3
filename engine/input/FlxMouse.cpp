/*
 * Maps SDL mouse events from window coordinates to game pixels and keeps the button, wheel and
 * movement state of the current frame. Motion and button events go through moveTo, which applies
 * the letterbox and then the default camera's mapping, so both screen and world positions are
 * fresh before a button changes. beginFrame ends the previous frame's one-shot state and
 * recomputes the world point. The camera functions come from cameraMapping, and while they are
 * unset the screen point stands in for both camera and world positions.
 */
#include "engine/input/FlxMouse.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/core/FlxObject.h"

#include "engine/dyn/Reflect.h"
#include <SDL.h>
#include <algorithm>

talvi::MouseCameraMapping FlxMouse::cameraMapping;

namespace talvi {

// Example: an 800x600 window with a 1600x1200 drawable and a 1280x720 game gives scale 1.25, a
// 1600x900 viewport and bars of 150 pixels above and below. The window point (400, 300) becomes
// (800, 600) in device pixels and then (640, 360), the middle of the game. Points on the bars are
// not clamped: (0, 0) gives y = -120.
FlxPoint Letterbox::toGame(double wx, double wy) const {
    // Any size still unknown would lead to a division by zero below, so the point passes through
    // unchanged.
    if (windowW <= 0 || windowH <= 0 || gameW <= 0 || gameH <= 0) return {wx, wy};
    int outW = drawableW > 0 ? drawableW : windowW;
    int outH = drawableH > 0 ? drawableH : windowH;
    // Mouse events are in window coordinates; the viewport is fitted in device pixels.
    double dx = wx * double(outW) / windowW, dy = wy * double(outH) / windowH;
    double scale = std::min(double(outW) / gameW, double(outH) / gameH);
    // Rounded to whole pixels and kept at 1 or more, because the viewport size is a divisor in the
    // result.
    int vpW = std::max(1, int(gameW * scale + 0.5));
    int vpH = std::max(1, int(gameH * scale + 0.5));
    int vpX = (outW - vpW) / 2, vpY = (outH - vpH) / 2;
    // Dividing by the rounded viewport size rather than by scale makes its edges land exactly on 0
    // and on the game size.
    return {(dx - vpX) * gameW / vpW, (dy - vpY) * gameH / vpH};
}

} // namespace talvi

namespace {
talvi::Letterbox currentLetterbox() {
    talvi::Letterbox box;
    box.gameW = FlxG::width;
    box.gameH = FlxG::height;
    auto* app = talvi::Application::current();
    if (app && app->window()) {
        SDL_GetWindowSize(app->window()->handle(), &box.windowW, &box.windowH);
        app->window()->drawableSize(box.drawableW, box.drawableH);
    } else {
        box.windowW = box.drawableW = FlxG::width;
        box.windowH = box.drawableH = FlxG::height;
    }
    return box;
}
} // namespace

bool FlxMouse::check(int button, int state) const {
    // An unknown button is false for every state, even RELEASED; the test must come before the
    // array is indexed.
    if (button < 0 || button > RIGHT) return false;
    if (!enabled) return state == FlxInputState::RELEASED;
    return buttons_[button].check(state);
}

FlxPoint FlxMouse::getScreenPosition(const std::shared_ptr<FlxCamera>& camera) const {
    FlxPoint screen(screenX, screenY);
    if (camera && cameraMapping.toCameraScreen) return cameraMapping.toCameraScreen(camera, screen);
    return screen;
}

FlxPoint FlxMouse::getWorldPosition(const std::shared_ptr<FlxCamera>& camera) const {
    FlxPoint screen(screenX, screenY);
    if (cameraMapping.toWorld) return cameraMapping.toWorld(camera, screen);
    return screen;
}

bool FlxMouse::overlaps(const FlxBasic& target, const std::shared_ptr<FlxCamera>& camera) const {
    if (!target.exists) return false;
    if (auto* g = dynamic_cast<const talvi::GroupBase*>(&target)) {
        // Each member goes through the whole function again, so nested groups are searched and
        // members that do not exist are skipped. One hit is enough.
        for (int i = 0; i < g->memberCount(); ++i)
            if (auto m = g->memberAt(i); m && overlaps(*m, camera)) return true;
        return false;
    }
    auto* o = dynamic_cast<const FlxObject*>(&target);
    if (!o) return false;
    // The camera's scroll is what lies between its screen space and its world; the mapping takes a
    // null camera for the default one.
    FlxPoint screen(screenX, screenY);
    FlxPoint onCamera = cameraMapping.toCameraScreen ? cameraMapping.toCameraScreen(camera, screen) : screen;
    FlxPoint world = getWorldPosition(camera);
    // With the pointer at 100 on the camera and 300 in the world, the scroll is 200. An object at
    // x 250, 100 wide, with scroll factor 1 is tested at 50 to 150 and hit; with factor 0 it stays
    // at 250 and is missed.
    double scrollX = world.x - onCamera.x, scrollY = world.y - onCamera.y;
    FlxRect box{o->x - scrollX * o->scrollFactor.x, o->y - scrollY * o->scrollFactor.y, o->width, o->height};
    return box.containsPoint(onCamera.x, onCamera.y);
}

void FlxMouse::setVisible(bool v) {
    visible_ = v;
    // Before SDL's video is up only the flag is stored, and the cursor is left as it is.
    if (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) SDL_ShowCursor(v ? SDL_ENABLE : SDL_DISABLE);
}

void FlxMouse::moveTo(double wx, double wy) {
    FlxPoint p = (letterbox ? letterbox() : currentLetterbox()).toGame(wx, wy);
    // Compared before the old position is overwritten. The flag is only raised here, so moving
    // away and back within one frame still counts as movement.
    if (p.x != screenX || p.y != screenY) justMoved_ = true;
    screenX = p.x;
    screenY = p.y;
    FlxPoint world = getWorldPosition();
    x = world.x;
    y = world.y;
}

void FlxMouse::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        moveTo(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT     ? LEFT
                : e.button.button == SDL_BUTTON_MIDDLE ? MIDDLE
                : e.button.button == SDL_BUTTON_RIGHT  ? RIGHT
                                                       : -1;
        // The position is updated first so that a press is seen where it happened. Other buttons,
        // such as the side ones, still move the pointer but set no button state.
        moveTo(e.button.x, e.button.y);
        if (b < 0) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            buttons_[b].press();
        else
            buttons_[b].release();
        talvi::InputClock::changed();
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = e.wheel.y;
        // SDL reports a flipped wheel with its sign reversed; negating it keeps up positive.
        // Notches add up over the frame, so 2 and then -1 leave 1.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        wheel += notches;
        break;
    }
    default:
        break;
    }
}

// Has to run before the new frame's events are handled, or it would wipe their wheel notches and
// movement.
void FlxMouse::beginFrame() {
    for (auto& b : buttons_)
        b.roll();
    wheel = 0;
    justMoved_ = false;
    // The world point moves with the camera even when the mouse does not.
    FlxPoint world = getWorldPosition();
    x = world.x;
    y = world.y;
}

void FlxMouse::clearJust() {
    for (auto& b : buttons_)
        b.roll();
    // Notches turned before a state switch must not scroll something in the new state.
    wheel = 0;
    talvi::InputClock::changed();
}

// The position and the cursor's visibility are kept; only buttons, wheel and movement are cleared.
void FlxMouse::reset() {
    for (auto& b : buttons_)
        b = talvi::InputFlags{};
    wheel = 0;
    justMoved_ = false;
    talvi::InputClock::changed();
}

void FlxMouse::registerType(talvi::TypeBuilder<FlxMouse>& t) {
    t.name("flixel.input.mouse.FlxMouse")
        .field("screenX", &FlxMouse::screenX)
        .field("screenY", &FlxMouse::screenY)
        .field("x", &FlxMouse::x)
        .field("y", &FlxMouse::y)
        .field("wheel", &FlxMouse::wheel)
        .field("enabled", &FlxMouse::enabled)
        .property("pressed", &FlxMouse::pressed)
        .property("justPressed", &FlxMouse::justPressed)
        .property("justReleased", &FlxMouse::justReleased)
        .property("pressedMiddle", &FlxMouse::pressedMiddle)
        .property("justPressedMiddle", &FlxMouse::justPressedMiddle)
        .property("justReleasedMiddle", &FlxMouse::justReleasedMiddle)
        .property("pressedRight", &FlxMouse::pressedRight)
        .property("justPressedRight", &FlxMouse::justPressedRight)
        .property("justReleasedRight", &FlxMouse::justReleasedRight)
        .property("justMoved", &FlxMouse::justMoved)
        .property("visible", &FlxMouse::visible, &FlxMouse::setVisible);
}
