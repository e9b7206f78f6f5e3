// Class paths of the input module, and its front ends among FlxG's statics.
#include "engine/input/InputTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxActionSet.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"

void talvi::registerInputTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made during registration returns at once instead of
    // starting over.
    done = true;
    registerCoreTypes();
    registerClass<FlxActionSet>("flixel.input.actions.FlxActionSet");
    registerClass<FlxActionDigital>("flixel.input.actions.FlxActionDigital");
    registerClass<FlxActionAnalog>("flixel.input.actions.FlxActionAnalog");
    registerClass<FlxActionManager>("flixel.input.actions.FlxActionManager");
    registerClass<FlxActionInput>("flixel.input.actions.FlxActionInput");
    // The fields are bound by address, so scripts reach the very instances that the frame hooks
    // update, not copies of them.
    extendType<FlxG>()
        .staticField("keys", &FlxG::keys)
        .staticField("mouse", &FlxG::mouse)
        .staticField("gamepads", &FlxG::gamepads);
}
