/*
 * Gives every engine object no-op update and draw, and moves its alive and exists flags between
 * live, killed and destroyed, the last being final.
 */
#include "engine/core/FlxBasic.h"

void FlxBasic::update(double) {}
void FlxBasic::draw() {}

void FlxBasic::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    exists = false;
    cameras.clear();
}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    // Without this check a destroyed object would exist again with its cameras gone.
    if (destroyed_) return;
    alive = true;
    exists = true;
}

void FlxBasic::registerType(talvi::TypeBuilder<FlxBasic>& t) {
    t.name("flixel.FlxBasic")
        .flags(talvi::TypeBasic)
        .field("ID", &FlxBasic::ID)
        .field("active", &FlxBasic::active)
        .field("visible", &FlxBasic::visible)
        .field("alive", &FlxBasic::alive)
        .field("exists", &FlxBasic::exists)
        .method("kill", &FlxBasic::kill)
        .method("revive", &FlxBasic::revive)
        .method("destroy", &FlxBasic::destroy);
}
