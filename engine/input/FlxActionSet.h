#pragma once
#include "engine/core/SnapshotBuffers.h"
#include "engine/input/FlxAction.h"

#include <memory>
#include <string>
#include <vector>

// A named group of actions that is active or not.
class FlxActionSet : public talvi::Reflectable {
    TALVI_REFLECT(FlxActionSet)

  public:
    explicit FlxActionSet(std::string name = "", std::vector<std::shared_ptr<FlxActionDigital>> digital = {},
                          std::vector<std::shared_ptr<FlxActionAnalog>> analog = {});
    std::string name;
    std::vector<std::shared_ptr<FlxActionDigital>> digitalActions;
    std::vector<std::shared_ptr<FlxActionAnalog>> analogActions;
    bool active = true;

    // Adds unless already in the set. Returns whether it was added.
    bool add(const std::shared_ptr<FlxActionDigital>& action);
    bool add(const std::shared_ptr<FlxActionAnalog>& action);
    // Takes the action out; with destroy, also clears its inputs.
    bool remove(const std::shared_ptr<FlxActionDigital>& action, bool destroy = false);
    bool remove(const std::shared_ptr<FlxActionAnalog>& action, bool destroy = false);

    // While active: updates every action (callbacks of triggered actions run).
    virtual void update();
    virtual void destroy();

  private:
    talvi::SnapshotBuffers<std::shared_ptr<FlxActionDigital>> digitalWalks_;
    talvi::SnapshotBuffers<std::shared_ptr<FlxActionAnalog>> analogWalks_;
};

// Sets updated once per frame by the engine, before the state's update.
class FlxActionManager : public talvi::Reflectable {
    TALVI_REFLECT(FlxActionManager)

  public:
    std::vector<std::shared_ptr<FlxActionSet>> sets;
    bool addSet(const std::shared_ptr<FlxActionSet>& set);
    bool removeSet(const std::shared_ptr<FlxActionSet>& set);
    void update();

    // The engine's input front end: managers it updates each frame.
    static void addToInputs(const std::shared_ptr<FlxActionManager>& manager);
    static void removeFromInputs(const std::shared_ptr<FlxActionManager>& manager);
    static void updateAll();

  private:
    talvi::SnapshotBuffers<std::shared_ptr<FlxActionSet>> walks_;
};
