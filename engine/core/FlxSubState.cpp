/*
 * Lets an overlay ask its parent to close it, and does nothing once the parent is gone or shows a
 * different overlay.
 */
#include "engine/core/FlxSubState.h"

void FlxSubState::close() {
    auto parent = parent_.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void FlxSubState::registerType(talvi::TypeBuilder<FlxSubState>& t) {
    t.name("flixel.FlxSubState").method("close", &FlxSubState::close);
}
