// The input front ends of FlxG and where they plug into the frame. Anything that uses FlxG::keys,
// FlxG::mouse or FlxG::gamepads links this file, and with it the hooks below.
#include "engine/core/Application.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxActionSet.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/MainThreadQueue.h"

FlxKeyboard FlxG::keys;
FlxMouse FlxG::mouse;
FlxGamepadManager FlxG::gamepads;

namespace talvi {

namespace {
unsigned long long gFrame = 0, gRevision = 0;
} // namespace

unsigned long long InputClock::frame() {
    return gFrame;
}
unsigned long long InputClock::revision() {
    return gRevision;
}
void InputClock::nextFrame() {
    ++gFrame;
}
void InputClock::changed() {
    ++gRevision;
}

namespace {

struct InputHooks {
    InputHooks() {
        auto& h = engineHooks();
        h.frameStart.add(hookOrder::INPUT, [] {
            // Only a windowed game looks for real controllers; headless runs use fakes.
            auto* app = Application::current();
            if (app && !app->headless()) FlxGamepadManager::initSubsystem();
            InputClock::nextFrame();
            FlxG::keys.beginFrame();
            FlxG::mouse.beginFrame();
            FlxG::gamepads.beginFrame();
        });
        // File dialog results and other work from helper threads land between frames.
        h.frameStart.add(hookOrder::MAIN_THREAD, [] { MainThreadQueue::pump(); });
        h.event.add(hookOrder::INPUT, [](const SDL_Event& e) {
            FlxG::keys.handleEvent(e);
            FlxG::mouse.handleEvent(e);
            FlxG::gamepads.handleEvent(e);
        });
        h.stateSwitch.add(hookOrder::INPUT, [] {
            FlxG::keys.clearJust();
            FlxG::mouse.clearJust();
            FlxG::gamepads.clearJust();
        });
        // Keys held when the window lost focus never send their release to us.
        h.focusLost.add(hookOrder::INPUT, [] {
            FlxG::keys.reset();
            FlxG::mouse.reset();
            FlxG::gamepads.reset();
        });
        h.preUpdate.add(hookOrder::ACTIONS, [](double) { FlxActionManager::updateAll(); });
    }
};
const InputHooks installed;

} // namespace
} // namespace talvi
