// Class paths of the display module, and the first camera among FlxG's statics.
#include "engine/display/DisplayTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxGraphicsShader.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"

// Does its work on the first call only, so each caller that needs these types can simply call it.
void talvi::registerDisplayTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from inside them returns at once.
    done = true;
    registerCoreTypes();
    registerClass<FlxSprite>("flixel.FlxSprite");
    registerClass<FlxText>("flixel.text.FlxText");
    registerClass<FlxBar>("flixel.ui.FlxBar");
    registerClass<FlxBackdrop>("flixel.addons.display.FlxBackdrop");
    registerClass<FlxCamera>("flixel.FlxCamera");
    registerClass<FlxSpriteGroup>("flixel.group.FlxSpriteGroup");
    registerClass<FlxGroup>("flixel.group.FlxGroup");
    registerClass<FlxGraphicsShader>("flixel.graphics.tile.FlxGraphicsShader");
    // The getter reads FlxG::camera at each access, so it gives the new camera after a state
    // switch has replaced the old one.
    extendType<FlxG>().staticProperty("camera", [] { return FlxG::camera; });
}
