/*
 * Holds one gamepad's button flags and axis values and answers queries from them. Input arrives
 * through setButton() and setAxis(); updateDigital() also turns stick directions and triggers into
 * buttons, so they can be queried and bound like the rest. beginFrame() rolls the flags from one
 * frame to the next.
 */
#include "engine/input/FlxGamepad.h"

#include "engine/dyn/Reflect.h"
#include <cmath>

using ID = FlxGamepadInputID;

FlxGamepad::FlxGamepad(int id_, int instanceID_, std::string name_)
    : id(id_), instanceID(instanceID_), name(std::move(name_)) {}

bool FlxGamepad::checkStatus(int inputID, int state) const {
    // The stored flags are ignored while disconnected: everything reads as released.
    if (!connected) return state == FlxInputState::RELEASED;
    // For ANY, RELEASED means that no button at all is down, while other states need just one
    // match. With one button held and the rest up, RELEASED is false.
    if (inputID == ID::ANY) {
        if (state == FlxInputState::RELEASED) {
            for (const auto& b : buttons_)
                if (b.down) return false;
            return true;
        }
        for (const auto& b : buttons_)
            if (b.check(state)) return true;
        return false;
    }
    // MAX_ID is itself a valid index, so buttons_ needs MAX_ID + 1 entries. Ids outside the range
    // read as released.
    if (inputID < 0 || inputID > ID::MAX_ID) return state == FlxInputState::RELEASED;
    return buttons_[size_t(inputID)].check(state);
}

// An empty list gives false, here and in the two methods below.
bool FlxGamepad::anyPressed(const std::vector<int>& ids) const {
    for (int i : ids)
        if (pressed(i)) return true;
    return false;
}
bool FlxGamepad::anyJustPressed(const std::vector<int>& ids) const {
    for (int i : ids)
        if (justPressed(i)) return true;
    return false;
}
bool FlxGamepad::anyJustReleased(const std::vector<int>& ids) const {
    for (int i : ids)
        if (justReleased(i)) return true;
    return false;
}

// When several buttons went down in the same frame, the lowest id wins: 3 before 7.
int FlxGamepad::firstJustPressedID() const {
    for (int i = 0; i <= ID::MAX_ID; ++i)
        if (buttons_[size_t(i)].justPressed) return i;
    return ID::NONE;
}

double FlxGamepad::dz(double v) const {
    // Values past the dead zone are not rescaled: with a dead zone of 0.2, 0.1 becomes 0 and 0.3
    // stays 0.3.
    return std::abs(v) < deadZone ? 0.0 : v;
}

FlxPoint FlxGamepad::leftStick() const {
    // Each axis has its own dead zone, so a slight sideways drift vanishes while the stick is
    // pushed up.
    return {dz(axes_[SDL_CONTROLLER_AXIS_LEFTX]), dz(axes_[SDL_CONTROLLER_AXIS_LEFTY])};
}
FlxPoint FlxGamepad::rightStick() const {
    return {dz(axes_[SDL_CONTROLLER_AXIS_RIGHTX]), dz(axes_[SDL_CONTROLLER_AXIS_RIGHTY])};
}
double FlxGamepad::leftTrigger() const {
    return dz(axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
}
double FlxGamepad::rightTrigger() const {
    return dz(axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
}

void FlxGamepad::setButton(int inputID, bool down) {
    if (inputID < 0 || inputID > ID::MAX_ID) return;
    auto& b = buttons_[size_t(inputID)];
    if (down) {
        // Only a change from up to down counts as activity, not a repeated press.
        if (!b.down) activity_ = true;
        b.press();
    } else {
        b.release();
    }
    // Tells the clock that input arrived, so actions already checked this frame can be computed
    // again.
    talvi::InputClock::changed();
}

void FlxGamepad::setAxis(SDL_GameControllerAxis axis, double value) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    // Stored raw; the dead zone applies on reading, and the digital buttons compare the raw value.
    axes_[axis] = value;
    updateDigital();
}

void FlxGamepad::updateDigital() {
    double t = digitalThreshold;
    auto set = [&](int inputID, bool on) {
        // Acts on changes only, or each small stick movement would press or release all ten
        // buttons again and signal new input.
        if (buttons_[size_t(inputID)].down != on) setButton(inputID, on);
    };
    // SDL's y axis points down, so up is negative. With a threshold of 0.5, -0.7 on ly presses up,
    // while exactly -0.5 does not.
    double lx = axes_[SDL_CONTROLLER_AXIS_LEFTX], ly = axes_[SDL_CONTROLLER_AXIS_LEFTY];
    double rx = axes_[SDL_CONTROLLER_AXIS_RIGHTX], ry = axes_[SDL_CONTROLLER_AXIS_RIGHTY];
    set(ID::LEFT_STICK_DIGITAL_UP, ly < -t);
    set(ID::LEFT_STICK_DIGITAL_DOWN, ly > t);
    set(ID::LEFT_STICK_DIGITAL_LEFT, lx < -t);
    set(ID::LEFT_STICK_DIGITAL_RIGHT, lx > t);
    set(ID::RIGHT_STICK_DIGITAL_UP, ry < -t);
    set(ID::RIGHT_STICK_DIGITAL_DOWN, ry > t);
    set(ID::RIGHT_STICK_DIGITAL_LEFT, rx < -t);
    set(ID::RIGHT_STICK_DIGITAL_RIGHT, rx > t);
    set(ID::LEFT_TRIGGER_BUTTON, axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > t);
    set(ID::RIGHT_TRIGGER_BUTTON, axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > t);
}

void FlxGamepad::beginFrame() {
    for (auto& b : buttons_)
        b.roll();
}

void FlxGamepad::clearJust() {
    beginFrame();
}

void FlxGamepad::reset() {
    // Fresh flags replace the old ones without release(), so held buttons are dropped rather than
    // let go.
    for (auto& b : buttons_)
        b = talvi::InputFlags{};
    for (auto& a : axes_)
        a = 0;
}

// Reading clears the mark, so each burst of activity is reported once.
bool FlxGamepad::takeActivity() {
    bool a = activity_;
    activity_ = false;
    return a;
}

void FlxGamepad::registerType(talvi::TypeBuilder<FlxGamepad>& t) {
    t.name("flixel.input.gamepad.FlxGamepad")
        .field("id", &FlxGamepad::id)
        .field("name", &FlxGamepad::name)
        .field("connected", &FlxGamepad::connected)
        .field("deadZone", &FlxGamepad::deadZone)
        .method("pressed", &FlxGamepad::pressed)
        .method("justPressed", &FlxGamepad::justPressed)
        .method("justReleased", &FlxGamepad::justReleased)
        .method("checkStatus", &FlxGamepad::checkStatus);
}
