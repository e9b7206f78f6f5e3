/*
 * Describes a binding to the reflection layer as four numbers and check(), a virtual call that
 * ends in the keyboard, mouse or gamepad version.
 */
#include "engine/input/FlxActionInput.h"
#include "engine/dyn/Reflect.h"

void FlxActionInput::registerType(talvi::TypeBuilder<FlxActionInput>& t) {
    t.name("flixel.input.actions.FlxActionInput")
        .field("device", &FlxActionInput::device)
        .field("deviceID", &FlxActionInput::deviceID)
        .field("inputID", &FlxActionInput::inputID)
        .field("trigger", &FlxActionInput::trigger)
        .method("check", &FlxActionInput::check);
}
