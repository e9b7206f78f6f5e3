#pragma once
#include "engine/dyn/TypeInfo.h"
#include "engine/input/FlxInputState.h"

#include <string>

// Input devices an action input can read.
struct FlxInputDevice {
    enum Value : int { NONE = 0, KEYBOARD = 1, MOUSE = 2, GAMEPAD = 3, ALL = 4 };
    static std::string toString(int device); // "KEYBOARD", "MOUSE", ...
};

// Device ids: a gamepad's id (0, 1, ...), or one of these.
struct FlxInputDeviceID {
    enum Value : int { ALL = -1, FIRST_ACTIVE = -2, NONE = -3 };
};

// One binding of an action: a key, button or mouse button in a trigger state.
// Held by shared_ptr; one object may sit in the actions of several sets at once.
class FlxActionInput : public talvi::Reflectable {
    TALVI_REFLECT(FlxActionInput)

  public:
    FlxActionInput(int device, int inputID, int trigger, int deviceID)
        : device(device), inputID(inputID), trigger(trigger), deviceID(deviceID) {}
    int device;
    int inputID;  // key code, gamepad input id or mouse button
    int trigger;  // FlxInputState code
    int deviceID; // gamepad id; keyboard and mouse inputs carry FIRST_ACTIVE
    // Whether the input is in its trigger state this frame.
    virtual bool check() const = 0;
};

class FlxActionInputDigital : public FlxActionInput {
  public:
    using FlxActionInput::FlxActionInput;
};

class FlxActionInputDigitalKeyboard : public FlxActionInputDigital {
  public:
    FlxActionInputDigitalKeyboard(int key, int trigger);
    bool check() const override;
};

// gamepadID: a gamepad's id, FlxInputDeviceID::ALL (any gamepad) or FIRST_ACTIVE.
class FlxActionInputDigitalGamepad : public FlxActionInputDigital {
  public:
    FlxActionInputDigitalGamepad(int inputID, int trigger, int gamepadID = FlxInputDeviceID::FIRST_ACTIVE);
    bool check() const override;
};

// buttonID: FlxMouse::LEFT, MIDDLE or RIGHT.
class FlxActionInputDigitalMouse : public FlxActionInputDigital {
  public:
    FlxActionInputDigitalMouse(int buttonID, int trigger);
    bool check() const override;
};
