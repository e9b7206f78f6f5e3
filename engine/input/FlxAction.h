#pragma once
#include "engine/input/FlxActionInput.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A named action fed by a list of inputs.
class FlxAction : public talvi::Reflectable {
    TALVI_REFLECT(FlxAction)

  public:
    explicit FlxAction(std::string name) : name(std::move(name)) {}
    const std::string name;
    std::vector<std::shared_ptr<FlxActionInput>> inputs;

    // Adds the input unless that same object is already there. Returns whether it was added.
    bool add(const std::shared_ptr<FlxActionInput>& input);
    // Takes the input out of the list; it is not destroyed (another set may share it).
    void remove(const std::shared_ptr<FlxActionInput>& input);
    void removeAll() { inputs.clear(); }
    virtual void update() {}
    virtual void destroy() { inputs.clear(); }
};

// True in a frame when any of its inputs is in its trigger state. Computed at most once per frame (and
// again only if input arrives later in that frame), so repeated reads are cheap and agree.
class FlxActionDigital : public FlxAction {
    TALVI_REFLECT(FlxActionDigital, FlxAction)

  public:
    using Callback = std::function<void(FlxActionDigital&)>;
    explicit FlxActionDigital(std::string name = "", Callback callback = nullptr)
        : FlxAction(std::move(name)), callback(std::move(callback)) {}
    Callback callback; // called by update() in a frame the action is triggered

    bool check();
    bool triggered() { return check(); }

    FlxActionDigital& addKey(int key, int trigger);
    FlxActionDigital& addGamepad(int inputID, int trigger, int gamepadID = FlxInputDeviceID::FIRST_ACTIVE);
    FlxActionDigital& addMouse(int buttonID, int trigger);

    void update() override;

  private:
    unsigned long long frame_ = ~0ull, revision_ = ~0ull;
    bool value_ = false;
};

// Analog actions are part of a set's shape; nothing in the game binds one.
class FlxActionAnalog : public FlxAction {
    TALVI_REFLECT(FlxActionAnalog, FlxAction)

  public:
    using FlxAction::FlxAction;
    double x = 0, y = 0;
};
