/*
 * Installs the callbacks that pass tray keys to the sound front end and mouse points to a camera,
 * looking up the default camera at each call so that a later change of it counts.
 */
#include "engine/ui/EngineLinks.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"

namespace talvi {

void connectEngineModules() {
    FlxG::keys.onTrayKey = [](const KeyboardEvent& ev) {
        // A held key sends repeats; dropping them makes one press count once.
        if (!ev.repeat) FlxG::sound.handleKey(ev.keyCode);
    };
    // Without a camera the default camera's, as FlxG.mouse.x and y are.
    FlxMouse::cameraMapping.toCameraScreen = [](const std::shared_ptr<FlxCamera>& cam, FlxPoint p) {
        auto c = cam ? cam : FlxG::camera;
        return c ? c->gameToCamera(p.x, p.y) : p;
    };
    FlxMouse::cameraMapping.toWorld = [](const std::shared_ptr<FlxCamera>& cam, FlxPoint p) {
        auto c = cam ? cam : FlxG::camera;
        return c ? c->gameToWorld(p.x, p.y) : p;
    };
}

} // namespace talvi
