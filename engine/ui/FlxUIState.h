#pragma once
#include "engine/core/FlxState.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>
#include <vector>

// A screen that hears its widgets: every widget event ends in getEvent, and an open drop-down list
// holds the UI focus here so that nothing beneath it takes the mouse.
class FlxUIState : public FlxState {
    TALVI_REFLECT(FlxUIState, FlxState)
  public:
    virtual void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                          const talvi::Dynamic& data, const std::vector<talvi::Dynamic>& params = {});

    // The widget that holds the mouse (weak: a destroyed widget lets go).
    std::weak_ptr<FlxBasic> uiFocus;
};
