/*
 * Connects digital actions to the keyboard, mouse and gamepads. Each binding asks its device
 * through FlxG when checked, and an action is triggered when one of its bindings is.
 * FlxActionDigital keeps that answer under the InputClock's frame and revision, and update() runs
 * the callback from it.
 */
#include "engine/input/FlxAction.h"

#include "engine/core/FlxG.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"

#include "engine/dyn/Reflect.h"
#include "engine/input/FlxGamepadInputID.h"
#include <algorithm>

// A code outside the enum gives an empty string.
std::string FlxInputDevice::toString(int device) {
    switch (device) {
    case NONE:
        return "NONE";
    case KEYBOARD:
        return "KEYBOARD";
    case MOUSE:
        return "MOUSE";
    case GAMEPAD:
        return "GAMEPAD";
    case ALL:
        return "ALL";
    default:
        return "";
    }
}

// The device id is only a filler here: check() never reads it, and neither does the mouse binding.
FlxActionInputDigitalKeyboard::FlxActionInputDigitalKeyboard(int key, int trigger)
    : FlxActionInputDigital(FlxInputDevice::KEYBOARD, key, trigger, FlxInputDeviceID::FIRST_ACTIVE) {}

bool FlxActionInputDigitalKeyboard::check() const {
    return FlxG::keys.checkStatus(inputID, trigger);
}

FlxActionInputDigitalGamepad::FlxActionInputDigitalGamepad(int inputID, int trigger, int gamepadID)
    : FlxActionInputDigital(FlxInputDevice::GAMEPAD, inputID, trigger, gamepadID) {}

bool FlxActionInputDigitalGamepad::check() const {
    // The two special ids are negative, so 0, 1 and so on reach the default case as real gamepad
    // ids. NONE also lands there and is looked up like an id.
    switch (deviceID) {
    case FlxInputDeviceID::ALL:
        return FlxG::gamepads.anyCheck(inputID, trigger);
    case FlxInputDeviceID::FIRST_ACTIVE: {
        auto pad = FlxG::gamepads.firstActive();
        // With no gamepad found the answer is false for every trigger, even RELEASED. A gamepad
        // object that is merely disconnected does answer true to RELEASED.
        return pad && pad->checkStatus(inputID, trigger);
    }
    default: {
        auto pad = FlxG::gamepads.getByID(deviceID);
        return pad && pad->checkStatus(inputID, trigger);
    }
    }
}

FlxActionInputDigitalMouse::FlxActionInputDigitalMouse(int buttonID, int trigger)
    : FlxActionInputDigital(FlxInputDevice::MOUSE, buttonID, trigger, FlxInputDeviceID::FIRST_ACTIVE) {}

bool FlxActionInputDigitalMouse::check() const {
    return FlxG::mouse.check(inputID, trigger);
}

bool FlxAction::add(const std::shared_ptr<FlxActionInput>& input) {
    // Compares pointers, not contents: two separate inputs for the same key are both kept.
    if (!input || std::find(inputs.begin(), inputs.end(), input) != inputs.end()) return false;
    inputs.push_back(input);
    return true;
}

void FlxAction::remove(const std::shared_ptr<FlxActionInput>& input) {
    auto it = std::find(inputs.begin(), inputs.end(), input);
    if (it != inputs.end()) inputs.erase(it);
}

bool FlxActionDigital::check() {
    auto frame = talvi::InputClock::frame(), revision = talvi::InputClock::revision();
    // Computed at frame 10, revision 3, the value serves every read until either number moves; at
    // revision 4 the inputs are asked again. Changes to the inputs list are not part of this key,
    // so they count from the next recomputation.
    if (frame == frame_ && revision == revision_) return value_;
    frame_ = frame;
    revision_ = revision;
    value_ = false;
    // The first input in its trigger state settles it, and the rest are not asked. The list is a
    // public field, so null entries are skipped.
    for (const auto& in : inputs)
        if (in && in->check()) {
            value_ = true;
            break;
        }
    return value_;
}

// Makes a new input each time, so add() never finds a duplicate. Returning the action lets calls
// be chained.
FlxActionDigital& FlxActionDigital::addKey(int key, int trigger) {
    add(std::make_shared<FlxActionInputDigitalKeyboard>(key, trigger));
    return *this;
}

FlxActionDigital& FlxActionDigital::addGamepad(int inputID, int trigger, int gamepadID) {
    add(std::make_shared<FlxActionInputDigitalGamepad>(inputID, trigger, gamepadID));
    return *this;
}

FlxActionDigital& FlxActionDigital::addMouse(int buttonID, int trigger) {
    add(std::make_shared<FlxActionInputDigitalMouse>(buttonID, trigger));
    return *this;
}

void FlxActionDigital::update() {
    // Only the value is cached, not the call: a second update() in the same frame runs the
    // callback again.
    if (check() && callback) callback(*this);
}

// update and destroy are virtual, so calls through these base pointers reach a derived action's
// override.
void FlxAction::registerType(talvi::TypeBuilder<FlxAction>& t) {
    t.name("flixel.input.actions.FlxAction")
        .field("name", &FlxAction::name)
        .field("inputs", &FlxAction::inputs)
        .method("add", &FlxAction::add)
        .method("remove", &FlxAction::remove)
        .method("removeAll", &FlxAction::removeAll)
        .method("update", &FlxAction::update)
        .method("destroy", &FlxAction::destroy);
}

// Reading triggered runs check(). The defaults let reflected callers leave out the key, button and
// trigger that C++ callers must pass.
void FlxActionDigital::registerType(talvi::TypeBuilder<FlxActionDigital>& t) {
    t.name("flixel.input.actions.FlxActionDigital")
        .property("triggered", &FlxActionDigital::triggered)
        .method("check", &FlxActionDigital::check)
        .method("addKey", &FlxActionDigital::addKey, talvi::args("key", "trigger"),
                talvi::defaults(FlxKey::NONE, FlxInputState::PRESSED))
        .method(
            "addGamepad", &FlxActionDigital::addGamepad, talvi::args("inputID", "trigger", "gamepadID"),
            talvi::defaults(FlxGamepadInputID::NONE, FlxInputState::PRESSED, FlxInputDeviceID::FIRST_ACTIVE))
        .method("addMouse", &FlxActionDigital::addMouse, talvi::args("buttonID", "trigger"),
                talvi::defaults(FlxMouse::LEFT, FlxInputState::PRESSED));
}

// update() is the empty one inherited from FlxAction, so it leaves x and y as they were.
void FlxActionAnalog::registerType(talvi::TypeBuilder<FlxActionAnalog>& t) {
    t.name("flixel.input.actions.FlxActionAnalog")
        .field("x", &FlxActionAnalog::x)
        .field("y", &FlxActionAnalog::y);
}
