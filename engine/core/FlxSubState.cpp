#include "engine/core/FlxSubState.h"

void FlxSubState::close() {
    auto parent = parent_.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}
