// By-name surface of the input classes (scripts and the game's registered subclasses reach them).
#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxActionSet.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"

using talvi::Dynamic;
using Args = std::span<const Dynamic>;

namespace {
std::vector<int> intList(const Dynamic& d) {
    std::vector<int> out;
    talvi::DynConvert<std::vector<int>>::from(d, out);
    return out;
}
int argInt(Args a, size_t i, int def = 0) {
    return i < a.size() ? a[i].asInt(def) : def;
}
} // namespace

void FlxActionInput::registerType(talvi::TypeBuilder<FlxActionInput>& t) {
    t.name("flixel.input.actions.FlxActionInput")
        .field("device", &FlxActionInput::device)
        .field("deviceID", &FlxActionInput::deviceID)
        .field("inputID", &FlxActionInput::inputID)
        .field("trigger", &FlxActionInput::trigger)
        .method("check", &FlxActionInput::check);
}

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

void FlxActionDigital::registerType(talvi::TypeBuilder<FlxActionDigital>& t) {
    t.name("flixel.input.actions.FlxActionDigital")
        .property("triggered", &FlxActionDigital::triggered)
        .method("check", &FlxActionDigital::check)
        .method("addKey",
                [](FlxActionDigital& a, Args args) -> Dynamic {
                    a.addKey(argInt(args, 0, FlxKey::NONE), argInt(args, 1, FlxInputState::PRESSED));
                    return {};
                })
        .method("addGamepad",
                [](FlxActionDigital& a, Args args) -> Dynamic {
                    a.addGamepad(argInt(args, 0, FlxGamepadInputID::NONE),
                                 argInt(args, 1, FlxInputState::PRESSED),
                                 argInt(args, 2, FlxInputDeviceID::FIRST_ACTIVE));
                    return {};
                })
        .method("addMouse", [](FlxActionDigital& a, Args args) -> Dynamic {
            a.addMouse(argInt(args, 0, FlxMouse::LEFT), argInt(args, 1, FlxInputState::PRESSED));
            return {};
        });
}

void FlxActionAnalog::registerType(talvi::TypeBuilder<FlxActionAnalog>& t) {
    t.name("flixel.input.actions.FlxActionAnalog")
        .field("x", &FlxActionAnalog::x)
        .field("y", &FlxActionAnalog::y);
}

void FlxActionSet::registerType(talvi::TypeBuilder<FlxActionSet>& t) {
    t.name("flixel.input.actions.FlxActionSet")
        .field("name", &FlxActionSet::name)
        .field("digitalActions", &FlxActionSet::digitalActions)
        .field("analogActions", &FlxActionSet::analogActions)
        .field("active", &FlxActionSet::active)
        .method("add",
                [](FlxActionSet& s, Args args) -> Dynamic {
                    if (args.empty()) return false;
                    if (auto d = args[0].asObject<FlxActionDigital>()) return s.add(d);
                    if (auto a = args[0].asObject<FlxActionAnalog>()) return s.add(a);
                    return false;
                })
        .method("remove",
                [](FlxActionSet& s, Args args) -> Dynamic {
                    if (args.empty()) return false;
                    bool destroy = args.size() > 1 && args[1].asBool();
                    if (auto d = args[0].asObject<FlxActionDigital>()) return s.remove(d, destroy);
                    if (auto a = args[0].asObject<FlxActionAnalog>()) return s.remove(a, destroy);
                    return false;
                })
        .method("update", &FlxActionSet::update)
        .method("destroy", &FlxActionSet::destroy);
}

void FlxActionManager::registerType(talvi::TypeBuilder<FlxActionManager>& t) {
    t.name("flixel.input.actions.FlxActionManager")
        .field("sets", &FlxActionManager::sets)
        .method("addSet", &FlxActionManager::addSet)
        .method("removeSet", &FlxActionManager::removeSet)
        .method("update", &FlxActionManager::update);
}

void FlxKeyboard::registerType(talvi::TypeBuilder<FlxKeyboard>& t) {
    // Keys by code or by name ("SPACE").
    auto code = [](Args a) {
        if (a.empty()) return int(FlxKey::NONE);
        if (a[0].isString()) return FlxKey::fromString(a[0].asString());
        return int(a[0].asInt(FlxKey::NONE));
    };
    t.name("flixel.input.keyboard.FlxKeyboard")
        .field("enabled", &FlxKeyboard::enabled)
        .method("pressed", [code](FlxKeyboard& k, Args a) -> Dynamic { return k.pressed(code(a)); })
        .method("justPressed", [code](FlxKeyboard& k, Args a) -> Dynamic { return k.justPressed(code(a)); })
        .method("justReleased", [code](FlxKeyboard& k, Args a) -> Dynamic { return k.justReleased(code(a)); })
        .method("checkStatus",
                [code](FlxKeyboard& k, Args a) -> Dynamic {
                    return k.checkStatus(code(a), argInt(a, 1, FlxInputState::PRESSED));
                })
        .method("anyPressed",
                [](FlxKeyboard& k, Args a) -> Dynamic { return !a.empty() && k.anyPressed(intList(a[0])); })
        .method(
            "anyJustPressed",
            [](FlxKeyboard& k, Args a) -> Dynamic { return !a.empty() && k.anyJustPressed(intList(a[0])); })
        .method(
            "anyJustReleased",
            [](FlxKeyboard& k, Args a) -> Dynamic { return !a.empty() && k.anyJustReleased(intList(a[0])); })
        .method("firstPressed", &FlxKeyboard::firstPressed)
        .method("firstJustPressed", &FlxKeyboard::firstJustPressed)
        .method("firstJustReleased", &FlxKeyboard::firstJustReleased);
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

void FlxGamepadManager::registerType(talvi::TypeBuilder<FlxGamepadManager>& t) {
    t.name("flixel.input.gamepad.FlxGamepadManager")
        .property("numActiveGamepads", &FlxGamepadManager::numActiveGamepads)
        .property("firstActive", &FlxGamepadManager::firstActive)
        .property("lastActive", &FlxGamepadManager::lastActive)
        .method("getByID", &FlxGamepadManager::getByID)
        .method("getFirstActiveGamepadID", &FlxGamepadManager::getFirstActiveGamepadID)
        .method("anyPressed", &FlxGamepadManager::anyPressed)
        .method("anyJustPressed", &FlxGamepadManager::anyJustPressed)
        .method("anyJustReleased", &FlxGamepadManager::anyJustReleased);
}

namespace talvi {
void registerInputTypes() {
    registerClass<FlxActionSet>("flixel.input.actions.FlxActionSet");
    registerClass<FlxActionDigital>("flixel.input.actions.FlxActionDigital");
    registerClass<FlxActionAnalog>("flixel.input.actions.FlxActionAnalog");
    registerClass<FlxActionManager>("flixel.input.actions.FlxActionManager");
    registerClass<FlxActionInput>("flixel.input.actions.FlxActionInput");
}
void extendFlxGWithInput(TypeBuilder<FlxG>& t) {
    t.staticField("keys", &FlxG::keys)
        .staticField("mouse", &FlxG::mouse)
        .staticField("gamepads", &FlxG::gamepads);
}
} // namespace talvi
