/*
 * Keeps the connected controllers in a vector of slots whose index is the gamepad's id, and routes
 * SDL controller events to them. SDL names a controller by instance id, so handleEvent first finds
 * the pad with byInstance, then passes on the button or axis change and notes which pad was used
 * last. Slots are filled in attach and emptied in disconnect, and both finish by dispatching a
 * signal. A slot can be empty between two occupied ones, so code that walks the slots must test
 * for null.
 */
#include "engine/input/FlxGamepadManager.h"

#include "engine/sys/Trace.h"

#include "engine/dyn/Reflect.h"
#include <SDL.h>
#include <algorithm>

using ID = FlxGamepadInputID;

namespace {

// The triggers have no case here because SDL reports them as axes. A button without a mapping
// gives NONE, which handleEvent does not pass to the pad.
int inputOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return ID::A;
    case SDL_CONTROLLER_BUTTON_B:
        return ID::B;
    case SDL_CONTROLLER_BUTTON_X:
        return ID::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return ID::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return ID::BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return ID::GUIDE;
    case SDL_CONTROLLER_BUTTON_START:
        return ID::START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return ID::LEFT_STICK_CLICK;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return ID::RIGHT_STICK_CLICK;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return ID::LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return ID::RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return ID::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return ID::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return ID::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return ID::DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_MISC1:
        return ID::EXTRA_0;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
        return ID::EXTRA_1;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
        return ID::EXTRA_2;
    case SDL_CONTROLLER_BUTTON_PADDLE3:
        return ID::EXTRA_3;
    case SDL_CONTROLLER_BUTTON_PADDLE4:
        return ID::EXTRA_4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        return ID::TOUCHPAD_CLICK;
    default:
        return ID::NONE;
    }
}

// Turns SDL's signed 16-bit reading into the range FlxGamepad::setAxis takes. A trigger reading
// below zero becomes 0.
double axisValue(int axis, int16_t raw) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(raw / 32767.0, 0.0, 1.0);
    // The 16-bit range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
    // 32767 exactly 1.
    return std::clamp(raw / (raw < 0 ? 32768.0 : 32767.0), -1.0, 1.0);
}

} // namespace

// Counts occupied slots; slots_.size() would include the gaps left by disconnected pads.
int FlxGamepadManager::numActiveGamepads() const {
    return int(std::count_if(slots_.begin(), slots_.end(), [](const Pad& p) { return p != nullptr; }));
}

// The range check lets callers pass -1, the initial lastActiveID_, and ids whose slot has been
// trimmed away.
FlxGamepadManager::Pad FlxGamepadManager::getByID(int id) const {
    if (id < 0 || id >= int(slots_.size())) return nullptr;
    return slots_[size_t(id)];
}

// The result is in ascending id order. It shares ownership, so its pads outlive a disconnect that
// happens while a caller walks the list.
std::vector<FlxGamepadManager::Pad> FlxGamepadManager::getActiveGamepads() const {
    std::vector<Pad> out;
    for (const auto& p : slots_)
        if (p) out.push_back(p);
    return out;
}

FlxGamepadManager::Pad FlxGamepadManager::firstActive() const {
    for (const auto& p : slots_)
        if (p) return p;
    return nullptr;
}

// The remembered id is not cleared when its pad disconnects, so it can point to an empty or
// trimmed slot. The highest occupied slot is used then: with ids 0 and 2 connected, that is 2.
FlxGamepadManager::Pad FlxGamepadManager::lastActive() const {
    if (auto p = getByID(lastActiveID_)) return p;
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

int FlxGamepadManager::getFirstActiveGamepadID() const {
    auto p = firstActive();
    return p ? p->id : -1;
}

// With no gamepad connected the answer is false for every state, RELEASED included.
bool FlxGamepadManager::anyCheck(int inputID, int state) const {
    for (const auto& p : slots_)
        if (p && p->checkStatus(inputID, state)) return true;
    return false;
}

// Disconnected pads are no longer in a slot, so an event that arrives late for one finds nothing
// and is dropped.
FlxGamepadManager::Pad FlxGamepadManager::byInstance(int instanceID) const {
    for (const auto& p : slots_)
        if (p && p->instanceID == instanceID) return p;
    return nullptr;
}

// Reuses the first empty slot before growing the vector: with ids 0 and 2 taken, the new pad
// becomes 1. `controller` is the opened SDL handle, or null for a fake.
FlxGamepadManager::Pad FlxGamepadManager::attach(int instanceID, const std::string& name, void* controller) {
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot])
        ++slot;
    if (slot == slots_.size()) slots_.push_back(nullptr);
    auto pad = std::make_shared<FlxGamepad>(int(slot), instanceID, name);
    slots_[slot] = pad;
    // Remembers the handle so that disconnect can close it; a fake has nothing to close.
    if (controller) opened_.push_back({instanceID, controller});
    lastActiveID_ = pad->id;
    // Dispatched last, so a listener already finds the pad through getByID and lastActive.
    deviceConnected.dispatch(pad);
    return pad;
}

// Fake instance ids count up from 1 << 30 (1073741824), far above the ones SDL hands out from 0,
// so byInstance does not confuse the two.
FlxGamepadManager::Pad FlxGamepadManager::connectFake(const std::string& name) {
    return attach(nextFakeInstance_++, name, nullptr);
}

// The local `pad` keeps the object alive after its slot is emptied, for the handle lookup and the
// listeners below. An unknown id is ignored and sends no signal.
void FlxGamepadManager::disconnect(int id) {
    auto pad = getByID(id);
    if (!pad) return;
    pad->connected = false;
    pad->reset();
    slots_[size_t(id)] = nullptr;
    // Only empty slots at the end are removed. A gap in the middle has to stay, because moving
    // later pads down would change their ids.
    while (!slots_.empty() && !slots_.back())
        slots_.pop_back();
    auto it =
        std::find_if(opened_.begin(), opened_.end(), [&](auto& o) { return o.first == pad->instanceID; });
    if (it != opened_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        opened_.erase(it);
    }
    // Signalled once the pad is out of its slot and before the listeners run, so a check made by a
    // listener sees the new revision.
    talvi::InputClock::changed();
    deviceDisconnected.dispatch(pad);
}

void FlxGamepadManager::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // For an added device `which` is a device index, not an instance id, so the controller
        // must be opened before its instance id can be read.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            talvi::trace(std::string("a controller could not be opened: ") + SDL_GetError());
            break;
        }
        int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (byInstance(instance)) {
            SDL_GameControllerClose(c); // already known; SDL counts opens
            break;
        }
        const char* name = SDL_GameControllerName(c);
        attach(instance, name ? name : "Controller", c);
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here, as in the button and axis events, `which` is the instance id.
        if (auto pad = byInstance(e.cdevice.which)) disconnect(pad->id);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto pad = byInstance(e.cbutton.which)) {
            int input = inputOfButton(e.cbutton.button);
            if (input != ID::NONE) pad->setButton(input, e.type == SDL_CONTROLLERBUTTONDOWN);
            // Only activity reported by the pad moves lastActiveID_, so letting go of a button
            // does not by itself make a pad the last active one.
            if (pad->takeActivity()) lastActiveID_ = pad->id;
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (auto pad = byInstance(e.caxis.which)) {
            pad->setAxis(SDL_GameControllerAxis(e.caxis.axis), axisValue(e.caxis.axis, e.caxis.value));
            if (pad->takeActivity()) lastActiveID_ = pad->id;
        }
        break;
    default:
        break;
    }
}

// Unlike clearJust and reset, this does not call InputClock::changed itself.
void FlxGamepadManager::beginFrame() {
    for (auto& p : slots_)
        if (p) p->beginFrame();
}

void FlxGamepadManager::clearJust() {
    for (auto& p : slots_)
        if (p) p->clearJust();
    talvi::InputClock::changed();
}

void FlxGamepadManager::reset() {
    for (auto& p : slots_)
        if (p) p->reset();
    talvi::InputClock::changed();
}

// A failure is only traced, and the game goes on without controllers. SDL counts subsystem starts,
// so the early return avoids adding another one on repeated calls.
void FlxGamepadManager::initSubsystem() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) & SDL_INIT_GAMECONTROLLER) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        talvi::trace(std::string("controllers are unavailable: ") + SDL_GetError());
}

namespace talvi {

// `instanceID` must be the pad's instanceID and not its id, or handleEvent finds no pad and
// ignores the event.
SDL_Event makeGamepadButtonEvent(int instanceID, SDL_GameControllerButton button, bool down,
                                 uint32_t timestampMs) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.timestamp = timestampMs;
    e.cbutton.which = instanceID;
    e.cbutton.button = uint8_t(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event makeGamepadAxisEvent(int instanceID, SDL_GameControllerAxis axis, double value,
                               uint32_t timestampMs) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.timestamp = timestampMs;
    e.caxis.which = instanceID;
    e.caxis.axis = uint8_t(axis);
    // Reverses axisValue with the same two divisors. The cast drops the fraction, so 0.5 becomes
    // 16383 and reads back as about 0.49998, just under a threshold of 0.5; -0.5 becomes -16384
    // and comes back exactly.
    e.caxis.value = int16_t(std::clamp(value, -1.0, 1.0) * (value < 0 ? 32768.0 : 32767.0));
    return e;
}

} // namespace talvi

// The strings are the names the reflected type exposes, independent of the C++ names. The
// properties take no argument and run their getter.
void FlxGamepadManager::registerType(talvi::TypeBuilder<FlxGamepadManager>& t) {
    t.name("flixel.input.gamepad.FlxGamepadManager")
        .property("numActiveGamepads", &FlxGamepadManager::numActiveGamepads)
        .property("firstActive", &FlxGamepadManager::firstActive)
        .property("lastActive", &FlxGamepadManager::lastActive)
        .method("getByID", &FlxGamepadManager::getByID)
        .method("getFirstActiveGamepadID", &FlxGamepadManager::getFirstActiveGamepadID)
        .method("anyPressed", &FlxGamepadManager::anyPressed)
        .method("anyJustPressed", &FlxGamepadManager::anyJustPressed)
        .method("anyJustReleased", &FlxGamepadManager::anyJustReleased);
}
