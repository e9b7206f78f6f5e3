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
    if (destroyed_) return;
    alive = true;
    exists = true;
}
