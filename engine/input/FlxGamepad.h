#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxInputState.h"

#include <SDL_gamecontroller.h>
#include <array>
#include <string>
#include <vector>

// One connected game controller: buttons by FlxGamepadInputID, the sticks as digital directions past
// `digitalThreshold`, and the analog values.
class FlxGamepad {
    TALVI_REFLECT_STRUCT(FlxGamepad)

  public:
    FlxGamepad(int id, int instanceID, std::string name);

    const int id;         // the game's number for it: 0, 1, ... (lowest free slot when connected)
    const int instanceID; // SDL's joystick instance id (fakes use their own range)
    const std::string name;
    bool connected = true;
    double deadZone = 0.15;        // analog values inside it read 0
    double digitalThreshold = 0.5; // stick and trigger travel that counts as a press

    bool pressed(int inputID) const { return checkStatus(inputID, FlxInputState::PRESSED); }
    bool justPressed(int inputID) const { return checkStatus(inputID, FlxInputState::JUST_PRESSED); }
    bool justReleased(int inputID) const { return checkStatus(inputID, FlxInputState::JUST_RELEASED); }
    // FlxGamepadInputID::ANY matches any button.
    bool checkStatus(int inputID, int state) const;
    bool anyPressed(const std::vector<int>& ids) const;
    bool anyJustPressed(const std::vector<int>& ids) const;
    bool anyJustReleased(const std::vector<int>& ids) const;
    int firstJustPressedID() const;

    // -1..1 after the dead zone (y down), triggers 0..1.
    FlxPoint leftStick() const;
    FlxPoint rightStick() const;
    double leftTrigger() const;
    double rightTrigger() const;

    // Raw input from SDL events (or a fake).
    void setButton(int inputID, bool down);
    void setAxis(SDL_GameControllerAxis axis, double value); // -1..1 (triggers 0..1)

    void beginFrame();
    void clearJust();
    void reset();
    // True once after the gamepad received any press (for lastActive).
    bool takeActivity();

  private:
    double dz(double v) const;
    void updateDigital();
    std::array<talvi::InputFlags, FlxGamepadInputID::MAX_ID + 1> buttons_{};
    double axes_[SDL_CONTROLLER_AXIS_MAX] = {};
    bool activity_ = false;
};
