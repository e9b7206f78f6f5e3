/*
 * Describes the point and rectangle structs to the reflection layer under their flixel names, with
 * their fields and, for points, the set method.
 */
#include "engine/core/FlxPoint.h"

void FlxPoint::registerType(talvi::TypeBuilder<FlxPoint>& t) {
    t.name("flixel.math.FlxPoint")
        .field("x", &FlxPoint::x)
        .field("y", &FlxPoint::y)
        .method("set", &FlxPoint::set);
}

void FlxRect::registerType(talvi::TypeBuilder<FlxRect>& t) {
    t.name("flixel.math.FlxRect")
        .field("x", &FlxRect::x)
        .field("y", &FlxRect::y)
        .field("width", &FlxRect::width)
        .field("height", &FlxRect::height);
}
