/*
 * Builds a set of 28 digital actions and edits which keys and gamepad buttons drive them. Callers
 * name a Control; rowsOf expands it into member pointers and trigger codes, boundActions resolves
 * these to this object's actions, and the bind and unbind methods apply a code list to each one.
 * Removal walks an action's inputs with a predicate that picks by device and code. The actions
 * must exist and be added to the set before anything is bound. keyboardScheme and gamepadsAdded
 * only record what was set up; the inputs themselves live in the actions.
 */
#include "controls/Controls.h"

#include "controls/ControlsFields.h"
#include "controls/InputMapByName.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxKey.h"
#include "shell/ClientPrefs.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

using talvi::controls::fields;

namespace talvi {

namespace {
// Indexed by the enum's numeric value, so the order must match Control: 8 gives "RESET" and 9
// gives "ACCEPT".
constexpr std::array<std::string_view, 12> controlNames = {
    "UI_UP",      "UI_LEFT",   "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT",
    "NOTE_RIGHT", "NOTE_DOWN", "RESET",    "ACCEPT",  "BACK",    "PAUSE",
};
} // namespace

std::string_view controlName(Control c) {
    return controlNames.at(static_cast<size_t>(c));
}

std::optional<Control> controlFromName(std::string_view name) {
    for (size_t i = 0; i < controlNames.size(); ++i)
        if (controlNames[i] == name) return static_cast<Control>(i);
    return std::nullopt;
}

} // namespace talvi

namespace {

using Action = Controls::Action;
using Codes = Controls::Codes;

// A code the engine does not name is written as "null".
std::string orNull(std::string name) {
    return name.empty() ? "null" : name;
}

bool contains(const Codes& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool isKeyboard(const FlxActionInput& input) {
    return input.device == FlxInputDevice::KEYBOARD;
}
bool isGamepadDevice(const FlxActionInput& input) {
    return input.device == FlxInputDevice::GAMEPAD;
}

// Removes, walking from the last input to the first, every input the predicate picks.
template <class Pred> void removeInputsIf(const Action& action, Pred pred) {
    auto inputs = action->inputs; // the engine's remove changes the list
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
        if (pred(**it)) action->remove(*it);
}

// One action of a control, held as a pointer to member so that a row needs no Controls object
// until boundActions resolves it.
struct Row {
    Action Controls::*field;
    int trigger;
};

// The control-to-action mapping: which actions a control stands for, in binding order.
std::vector<Row> rowsOf(Control control) {
    using C = Controls;
    constexpr int P = C::PRESSED, JP = C::JUST_PRESSED, JR = C::JUST_RELEASED;
    // Directions and lanes list the held action first, then press and release; the four commands
    // have a single row that fires on the press. getActionFromControl takes the first row, so
    // moving the held one would change what getInputsFor and getDialogueNameFromToken read.
    switch (control) {
    case Control::UI_UP:
        return {{&C::_ui_up, P}, {&C::_ui_upP, JP}, {&C::_ui_upR, JR}};
    case Control::UI_LEFT:
        return {{&C::_ui_left, P}, {&C::_ui_leftP, JP}, {&C::_ui_leftR, JR}};
    case Control::UI_RIGHT:
        return {{&C::_ui_right, P}, {&C::_ui_rightP, JP}, {&C::_ui_rightR, JR}};
    case Control::UI_DOWN:
        return {{&C::_ui_down, P}, {&C::_ui_downP, JP}, {&C::_ui_downR, JR}};
    case Control::NOTE_UP:
        return {{&C::_note_up, P}, {&C::_note_upP, JP}, {&C::_note_upR, JR}};
    case Control::NOTE_LEFT:
        return {{&C::_note_left, P}, {&C::_note_leftP, JP}, {&C::_note_leftR, JR}};
    case Control::NOTE_RIGHT:
        return {{&C::_note_right, P}, {&C::_note_rightP, JP}, {&C::_note_rightR, JR}};
    case Control::NOTE_DOWN:
        return {{&C::_note_down, P}, {&C::_note_downP, JP}, {&C::_note_downR, JR}};
    case Control::RESET:
        return {{&C::_reset, JP}};
    case Control::ACCEPT:
        return {{&C::_accept, JP}};
    case Control::BACK:
        return {{&C::_back, JP}};
    case Control::PAUSE:
        return {{&C::_pause, JP}};
    }
    // Reached only for a value outside the enumeration. The bind and unbind loops then do nothing,
    // but getActionFromControl needs at least one row, so it must be given a real Control.
    return {};
}

// Property names in declaration order; the same order as the fields above.
const std::array<std::string_view, 28> properties = {
    "UI_UP",       "UI_LEFT",      "UI_RIGHT",    "UI_DOWN",     "UI_UP_P",      "UI_LEFT_P",   "UI_RIGHT_P",
    "UI_DOWN_P",   "UI_UP_R",      "UI_LEFT_R",   "UI_RIGHT_R",  "UI_DOWN_R",    "NOTE_UP",     "NOTE_LEFT",
    "NOTE_RIGHT",  "NOTE_DOWN",    "NOTE_UP_P",   "NOTE_LEFT_P", "NOTE_RIGHT_P", "NOTE_DOWN_P", "NOTE_UP_R",
    "NOTE_LEFT_R", "NOTE_RIGHT_R", "NOTE_DOWN_R", "ACCEPT",      "BACK",         "PAUSE",       "RESET",
};

// Key-binding names applied by Solo, in binding order.
const std::array<std::pair<const char*, Control>, 12> soloBindings = {{
    {"ui_up", Control::UI_UP},
    {"ui_down", Control::UI_DOWN},
    {"ui_left", Control::UI_LEFT},
    {"ui_right", Control::UI_RIGHT},
    {"note_up", Control::NOTE_UP},
    {"note_down", Control::NOTE_DOWN},
    {"note_left", Control::NOTE_LEFT},
    {"note_right", Control::NOTE_RIGHT},
    {"accept", Control::ACCEPT},
    {"back", Control::BACK},
    {"pause", Control::PAUSE},
    {"reset", Control::RESET},
}};

// setKeyboardScheme takes first for Duo(true) and second for Duo(false). A menu direction and the
// note lane of the same direction share a key: 87 drives both UI_UP and NOTE_UP.
struct DuoRow {
    Control control;
    Codes first, second;
};
// The two fixed halves of the keyboard; they share no key.
const std::vector<DuoRow>& duoRows() {
    static const std::vector<DuoRow> rows = {
        {Control::UI_UP, {87}, {38}},      // W | UP
        {Control::UI_DOWN, {83}, {40}},    // S | DOWN
        {Control::UI_LEFT, {65}, {37}},    // A | LEFT
        {Control::UI_RIGHT, {68}, {39}},   // D | RIGHT
        {Control::NOTE_UP, {87}, {38}},    // W | UP
        {Control::NOTE_DOWN, {83}, {40}},  // S | DOWN
        {Control::NOTE_LEFT, {65}, {37}},  // A | LEFT
        {Control::NOTE_RIGHT, {68}, {39}}, // D | RIGHT
        {Control::ACCEPT, {71, 90}, {79}}, // G, Z | O
        {Control::BACK, {72, 88}, {80}},   // H, X | P
        {Control::PAUSE, {49}, {13}},      // ONE | ENTER
        {Control::RESET, {82}, {8}},       // R | BACKSPACE
    };
    return rows;
}

} // namespace

// The steps depend on each other: create the actions, add them to the set, index them by name from
// digitalActions, then bind. The scheme is applied without a reset because the new actions have no
// keys to remove.
Controls::Controls(const std::string& name, KeyboardScheme scheme) : FlxActionSet(name) {
    for (auto& f : fields)
        this->*f.field = std::make_shared<FlxActionDigital>(f.name);
    for (auto& f : fields)
        add(this->*f.field);
    for (auto& action : digitalActions)
        byName[action->name] = action;
    setKeyboardScheme(scheme, false);
}

// The action must not be null, since it is dereferenced untested. The constructor fills every
// field, and the by-name setters let only real actions in.
bool Controls::check(const Action& action) {
    return action->check();
}

const std::array<std::string_view, 28>& Controls::propertyNames() {
    return properties;
}

// The position of the name serves as the index into fields, so both tables must keep one order:
// UI_LEFT_R is entry 9 here and _ui_leftR is entry 9 there. An unknown name gives nullopt, which
// differs from a property that reads false.
std::optional<bool> Controls::readProperty(std::string_view name) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i] == name) return check(this->*fields[i].field);
    return std::nullopt;
}

bool Controls::checkByName(const std::string& name) const {
    auto it = byName.find(name);
    return it != byName.end() && check(it->second);
}

// Returns a fresh vector of shared pointers, so the actions stay alive during a caller's loop even
// if a field is replaced meanwhile. For UI_UP it holds _ui_up with 1, _ui_upP with 2 and _ui_upR
// with -1.
std::vector<std::pair<Action, int>> Controls::boundActions(Control control) const {
    std::vector<std::pair<Action, int>> out;
    for (auto& row : rowsOf(control))
        out.emplace_back(this->*row.field, row.trigger);
    return out;
}

Action Controls::getActionFromControl(Control control) const {
    return this->*rowsOf(control).front().field;
}

void Controls::forEachBound(Control control, const std::function<void(const Action&, int)>& func) const {
    // An empty function is refused before the first action instead of failing with
    // std::bad_function_call inside the loop.
    if (!func) throw std::invalid_argument("forEachBound: no function given");
    for (auto& [action, trigger] : boundActions(control))
        func(action, trigger);
}

// Each action of the control gets every key with its own trigger, so two keys on a direction make
// six addKey calls and on a command two. Nothing is removed: this extends a binding.
void Controls::bindKeys(Control control, const Codes& keys) {
    const Codes copy = keys; // the caller's list may be one of ours
    for (auto& [action, trigger] : boundActions(control))
        addKeys(action, copy, trigger);
}

// NONE_KEY is skipped, so the list {87, -1} makes one addKey call.
void Controls::addKeys(const Action& action, const Codes& keys, int state) {
    for (int key : keys)
        if (key != NONE_KEY) action->addKey(key, state);
}

// Matches on the key code whatever the trigger. A gamepad button with the same number stays,
// because the device is tested as well.
void Controls::removeKeys(const Action& action, const Codes& keys) {
    removeInputsIf(action,
                   [&](const FlxActionInput& in) { return isKeyboard(in) && contains(keys, in.inputID); });
}

void Controls::removeKeyboard() {
    for (auto& action : digitalActions)
        removeInputsIf(action, isKeyboard);
}

// Changes only the recorded scheme, not the bindings. A set at None takes over the incoming
// scheme; any other pair becomes Custom, be it Solo with Duo or Solo with Solo.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme == KeyboardScheme::None) return;
    keyboardScheme = keyboardScheme == KeyboardScheme::None ? scheme : KeyboardScheme::Custom;
}

void Controls::init() {
    FlxActionManager::addToInputs(std::make_shared<FlxActionManager>());
}

// Old keys must go before the new ones are bound, or both would be active; with reset false the
// new keys join those present. None and Custom bind nothing, so after a reset they leave the set
// without keys.
void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    switch (scheme.kind) {
    case KeyboardScheme::Kind::Solo:
        for (auto& [name, control] : soloBindings) {
            // A name missing from the setting leaves its control without keys.
            auto it = ClientPrefs::keyBinds.find(name);
            if (it != ClientPrefs::keyBinds.end()) bindKeys(control, it->second);
        }
        break;
    case KeyboardScheme::Kind::Duo:
        for (auto& row : duoRows())
            bindKeys(row.control, scheme.first ? row.first : row.second);
        break;
    case KeyboardScheme::Kind::None:
    case KeyboardScheme::Kind::Custom:
        break;
    }
}

// Works on all actions of the control, so that a key taken off the held action does not go on
// firing the press or release one.
void Controls::unbindKeys(Control control, const Codes& keys) {
    const Codes copy = keys;
    for (auto& [action, trigger] : boundActions(control))
        removeKeys(action, copy);
}

void Controls::update() {
    FlxActionSet::update();
}

// Built on the first call and shared afterwards. The map is walked in Control order, so UI_UP is
// bound before ACCEPT although ACCEPT is written first.
const Controls::ButtonMap& Controls::defaultGamepadLayout() {
    using B = FlxGamepadInputID;
    static const ButtonMap layout = {
        {Control::ACCEPT, {B::A}},
        {Control::BACK, {B::B}},
        {Control::UI_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}},
        {Control::UI_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN}},
        {Control::UI_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT}},
        {Control::UI_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT}},
        {Control::NOTE_UP, {B::DPAD_UP, B::LEFT_STICK_DIGITAL_UP}},
        {Control::NOTE_DOWN, {B::DPAD_DOWN, B::LEFT_STICK_DIGITAL_DOWN}},
        {Control::NOTE_LEFT, {B::DPAD_LEFT, B::LEFT_STICK_DIGITAL_LEFT}},
        {Control::NOTE_RIGHT, {B::DPAD_RIGHT, B::LEFT_STICK_DIGITAL_RIGHT}},
        {Control::PAUSE, {B::START}},
        {Control::RESET, {B::LEFT_STICK_CLICK}},
    };
    return layout;
}

void Controls::addDefaultGamepad(int id) {
    addGamepad(id, defaultGamepadLayout());
}

// The id is recorded even when the map is empty, and controls missing from the map get no buttons.
void Controls::addGamepad(int id, const ButtonMap& buttonMap) {
    gamepadsAdded.push_back(id);
    for (auto& [control, buttons] : buttonMap)
        bindButtons(control, id, buttons);
}

void Controls::bindButtons(Control control, int id, const Codes& buttons) {
    const Codes copy = buttons;
    for (auto& [action, trigger] : boundActions(control))
        addButtons(action, copy, trigger, id);
}

void Controls::unbindButtons(Control control, int gamepadID, const Codes& buttons) {
    const Codes copy = buttons;
    for (auto& [action, trigger] : boundActions(control))
        removeButtons(action, gamepadID, copy);
}

void Controls::addButtons(const Action& action, const Codes& buttons, int state, int id) {
    for (int button : buttons)
        action->addGamepad(button, state, id);
}

void Controls::removeButtons(const Action& action, int gamepadID, const Codes& buttons) {
    removeInputsIf(action, [&](const FlxActionInput& in) {
        return isGamepad(in, gamepadID) && contains(buttons, in.inputID);
    });
}

// Keyboard inputs on the same actions stay, since isGamepad tests the device kind. An id that was
// not recorded is no error.
void Controls::removeGamepad(int gamepadID) {
    for (auto& action : digitalActions)
        removeInputsIf(action, [&](const FlxActionInput& in) { return isGamepad(in, gamepadID); });
    auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), gamepadID);
    if (it != gamepadsAdded.end()) gamepadsAdded.erase(it);
}

// For the keys, the default reset does the work: the keyboard inputs are stripped, then None is
// recorded and binds nothing.
void Controls::removeDevice(Device device) {
    if (device.kind == Device::Kind::Keys)
        setKeyboardScheme(KeyboardScheme::None);
    else
        removeGamepad(device.id);
}

bool Controls::isDevice(const FlxActionInput& input, Device device) {
    if (device.kind == Device::Kind::Keys) return isKeyboard(input);
    return isGamepad(input, device.id);
}

// ALL_GAMEPADS is a wildcard in the request only. Asking for -1 matches an input of gamepad 2, but
// asking for 0 does not match an input that itself carries -1, so removing gamepad 0 leaves
// bindings made for every gamepad.
bool Controls::isGamepad(const FlxActionInput& input, int gamepadID) {
    return isGamepadDevice(input) && (gamepadID == ALL_GAMEPADS || gamepadID == input.deviceID);
}

// Reads one action only, because bindKeys and bindButtons put the same codes on all actions of a
// control; walking all three of a direction would list each code three times.
Codes& Controls::getInputsFor(Control control, Device device, Codes& list) const {
    auto action = getActionFromControl(control);
    for (auto& in : action->inputs) {
        // For a gamepad only the id counts: -1 finds only inputs that carry -1.
        bool match = device.kind == Device::Kind::Keys ? isKeyboard(*in) : in->deviceID == device.id;
        if (match) list.push_back(in->inputID);
    }
    return list;
}

Codes Controls::getInputsFor(Control control, Device device) const {
    Codes list;
    getInputsFor(control, device, list);
    return list;
}

void Controls::replaceBinding(Control control, Device device, std::optional<int> newCode,
                              std::optional<int> oldCode) {
    // Two equal codes, or two missing ones, mean there is nothing to change.
    if (newCode == oldCode) return;
    if (device.kind == Device::Kind::Keys) {
        if (oldCode) unbindKeys(control, {*oldCode});
        // A new code of -1 also clears a key, since addKeys skips it: new -1 with old 87 just
        // unbinds 87.
        if (newCode) bindKeys(control, {*newCode});
    } else {
        if (oldCode) unbindButtons(control, device.id, {*oldCode});
        if (newCode) bindButtons(control, device.id, {*newCode});
    }
}

// Adds to the bindings here and removes none. Actions are paired by name, and a name unknown to
// this set is passed over.
void Controls::copyFrom(const Controls& controls, std::optional<Device> device) {
    for (auto& [name, action] : controls.byName) {
        auto mine = byName.find(name);
        if (mine == byName.end()) continue;
        for (auto& in : action->inputs)
            if (!device || isDevice(*in, *device)) mine->second->add(in);
    }
    // The records follow the inputs. A full copy does not repeat a listed id: {0} here and {0, 1}
    // there become {0, 1}.
    if (!device) {
        for (int id : controls.gamepadsAdded)
            if (std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id) == gamepadsAdded.end())
                gamepadsAdded.push_back(id);
        mergeKeyboardScheme(controls.keyboardScheme);
    } else if (device->kind == Device::Kind::Keys) {
        mergeKeyboardScheme(controls.keyboardScheme);
    } else {
        gamepadsAdded.push_back(device->id);
    }
}

void Controls::copyTo(Controls& controls, std::optional<Device> device) const {
    controls.copyFrom(*this, device);
}

std::string Controls::getDialogueName(const Action& action) const {
    if (action->inputs.empty()) return "";
    auto& in = *action->inputs.front();
    if (isKeyboard(in)) return "[" + orNull(FlxKey::toString(in.inputID)) + "]";
    if (isGamepadDevice(in)) return "(" + orNull(FlxGamepadInputID::toString(in.inputID)) + ")";
    throw std::runtime_error("unhandled device: " + FlxInputDevice::toString(in.device));
}

std::string Controls::getDialogueNameFromToken(const std::string& token) const {
    std::string upper = token;
    // The cast is needed because std::toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto control = talvi::controlFromName(upper);
    // Only control names pass: "note_left" becomes NOTE_LEFT and reads _note_left, while an action
    // name such as "ui_left-press" throws.
    if (!control) throw std::invalid_argument("No such constructor " + upper);
    return getDialogueName(getActionFromControl(*control));
}
