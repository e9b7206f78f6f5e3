#pragma once
#include "engine/dyn/TypeInfo.h"
#include "engine/input/FlxActionSet.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The twelve things a player can do. Code switches on these by index, so the order is fixed:
// directions run up, left, right, down, and RESET comes before ACCEPT.
enum class Control : int {
    UI_UP = 0,
    UI_LEFT = 1,
    UI_RIGHT = 2,
    UI_DOWN = 3,
    NOTE_UP = 4,
    NOTE_LEFT = 5,
    NOTE_RIGHT = 6,
    NOTE_DOWN = 7,
    RESET = 8,
    ACCEPT = 9,
    BACK = 10,
    PAUSE = 11,
};

namespace talvi {

inline constexpr std::array<Control, 12> allControls = {
    Control::UI_UP,   Control::UI_LEFT,   Control::UI_RIGHT,   Control::UI_DOWN,
    Control::NOTE_UP, Control::NOTE_LEFT, Control::NOTE_RIGHT, Control::NOTE_DOWN,
    Control::RESET,   Control::ACCEPT,    Control::BACK,       Control::PAUSE,
};

// The constructor name of a control ("UI_UP", ...).
std::string_view controlName(Control c);
// The control whose constructor name is exactly `name` (upper case); none for any other text.
std::optional<Control> controlFromName(std::string_view name);

} // namespace talvi

// How the keyboard drives one action set. Solo, None and Custom are shared values; a Duo value
// carries which half of the keyboard it binds.
struct KeyboardScheme {
    enum class Kind : int { Solo = 0, Duo = 1, None = 2, Custom = 3 };
    Kind kind = Kind::None;
    bool first = false; // the Duo argument; false for the others

    static const KeyboardScheme Solo, None, Custom;
    static constexpr KeyboardScheme Duo(bool first) { return KeyboardScheme{Kind::Duo, first}; }

    constexpr int index() const { return static_cast<int>(kind); }
    bool operator==(const KeyboardScheme&) const = default;
};

inline constexpr KeyboardScheme KeyboardScheme::Solo{KeyboardScheme::Kind::Solo, false};
inline constexpr KeyboardScheme KeyboardScheme::None{KeyboardScheme::Kind::None, false};
inline constexpr KeyboardScheme KeyboardScheme::Custom{KeyboardScheme::Kind::Custom, false};

// The keyboard, or one gamepad by id (-1: every gamepad).
struct Device {
    enum class Kind : int { Keys = 0, Gamepad = 1 };
    Kind kind = Kind::Keys;
    int id = 0; // the Gamepad argument

    static const Device Keys;
    static constexpr Device Gamepad(int id) { return Device{Kind::Gamepad, id}; }

    constexpr int index() const { return static_cast<int>(kind); }
    bool operator==(const Device&) const = default;
};

inline constexpr Device Device::Keys{Device::Kind::Keys, 0};

// By-name values of schemes and devices: records {"name", "index", and "first" or "id"}. Reading one
// back also takes a bare index or constructor name.
// A control by value is its index; reading one back also takes its constructor name ("UI_UP").
template <> struct talvi::DynConvert<Control> {
    static Dynamic to(Control c) { return Dynamic(static_cast<int>(c)); }
    static bool from(const Dynamic& v, Control& out);
};
template <> struct talvi::DynConvert<KeyboardScheme> {
    static Dynamic to(const KeyboardScheme& v);
    static bool from(const Dynamic& v, KeyboardScheme& out);
};
template <> struct talvi::DynConvert<Device> {
    static Dynamic to(const Device& v);
    static bool from(const Dynamic& v, Device& out);
};

// The named input actions of one player: 28 digital actions (four menu directions and four note
// lanes, each held / just pressed / just released, and the commands accept, back, pause, reset).
// Screens read the Boolean properties; keys and buttons are bound by Control.
class Controls : public FlxActionSet {
  public:
    using Action = std::shared_ptr<FlxActionDigital>;
    using Input = std::shared_ptr<FlxActionInput>;
    using Codes = std::vector<int>;
    using ButtonMap = std::map<Control, Codes>;

    // Trigger codes of the bindings.
    static constexpr int PRESSED = 1, JUST_PRESSED = 2, JUST_RELEASED = -1;
    // Gamepad id meaning every gamepad; keyboard inputs carry the first-active id.
    static constexpr int ALL_GAMEPADS = -1, KEYBOARD_DEVICE_ID = -2;
    static constexpr int NONE_KEY = -1;

    Action _ui_up, _ui_left, _ui_right, _ui_down;
    Action _ui_upP, _ui_leftP, _ui_rightP, _ui_downP;
    Action _ui_upR, _ui_leftR, _ui_rightR, _ui_downR;
    Action _note_up, _note_left, _note_right, _note_down;
    Action _note_upP, _note_leftP, _note_rightP, _note_downP;
    Action _note_upR, _note_leftR, _note_rightR, _note_downR;
    Action _accept, _back, _pause, _reset;
    std::map<std::string, Action> byName;
    std::vector<int> gamepadsAdded;
    KeyboardScheme keyboardScheme = KeyboardScheme::None;

    explicit Controls(const std::string& name, KeyboardScheme scheme = KeyboardScheme::None);
    TALVI_REFLECT(Controls, FlxActionSet)

    bool UI_UP() const { return check(_ui_up); }
    bool UI_LEFT() const { return check(_ui_left); }
    bool UI_RIGHT() const { return check(_ui_right); }
    bool UI_DOWN() const { return check(_ui_down); }
    bool UI_UP_P() const { return check(_ui_upP); }
    bool UI_LEFT_P() const { return check(_ui_leftP); }
    bool UI_RIGHT_P() const { return check(_ui_rightP); }
    bool UI_DOWN_P() const { return check(_ui_downP); }
    bool UI_UP_R() const { return check(_ui_upR); }
    bool UI_LEFT_R() const { return check(_ui_leftR); }
    bool UI_RIGHT_R() const { return check(_ui_rightR); }
    bool UI_DOWN_R() const { return check(_ui_downR); }
    bool NOTE_UP() const { return check(_note_up); }
    bool NOTE_LEFT() const { return check(_note_left); }
    bool NOTE_RIGHT() const { return check(_note_right); }
    bool NOTE_DOWN() const { return check(_note_down); }
    bool NOTE_UP_P() const { return check(_note_upP); }
    bool NOTE_LEFT_P() const { return check(_note_leftP); }
    bool NOTE_RIGHT_P() const { return check(_note_rightP); }
    bool NOTE_DOWN_P() const { return check(_note_downP); }
    bool NOTE_UP_R() const { return check(_note_upR); }
    bool NOTE_LEFT_R() const { return check(_note_leftR); }
    bool NOTE_RIGHT_R() const { return check(_note_rightR); }
    bool NOTE_DOWN_R() const { return check(_note_downR); }
    bool ACCEPT() const { return check(_accept); }
    bool BACK() const { return check(_back); }
    bool PAUSE() const { return check(_pause); }
    bool RESET() const { return check(_reset); }

    // The names of the 28 properties, in declaration order.
    static const std::array<std::string_view, 28>& propertyNames();
    // A property by its name (UI_UP_P, NOTE_LEFT_R, ...); none for any other name.
    std::optional<bool> readProperty(std::string_view name) const;

    // check of the action stored under an action name ("ui_left-press"); false for an unknown name.
    bool checkByName(const std::string& name) const;
    // The held action of a direction or lane, the one action of a command.
    Action getActionFromControl(Control control) const;
    // Calls func(action, trigger code) for each action of the control, in binding order.
    void forEachBound(Control control, const std::function<void(const Action&, int)>& func) const;

    void bindKeys(Control control, const Codes& keys);
    static void addKeys(const Action& action, const Codes& keys, int state);
    static void removeKeys(const Action& action, const Codes& keys);
    void removeKeyboard();
    void mergeKeyboardScheme(KeyboardScheme scheme);
    // Registers a fresh action manager with the engine; the sets here need none.
    static void init();

    void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
    void unbindKeys(Control control, const Codes& keys);
    void update() override;

    void addDefaultGamepad(int id);
    void addGamepad(int id, const ButtonMap& buttonMap);
    void addGamepadLiteral(int id, const ButtonMap& buttonMap) { addGamepad(id, buttonMap); }
    void bindButtons(Control control, int id, const Codes& buttons);
    void unbindButtons(Control control, int gamepadID, const Codes& buttons);
    void removeGamepad(int gamepadID = ALL_GAMEPADS);
    void removeDevice(Device device);
    static void addButtons(const Action& action, const Codes& buttons, int state, int id);
    static void removeButtons(const Action& action, int gamepadID, const Codes& buttons);
    static bool isDevice(const FlxActionInput& input, Device device);
    static bool isGamepad(const FlxActionInput& input, int gamepadID);

    // Appends the codes bound to the control's action for the device and returns the list.
    Codes& getInputsFor(Control control, Device device, Codes& list) const;
    Codes getInputsFor(Control control, Device device) const;
    // Swaps one key or button of a control; a missing old code only adds, a missing new one only removes.
    void replaceBinding(Control control, Device device, std::optional<int> newCode,
                        std::optional<int> oldCode);
    // Shares the other set's input objects (of one device, or all) with this set.
    void copyFrom(const Controls& controls, std::optional<Device> device = std::nullopt);
    void copyTo(Controls& controls, std::optional<Device> device = std::nullopt) const;

    // "[ENTER]" for a key, "(DPAD_UP)" for a button: the action's first input. Empty when it has none.
    std::string getDialogueName(const Action& action) const;
    // getDialogueName of the control named by the token in any case ("accept", "note_left").
    std::string getDialogueNameFromToken(const std::string& token) const;

    // The default gamepad layout.
    static const ButtonMap& defaultGamepadLayout();

  private:
    static bool check(const Action& action);
    // The actions of a control with the trigger their bindings use, in binding order.
    std::vector<std::pair<Action, int>> boundActions(Control control) const;
};

// The class paths of the input map: "Control", "KeyboardScheme", "Device" and "Controls".
void registerControlsClasses();
