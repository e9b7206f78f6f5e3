// Class paths of the core module.
#include "engine/core/CoreTypes.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxObject.h"
#include "engine/core/FlxSubState.h"
#include "engine/dyn/Reflect.h"

void talvi::registerCoreTypes() {
    static bool done = false;
    if (done) return;
    // Set before registering, so every later call returns at once and each class path is
    // registered from here a single time, however often start-up code calls this.
    done = true;
    registerClass<FlxG>("flixel.FlxG");
    registerClass<FlxBasic>("flixel.FlxBasic");
    registerClass<FlxObject>("flixel.FlxObject");
    registerClass<FlxState>("flixel.FlxState");
    registerClass<FlxSubState>("flixel.FlxSubState");
}
