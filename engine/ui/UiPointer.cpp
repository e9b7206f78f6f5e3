/*
 * Turns the global mouse state into hover and click answers for widgets: a hit test's result is
 * fed to the tracker each frame, and its latch carries the press to the release.
 */
#include "engine/ui/UiPointer.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxObject.h"
#include "engine/input/FlxMouse.h"

namespace talvi {

bool pointerOver(const FlxObject& object) {
    if (object.cameras.empty()) return FlxG::mouse.overlaps(object, nullptr);
    for (const auto& cam : object.cameras)
        if (FlxG::mouse.overlaps(object, cam)) return true;
    return false;
}

bool ClickTracker::update(bool over, bool allowed) {
    if (!allowed) {
        armed_ = false;
        return false;
    }
    if (FlxG::mouse.justPressed()) armed_ = over;
    if (FlxG::mouse.justReleased()) {
        bool clicked = armed_ && over;
        armed_ = false;
        return clicked;
    }
    // Drops a latch left set when the release frame was not seen here, as after frames without an
    // update call.
    if (!FlxG::mouse.pressed()) armed_ = false;
    return false;
}

} // namespace talvi
