/*
 * Turns twelve abstract controls into 28 digital actions and manages which keys and gamepad
 * buttons fire them. The constructor creates the actions, indexes them by name and applies a
 * keyboard scheme. Binding and unbinding by control go through rowsOf and boundActions, which give
 * the control's actions with their triggers, and then change the inputs held by each action. Reads
 * go the other way, from a name to an action and its check. The last part offers the same
 * operations by name: the arg helpers convert Dynamic arguments and throw ReflectError where one
 * does not fit.
 */
#include "Controls.h"

#include "ClientPrefs.h"
#include "InputMapByName.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxKey.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace talvi {

namespace {
// The position in this list is the enumerator's value, as both functions below cast between the
// two. A new control needs its name at the matching place.
constexpr std::array<std::string_view, 12> controlNames = {
    "UI_UP",      "UI_LEFT",   "UI_RIGHT", "UI_DOWN", "NOTE_UP", "NOTE_LEFT",
    "NOTE_RIGHT", "NOTE_DOWN", "RESET",    "ACCEPT",  "BACK",    "PAUSE",
};
} // namespace

std::string_view controlName(Control c) {
    // at() throws std::out_of_range for a value outside the enum instead of reading past the
    // array.
    return controlNames.at(static_cast<size_t>(c));
}

// The match is exact, including case, so "ui_up" finds nothing; getDialogueNameFromToken
// upper-cases its token first for this reason.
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

// A linear search is enough, as the lists hold a few codes.
bool contains(const Codes& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Key codes and button codes are both plain ints, so an input must be told apart by its device
// before its code is compared.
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

// Holds a pointer to member instead of an action, so the mapping is the same for every Controls
// object and is resolved against one in boundActions.
struct Row {
    Action Controls::*field;
    int trigger;
};

// The control-to-action mapping: which actions a control stands for, in binding order.
std::vector<Row> rowsOf(Control control) {
    using C = Controls;
    constexpr int P = C::PRESSED, JP = C::JUST_PRESSED, JR = C::JUST_RELEASED;
    // A direction has three rows: held, just pressed and just released. The held one has to stay
    // first, because getActionFromControl takes the front row.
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
    // The last four controls have a single action that fires on the press alone, so holding the
    // key does not repeat it.
    case Control::RESET:
        return {{&C::_reset, JP}};
    case Control::ACCEPT:
        return {{&C::_accept, JP}};
    case Control::BACK:
        return {{&C::_back, JP}};
    case Control::PAUSE:
        return {{&C::_pause, JP}};
    }
    // Reached only by a value outside the enum. Each enumerator needs at least one row above,
    // since getActionFromControl reads the front without a test.
    return {};
}

// Fields in declaration order with their action names.
struct Field {
    Action Controls::*field;
    const char* name;      // the action's name
    const char* fieldName; // the member's name, for by-name access
};
// Shares its order with the properties table below: readProperty finds an index there and uses it
// here. "UI_UP_P" is at index 4, and so is _ui_upP. The action names must differ from one another
// because byName is keyed by them.
const std::array<Field, 28> fields = {{
    {&Controls::_ui_up, "ui_up", "_ui_up"},
    {&Controls::_ui_left, "ui_left", "_ui_left"},
    {&Controls::_ui_right, "ui_right", "_ui_right"},
    {&Controls::_ui_down, "ui_down", "_ui_down"},
    {&Controls::_ui_upP, "ui_up-press", "_ui_upP"},
    {&Controls::_ui_leftP, "ui_left-press", "_ui_leftP"},
    {&Controls::_ui_rightP, "ui_right-press", "_ui_rightP"},
    {&Controls::_ui_downP, "ui_down-press", "_ui_downP"},
    {&Controls::_ui_upR, "ui_up-release", "_ui_upR"},
    {&Controls::_ui_leftR, "ui_left-release", "_ui_leftR"},
    {&Controls::_ui_rightR, "ui_right-release", "_ui_rightR"},
    {&Controls::_ui_downR, "ui_down-release", "_ui_downR"},
    {&Controls::_note_up, "note_up", "_note_up"},
    {&Controls::_note_left, "note_left", "_note_left"},
    {&Controls::_note_right, "note_right", "_note_right"},
    {&Controls::_note_down, "note_down", "_note_down"},
    {&Controls::_note_upP, "note_up-press", "_note_upP"},
    {&Controls::_note_leftP, "note_left-press", "_note_leftP"},
    {&Controls::_note_rightP, "note_right-press", "_note_rightP"},
    {&Controls::_note_downP, "note_down-press", "_note_downP"},
    {&Controls::_note_upR, "note_up-release", "_note_upR"},
    {&Controls::_note_leftR, "note_left-release", "_note_leftR"},
    {&Controls::_note_rightR, "note_right-release", "_note_rightR"},
    {&Controls::_note_downR, "note_down-release", "_note_downR"},
    {&Controls::_accept, "accept", "_accept"},
    {&Controls::_back, "back", "_back"},
    {&Controls::_pause, "pause", "_pause"},
    {&Controls::_reset, "reset", "_reset"},
}};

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

// One control with its keys for both players; setKeyboardScheme takes the list first when the
// scheme's flag of that name is true, otherwise second.
struct DuoRow {
    Control control;
    Codes first, second;
};
// The two fixed halves of the keyboard; they share no key.
const std::vector<DuoRow>& duoRows() {
    // Built on the first call and shared afterwards, so callers get a const reference.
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

Controls::Controls(const std::string& name, KeyboardScheme scheme) : FlxActionSet(name) {
    // All actions have to exist before the next loop hands them to the set.
    for (auto& f : fields)
        this->*f.field = std::make_shared<FlxActionDigital>(f.name);
    for (auto& f : fields)
        add(this->*f.field);
    // Runs after the adds because it reads the set's own list, from which the name index is built.
    for (auto& action : digitalActions)
        byName[action->name] = action;
    // Binding needs the finished actions, so it comes last. Nothing has to be reset, since the new
    // actions hold no inputs yet.
    setKeyboardScheme(scheme, false);
}

bool Controls::check(const Action& action) {
    return action->check();
}

const std::array<std::string_view, 28>& Controls::propertyNames() {
    return properties;
}

// An unknown name gives no value, which a caller can tell from false, the answer for a known
// action that is not firing.
std::optional<bool> Controls::readProperty(std::string_view name) const {
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i] == name) return check(this->*fields[i].field);
    return std::nullopt;
}

// Expects action names such as "ui_up-press", not property names such as "UI_UP_P". An unknown
// name reads as false.
bool Controls::checkByName(const std::string& name) const {
    auto it = byName.find(name);
    return it != byName.end() && check(it->second);
}

// Resolves the member pointers against this object. The pairs hold shared pointers of their own,
// so a callback may replace a field while the list is being walked.
std::vector<std::pair<Action, int>> Controls::boundActions(Control control) const {
    std::vector<std::pair<Action, int>> out;
    for (auto& row : rowsOf(control))
        out.emplace_back(this->*row.field, row.trigger);
    return out;
}

// Gives the held action for the eight directions and the just-pressed action for RESET, ACCEPT,
// BACK and PAUSE.
Action Controls::getActionFromControl(Control control) const {
    return this->*rowsOf(control).front().field;
}

void Controls::forEachBound(Control control, const std::function<void(const Action&, int)>& func) const {
    // Tested up front, so an empty function is reported before any action is visited.
    if (!func) throw std::invalid_argument("forEachBound: no function given");
    for (auto& [action, trigger] : boundActions(control))
        func(action, trigger);
}

void Controls::bindKeys(Control control, const Codes& keys) {
    const Codes copy = keys; // the caller's list may be one of ours
    // Every key goes to each of the control's actions with that action's trigger. Binding {87} to
    // UI_UP adds 87 three times: to _ui_up as PRESSED, to _ui_upP as JUST_PRESSED and to _ui_upR
    // as JUST_RELEASED.
    for (auto& [action, trigger] : boundActions(control))
        addKeys(action, copy, trigger);
}

// Entries equal to NONE_KEY are skipped, so a list with empty slots can be passed without cleaning
// it first.
void Controls::addKeys(const Action& action, const Codes& keys, int state) {
    for (int key : keys)
        if (key != NONE_KEY) action->addKey(key, state);
}

// The device test keeps a gamepad input whose button code happens to equal one of the keys.
void Controls::removeKeys(const Action& action, const Codes& keys) {
    removeInputsIf(action,
                   [&](const FlxActionInput& in) { return isKeyboard(in) && contains(keys, in.inputID); });
}

// Strips the keys from every digital action but leaves keyboardScheme as it was; setKeyboardScheme
// records the new scheme after calling this.
void Controls::removeKeyboard() {
    for (auto& action : digitalActions)
        removeInputsIf(action, isKeyboard);
}

// Merging None changes nothing, and the first real scheme is taken over as it is. Any further one
// gives Custom: None with Solo is Solo, but Solo with Duo, or even Solo with Solo, is Custom.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme == KeyboardScheme::None) return;
    keyboardScheme = keyboardScheme == KeyboardScheme::None ? scheme : KeyboardScheme::Custom;
}

// Each call creates a new manager and hands it over; no pointer to it is kept here.
void Controls::init() {
    FlxActionManager::addToInputs(std::make_shared<FlxActionManager>());
}

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
    // Has to run before the binding below, or it would strip the new keys as well. Without a reset
    // the scheme's keys join those already bound.
    if (reset) removeKeyboard();
    keyboardScheme = scheme;
    switch (scheme.kind) {
    // Reads the setting as it is now and keeps no link to it, so a later change to keyBinds takes
    // effect only through another call, as in reloadControls.
    case KeyboardScheme::Kind::Solo:
        for (auto& [name, control] : soloBindings) {
            // A name missing from the setting leaves its control without keys.
            auto it = ClientPrefs::keyBinds.find(name);
            if (it != ClientPrefs::keyBinds.end()) bindKeys(control, it->second);
        }
        break;
    // The flag picks the half of the keyboard: with first true, UI_UP is bound to 87 (W),
    // otherwise to 38 (UP).
    case KeyboardScheme::Kind::Duo:
        for (auto& row : duoRows())
            bindKeys(row.control, scheme.first ? row.first : row.second);
        break;
    // Neither kind has keys of its own. After a reset both leave the actions without keyboard
    // input; without one, the present keys stay.
    case KeyboardScheme::Kind::None:
    case KeyboardScheme::Kind::Custom:
        break;
    }
}

void Controls::unbindKeys(Control control, const Codes& keys) {
    // Copied for the same reason as in bindKeys: the caller's list may belong to this object and
    // change during the removal.
    const Codes copy = keys;
    // The trigger is ignored, so a key goes from the control's actions whatever state it was bound
    // for. Other controls keep it: unbinding 87 from UI_UP leaves NOTE_UP on that key.
    for (auto& [action, trigger] : boundActions(control))
        removeKeys(action, copy);
}

void Controls::update() {
    FlxActionSet::update();
}

// UI and note directions use the same pad and stick inputs. They do not collide, because each
// control has its own actions.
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

void Controls::addGamepad(int id, const ButtonMap& buttonMap) {
    // Records the id beside the bindings, so that copyFrom can pass it on to another set.
    gamepadsAdded.push_back(id);
    // A control the map does not mention gets no button on this gamepad.
    for (auto& [control, buttons] : buttonMap)
        bindButtons(control, id, buttons);
}

// Works as bindKeys does, with the gamepad's id passed along: each button is added to every action
// of the control with that action's trigger.
void Controls::bindButtons(Control control, int id, const Codes& buttons) {
    const Codes copy = buttons;
    for (auto& [action, trigger] : boundActions(control))
        addButtons(action, copy, trigger, id);
}

// Only inputs of the given gamepad go, so the same button on another gamepad stays bound.
// ALL_GAMEPADS as the id takes the button from all of them.
void Controls::unbindButtons(Control control, int gamepadID, const Codes& buttons) {
    const Codes copy = buttons;
    for (auto& [action, trigger] : boundActions(control))
        removeButtons(action, gamepadID, copy);
}

// Adds each entry as it stands; unlike addKeys, no code is skipped as an empty slot.
void Controls::addButtons(const Action& action, const Codes& buttons, int state, int id) {
    for (int button : buttons)
        action->addGamepad(button, state, id);
}

// Both tests are needed: the first picks the device and its id, the second the button code.
void Controls::removeButtons(const Action& action, int gamepadID, const Codes& buttons) {
    removeInputsIf(action, [&](const FlxActionInput& in) {
        return isGamepad(in, gamepadID) && contains(buttons, in.inputID);
    });
}

// Takes this gamepad's inputs from every digital action and leaves the keyboard's in place.
void Controls::removeGamepad(int gamepadID) {
    for (auto& action : digitalActions)
        removeInputsIf(action, [&](const FlxActionInput& in) { return isGamepad(in, gamepadID); });
    auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), gamepadID);
    // The id may not be in the list, and erasing end() would be undefined behaviour.
    if (it != gamepadsAdded.end()) gamepadsAdded.erase(it);
}

void Controls::removeDevice(Device device) {
    // Goes through the scheme instead of removeKeyboard alone, so that keyboardScheme does not go
    // on naming keys that are gone.
    if (device.kind == Device::Kind::Keys)
        setKeyboardScheme(KeyboardScheme::None);
    else
        removeGamepad(device.id);
}

// The id plays no part for Keys: any keyboard input matches.
bool Controls::isDevice(const FlxActionInput& input, Device device) {
    if (device.kind == Device::Kind::Keys) return isKeyboard(input);
    return isGamepad(input, device.id);
}

// The wildcard lies in the id asked for, not in the input. ALL_GAMEPADS matches every gamepad
// input, but asking for gamepad 1 does not find an input that carries ALL_GAMEPADS.
bool Controls::isGamepad(const FlxActionInput& input, int gamepadID) {
    return isGamepadDevice(input) && (gamepadID == ALL_GAMEPADS || gamepadID == input.deviceID);
}

// Appends to the caller's list without clearing it, so several devices can be collected in one.
// Only the control's first action is read; its other actions carry the same codes when bound
// through bindKeys or bindButtons, and would list them again.
Codes& Controls::getInputsFor(Control control, Device device, Codes& list) const {
    auto action = getActionFromControl(control);
    for (auto& in : action->inputs) {
        // For a gamepad only the id counts: -1 finds only inputs that carry -1.
        bool match = device.kind == Device::Kind::Keys ? isKeyboard(*in) : in->deviceID == device.id;
        if (match) list.push_back(in->inputID);
    }
    return list;
}

// Starts from an empty list, so the result holds this device's codes alone.
Codes Controls::getInputsFor(Control control, Device device) const {
    Codes list;
    getInputsFor(control, device, list);
    return list;
}

void Controls::replaceBinding(Control control, Device device, std::optional<int> newCode,
                              std::optional<int> oldCode) {
    // Also covers the case where neither code is given.
    if (newCode == oldCode) return;
    if (device.kind == Device::Kind::Keys) {
        // The old code goes before the new one comes. Either may be missing: without an old code
        // this only adds, without a new one it only removes. Replacing 87 by 38 on UI_UP changes
        // all three of its actions.
        if (oldCode) unbindKeys(control, {*oldCode});
        if (newCode) bindKeys(control, {*newCode});
    } else {
        if (oldCode) unbindButtons(control, device.id, {*oldCode});
        if (newCode) bindButtons(control, device.id, {*newCode});
    }
}

// Adds the other set's inputs to the actions of the same name here and removes nothing. The input
// objects themselves are passed on, not clones of them.
void Controls::copyFrom(const Controls& controls, std::optional<Device> device) {
    for (auto& [name, action] : controls.byName) {
        auto mine = byName.find(name);
        // An action name that only the other set knows is skipped.
        if (mine == byName.end()) continue;
        for (auto& in : action->inputs)
            if (!device || isDevice(*in, *device)) mine->second->add(in);
    }
    // No device means everything: the gamepad ids are joined without duplicates and the schemes
    // are merged.
    if (!device) {
        for (int id : controls.gamepadsAdded)
            if (std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id) == gamepadsAdded.end())
                gamepadsAdded.push_back(id);
        mergeKeyboardScheme(controls.keyboardScheme);
    } else if (device->kind == Device::Kind::Keys) {
        // For the keyboard alone the scheme is merged and the gamepad list stays as it is.
        mergeKeyboardScheme(controls.keyboardScheme);
    } else {
        gamepadsAdded.push_back(device->id);
    }
}

// The reverse direction, done by the target's copyFrom, so both follow the same merging rules.
void Controls::copyTo(Controls& controls, std::optional<Device> device) const {
    controls.copyFrom(*this, device);
}

// Only the first input is named, so the order of binding decides what a prompt shows. Keys stand
// in square brackets and buttons in round ones; a code without a name gives "[null]" or "(null)".
// An action without inputs gives an empty text.
std::string Controls::getDialogueName(const Action& action) const {
    if (action->inputs.empty()) return "";
    auto& in = *action->inputs.front();
    if (isKeyboard(in)) return "[" + orNull(FlxKey::toString(in.inputID)) + "]";
    if (isGamepadDevice(in)) return "(" + orNull(FlxGamepadInputID::toString(in.inputID)) + ")";
    // An input from any other device has no written form here, so it is an error and not an empty
    // text.
    throw std::runtime_error("unhandled device: " + FlxInputDevice::toString(in.device));
}

std::string Controls::getDialogueNameFromToken(const std::string& token) const {
    std::string upper = token;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold. The token "accept" becomes "ACCEPT".
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto control = talvi::controlFromName(upper);
    // The error carries the upper-cased token, not the text as it was passed in.
    if (!control) throw std::invalid_argument("No such constructor " + upper);
    return getDialogueName(getActionFromControl(*control));
}

// ---- By-name access ------------------------------------------------------------------------------

using talvi::Dynamic;
using talvi::ReflectError;
using Args = std::span<const Dynamic>;

namespace {

// Also serves the way back: DynConvert's from compares a text with these names, so each must stay
// unique.
const char* schemeName(KeyboardScheme::Kind k) {
    switch (k) {
    case KeyboardScheme::Kind::Solo:
        return "Solo";
    case KeyboardScheme::Kind::Duo:
        return "Duo";
    case KeyboardScheme::Kind::None:
        return "None";
    case KeyboardScheme::Kind::Custom:
        return "Custom";
    }
    return "None";
}

// A missing argument reads as null, so the helpers below need no length test and treat a short
// call like one with explicit nulls.
const Dynamic& arg(Args args, size_t i) {
    return i < args.size() ? args[i] : Dynamic::nullValue();
}

// Takes a control by name or by index. An unknown name, an index out of range and a value of
// another kind all end at the same throw.
Control argControl(Args args, size_t i) {
    const Dynamic& v = arg(args, i);
    if (v.isString()) {
        if (auto c = talvi::controlFromName(v.asString())) return *c;
    } else if (v.isNumber()) {
        int n = v.asInt();
        // The range is tested before the cast, so no value outside the enum can reach rowsOf.
        if (n >= 0 && n < static_cast<int>(talvi::allControls.size())) return static_cast<Control>(n);
    }
    throw ReflectError("not a Control: " + v.toString());
}

// A failed conversion throws, so a wrong argument is not mistaken for an empty list.
Codes argCodes(Args args, size_t i) {
    Codes out;
    if (!talvi::DynConvert<Codes>::from(arg(args, i), out))
        throw ReflectError("not a list of codes: " + arg(args, i).toString());
    return out;
}

// Null or missing gives no value, which replaceBinding takes as "nothing to add" or "nothing to
// remove".
std::optional<int> argOptionalCode(Args args, size_t i) {
    const Dynamic& v = arg(args, i);
    if (v.isNullish()) return std::nullopt;
    return v.asInt();
}

// The device is required here; argOptionalDevice is the variant for calls that may leave it out.
Device argDevice(Args args, size_t i) {
    Device d;
    if (!talvi::DynConvert<Device>::from(arg(args, i), d))
        throw ReflectError("not a Device: " + arg(args, i).toString());
    return d;
}

// Only a null or missing argument means "no device". A value of the wrong kind still throws, so a
// mistyped device does not turn into a copy of everything.
std::optional<Device> argOptionalDevice(Args args, size_t i) {
    if (arg(args, i).isNullish()) return std::nullopt;
    return argDevice(args, i);
}

// The default stands in for null or missing only; a value that is present but unfit throws.
KeyboardScheme argScheme(Args args, size_t i, KeyboardScheme def) {
    if (arg(args, i).isNullish()) return def;
    KeyboardScheme s;
    if (!talvi::DynConvert<KeyboardScheme>::from(arg(args, i), s))
        throw ReflectError("not a KeyboardScheme: " + arg(args, i).toString());
    return s;
}

// Throws on a value that holds no action, so the methods it feeds can use the pointer without a
// test.
Action argAction(Args args, size_t i) {
    auto a = talvi::inputmap::objectOf<FlxActionDigital>(arg(args, i));
    if (!a) throw ReflectError("not an action: " + arg(args, i).toString());
    return a;
}

// The callers dereference the result at once, hence the throw in place of a null pointer.
std::shared_ptr<FlxActionInput> argInput(Args args, size_t i) {
    auto a = talvi::inputmap::objectOf<FlxActionInput>(arg(args, i));
    if (!a) throw ReflectError("not an action input: " + arg(args, i).toString());
    return a;
}

// copyFrom and copyTo take a reference, so a null result has to be stopped here.
std::shared_ptr<Controls> argControls(Args args, size_t i) {
    auto c = arg(args, i).asObject<Controls>();
    if (!c) throw ReflectError("not a Controls: " + arg(args, i).toString());
    return c;
}

// A button map by name: a record from control name (or index) to a list of button codes.
Controls::ButtonMap argButtonMap(Args args, size_t i) {
    Controls::ButtonMap map;
    const Dynamic& v = arg(args, i);
    for (auto& [key, buttons] : v.members()) {
        Dynamic k = key;
        // Record keys are texts, so an index arrives as "3". A leading digit turns it into the
        // number 3, which argControl reads as UI_DOWN; other keys stay names.
        if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) k = std::stoi(key);
        // Packed like an argument list so that argControl and argCodes do the conversion and raise
        // their usual errors. If two keys mean the same control, such as "0" and "UI_UP", the
        // later one wins.
        const Dynamic pair[] = {k, buttons};
        map[argControl(pair, 0)] = argCodes(pair, 1);
    }
    return map;
}

// The registry's view of the Control enum: one static per constructor.
struct ControlEnum {
    static void registerType(talvi::TypeBuilder<ControlEnum>& type) {
        type.name("Control");
        // Each static yields the plain index, a form that argControl accepts.
        for (auto c : talvi::allControls)
            type.staticProperty(std::string(talvi::controlName(c)), [c] { return static_cast<int>(c); });
    }
};

// Three kinds are plain values and read as properties. Duo needs to know which half of the
// keyboard is meant, so it is a method.
struct KeyboardSchemeEnum {
    static void registerType(talvi::TypeBuilder<KeyboardSchemeEnum>& type) {
        type.name("KeyboardScheme")
            .staticProperty("Solo",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Solo); })
            .staticProperty("None",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::None); })
            .staticProperty("Custom",
                            [] { return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Custom); })
            .staticMethod("Duo", [](Args args) -> Dynamic {
                // Exactly one argument is accepted; a surplus one is an error as well.
                if (args.size() != 1) throw ReflectError("KeyboardScheme.Duo takes one argument");
                return talvi::DynConvert<KeyboardScheme>::to(KeyboardScheme::Duo(args[0].asBool()));
            });
    }
};

// Follows the same pattern: Keys is a plain value, while Gamepad is a method because it carries an
// id.
struct DeviceEnum {
    static void registerType(talvi::TypeBuilder<DeviceEnum>& type) {
        type.name("Device")
            .staticProperty("Keys", [] { return talvi::DynConvert<Device>::to(Device::Keys); })
            .staticMethod("Gamepad", [](Args args) -> Dynamic {
                if (args.size() != 1) throw ReflectError("Device.Gamepad takes one argument");
                return talvi::DynConvert<Device>::to(Device::Gamepad(args[0].asInt()));
            });
    }
};

} // namespace

// Makes the three enums known by name along with Controls itself, so that a caller who looks the
// class up can also build the arguments its methods take.
void registerControlsClasses() {
    talvi::registerClass<ControlEnum>("Control");
    talvi::registerClass<KeyboardSchemeEnum>("KeyboardScheme");
    talvi::registerClass<DeviceEnum>("Device");
    talvi::registerClass<Controls>("Controls");
}

// Writes a record that from can read again, such as name "Duo", index 1, first true. The other
// kinds have no first member.
Dynamic talvi::DynConvert<KeyboardScheme>::to(const KeyboardScheme& v) {
    Dynamic d = Dynamic::object({{"name", schemeName(v.kind)}, {"index", v.index()}});
    if (v.kind == KeyboardScheme::Kind::Duo) d["first"] = v.first;
    return d;
}

// Accepts a record, a bare index or a name. In a record only the index decides and the name is not
// read. On failure out keeps its former value.
bool talvi::DynConvert<KeyboardScheme>::from(const Dynamic& v, KeyboardScheme& out) {
    int index = -1;
    bool first = false;
    if (v.isObject()) {
        // A record without an index stays at -1 and is refused below.
        index = v.get("index", -1).asInt(-1);
        first = v.get("first").asBool();
    } else if (v.isNumber()) {
        index = v.asInt();
    } else if (v.isString()) {
        // Tries the four kinds by name. Given as a text, "Duo" has no flag and so means first
        // false.
        for (int i = 0; i < 4; ++i)
            if (v.asString() == schemeName(static_cast<KeyboardScheme::Kind>(i))) index = i;
    }
    if (index < 0 || index > 3) return false;
    // Index 1 is Duo, the one kind with a flag; for the others a stray first is dropped.
    out = KeyboardScheme{static_cast<KeyboardScheme::Kind>(index), index == 1 && first};
    return true;
}

// Only a gamepad's record has an id. Both forms carry the index, which from relies on.
Dynamic talvi::DynConvert<Device>::to(const Device& v) {
    if (v.kind == Device::Kind::Keys) return Dynamic::object({{"name", "Keys"}, {"index", 0}});
    return Dynamic::object({{"name", "Gamepad"}, {"index", 1}, {"id", v.id}});
}

// Reads the same three forms as the scheme's conversion. Only a record can carry an id, so a bare
// 1 or the text "Gamepad" means gamepad 0. On failure out is left as it was.
bool talvi::DynConvert<Device>::from(const Dynamic& v, Device& out) {
    int index = -1, id = 0;
    if (v.isObject()) {
        index = v.get("index", -1).asInt(-1);
        id = v.get("id").asInt();
    } else if (v.isNumber()) {
        index = v.asInt();
    } else if (v.isString()) {
        index = v.asString() == "Keys" ? 0 : v.asString() == "Gamepad" ? 1 : -1;
    }
    if (index == 0)
        out = Device::Keys;
    else if (index == 1)
        out = Device::Gamepad(id);
    else
        return false;
    return true;
}

void Controls::registerType(talvi::TypeBuilder<Controls>& type) {
    type.name("Controls");
    for (auto& f : fields) {
        // The member pointer is copied into the lambdas, which outlive this loop.
        auto member = f.field;
        type.property(
            f.fieldName, [member](Controls& c) { return Dynamic(c.*member); },
            [member, name = std::string(f.fieldName)](Controls& c, const Dynamic& v) {
                auto action = talvi::inputmap::objectOf<FlxActionDigital>(v);
                if (!action) throw ReflectError("cannot store " + v.toString() + " in field " + name);
                // Swaps this one pointer; byName and digitalActions go on holding the action they
                // had.
                c.*member = std::move(action);
            });
    }
    type.property(
            "byName",
            [](Controls& c) {
                // A new record for each read, so adding a member to it does not change the map.
                // The actions in it are the live ones.
                Dynamic d = Dynamic::object();
                for (auto& [name, action] : c.byName)
                    d[name] = Dynamic(action);
                return d;
            },
            [](Controls& c, const Dynamic& v) {
                if (!v.isObject()) throw ReflectError("byName takes a record of actions");
                // Collected aside first and moved in at the end. Members that are no actions are
                // left out, and names the record lacks disappear from the map.
                std::map<std::string, Action> next;
                for (auto& [name, action] : v.members())
                    if (auto a = talvi::inputmap::objectOf<FlxActionDigital>(action)) next[name] = a;
                c.byName = std::move(next);
            })
        .field("gamepadsAdded", &Controls::gamepadsAdded)
        .field("keyboardScheme", &Controls::keyboardScheme);

    // These names have to match the properties table, which propertyNames hands out and
    // readProperty searches.
    type.property("UI_UP", &Controls::UI_UP)
        .property("UI_LEFT", &Controls::UI_LEFT)
        .property("UI_RIGHT", &Controls::UI_RIGHT)
        .property("UI_DOWN", &Controls::UI_DOWN)
        .property("UI_UP_P", &Controls::UI_UP_P)
        .property("UI_LEFT_P", &Controls::UI_LEFT_P)
        .property("UI_RIGHT_P", &Controls::UI_RIGHT_P)
        .property("UI_DOWN_P", &Controls::UI_DOWN_P)
        .property("UI_UP_R", &Controls::UI_UP_R)
        .property("UI_LEFT_R", &Controls::UI_LEFT_R)
        .property("UI_RIGHT_R", &Controls::UI_RIGHT_R)
        .property("UI_DOWN_R", &Controls::UI_DOWN_R)
        .property("NOTE_UP", &Controls::NOTE_UP)
        .property("NOTE_LEFT", &Controls::NOTE_LEFT)
        .property("NOTE_RIGHT", &Controls::NOTE_RIGHT)
        .property("NOTE_DOWN", &Controls::NOTE_DOWN)
        .property("NOTE_UP_P", &Controls::NOTE_UP_P)
        .property("NOTE_LEFT_P", &Controls::NOTE_LEFT_P)
        .property("NOTE_RIGHT_P", &Controls::NOTE_RIGHT_P)
        .property("NOTE_DOWN_P", &Controls::NOTE_DOWN_P)
        .property("NOTE_UP_R", &Controls::NOTE_UP_R)
        .property("NOTE_LEFT_R", &Controls::NOTE_LEFT_R)
        .property("NOTE_RIGHT_R", &Controls::NOTE_RIGHT_R)
        .property("NOTE_DOWN_R", &Controls::NOTE_DOWN_R)
        .property("ACCEPT", &Controls::ACCEPT)
        .property("BACK", &Controls::BACK)
        .property("PAUSE", &Controls::PAUSE)
        .property("RESET", &Controls::RESET);

    using C = Controls;
    // Methods whose parameters need one of the arg helpers are wrapped in lambdas; those with
    // plain parameters are passed directly. A wrapped method without a result returns an empty
    // Dynamic.
    type.method("checkByName", [](C& c, Args a) -> Dynamic { return c.checkByName(arg(a, 0).asString()); })
        .method("getActionFromControl",
                [](C& c, Args a) -> Dynamic { return Dynamic(c.getActionFromControl(argControl(a, 0))); })
        .method("forEachBound",
                [](C& c, Args a) -> Dynamic {
                    const Dynamic& f = arg(a, 1);
                    // Tested here because the lambda passed below is itself a non-empty function,
                    // so the test inside forEachBound could not notice a missing callback.
                    if (!f.isFunction()) throw ReflectError("forEachBound needs a function");
                    c.forEachBound(argControl(a, 0), [&](const Action& action, int trigger) {
                        f.call({Dynamic(action), trigger});
                    });
                    return {};
                })
        .method("bindKeys",
                [](C& c, Args a) -> Dynamic {
                    c.bindKeys(argControl(a, 0), argCodes(a, 1));
                    return {};
                })
        .method("unbindKeys",
                [](C& c, Args a) -> Dynamic {
                    c.unbindKeys(argControl(a, 0), argCodes(a, 1));
                    return {};
                })
        .method("removeKeyboard", &C::removeKeyboard)
        .method("mergeKeyboardScheme",
                [](C& c, Args a) -> Dynamic {
                    c.mergeKeyboardScheme(argScheme(a, 0, KeyboardScheme::None));
                    return {};
                })
        .method("setKeyboardScheme",
                [](C& c, Args a) -> Dynamic {
                    // A missing or null reset counts as true.
                    c.setKeyboardScheme(argScheme(a, 0, KeyboardScheme::None),
                                        arg(a, 1).isNullish() || arg(a, 1).asBool());
                    return {};
                })
        .method("update", &C::update)
        .method("addDefaultGamepad", &C::addDefaultGamepad)
        .method("addGamepad",
                [](C& c, Args a) -> Dynamic {
                    c.addGamepad(arg(a, 0).asInt(), argButtonMap(a, 1));
                    return {};
                })
        .method("addGamepadLiteral",
                [](C& c, Args a) -> Dynamic {
                    c.addGamepadLiteral(arg(a, 0).asInt(), argButtonMap(a, 1));
                    return {};
                })
        .method("bindButtons",
                [](C& c, Args a) -> Dynamic {
                    c.bindButtons(argControl(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                    return {};
                })
        .method("unbindButtons",
                [](C& c, Args a) -> Dynamic {
                    c.unbindButtons(argControl(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                    return {};
                })
        .method("removeGamepad",
                [](C& c, Args a) -> Dynamic {
                    // Without an id every gamepad's inputs are removed.
                    c.removeGamepad(arg(a, 0).isNullish() ? ALL_GAMEPADS : arg(a, 0).asInt());
                    return {};
                })
        .method("removeDevice",
                [](C& c, Args a) -> Dynamic {
                    c.removeDevice(argDevice(a, 0));
                    return {};
                })
        .method("getInputsFor",
                [](C& c, Args a) -> Dynamic {
                    Codes codes = c.getInputsFor(argControl(a, 0), argDevice(a, 1));
                    // A third argument that is an array is continued, like the list parameter of
                    // the C++ overload; otherwise a new list is started.
                    Dynamic list = arg(a, 2).isArray() ? arg(a, 2) : Dynamic::array();
                    for (int code : codes)
                        list.push(code);
                    return list;
                })
        .method("replaceBinding",
                [](C& c, Args a) -> Dynamic {
                    // The new code comes before the old one, as in the C++ method.
                    c.replaceBinding(argControl(a, 0), argDevice(a, 1), argOptionalCode(a, 2),
                                     argOptionalCode(a, 3));
                    return {};
                })
        .method("copyFrom",
                [](C& c, Args a) -> Dynamic {
                    // Without a second argument all devices are copied.
                    c.copyFrom(*argControls(a, 0), argOptionalDevice(a, 1));
                    return {};
                })
        .method("copyTo",
                [](C& c, Args a) -> Dynamic {
                    c.copyTo(*argControls(a, 0), argOptionalDevice(a, 1));
                    return {};
                })
        .method("getDialogueName", [](C& c, Args a) -> Dynamic { return c.getDialogueName(argAction(a, 0)); })
        .method("getDialogueNameFromToken",
                [](C& c, Args a) -> Dynamic { return c.getDialogueNameFromToken(arg(a, 0).asString()); });

    type.staticMethod("new",
                      [](Args a) -> Dynamic {
                          // A missing scheme counts as None, so the new set starts without any
                          // keys.
                          return talvi::inputmap::keepCreated(std::make_shared<Controls>(
                              arg(a, 0).asString(), argScheme(a, 1, KeyboardScheme::None)));
                      })
        .staticMethod("init", &Controls::init)
        .staticMethod("addKeys",
                      [](Args a) -> Dynamic {
                          // The static helpers act on the single action given, with the trigger
                          // spelled out, whereas bindKeys works out both from a control.
                          addKeys(argAction(a, 0), argCodes(a, 1), arg(a, 2).asInt());
                          return {};
                      })
        .staticMethod("removeKeys",
                      [](Args a) -> Dynamic {
                          removeKeys(argAction(a, 0), argCodes(a, 1));
                          return {};
                      })
        .staticMethod("addButtons",
                      [](Args a) -> Dynamic {
                          // Mind the order of arguments: here the buttons come second and the
                          // gamepad's id last, while removeButtons takes the id second and the
                          // buttons last.
                          addButtons(argAction(a, 0), argCodes(a, 1), arg(a, 2).asInt(), arg(a, 3).asInt());
                          return {};
                      })
        .staticMethod("removeButtons",
                      [](Args a) -> Dynamic {
                          removeButtons(argAction(a, 0), arg(a, 1).asInt(), argCodes(a, 2));
                          return {};
                      })
        .staticMethod("isDevice",
                      [](Args a) -> Dynamic { return isDevice(*argInput(a, 0), argDevice(a, 1)); })
        .staticMethod("isGamepad",
                      [](Args a) -> Dynamic { return isGamepad(*argInput(a, 0), arg(a, 1).asInt()); });
}
