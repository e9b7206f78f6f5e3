#pragma once
#include "engine/core/FlxState.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>
#include <vector>

// The engine's transitionable UI screen as far as the game uses it: the two skip flags that let a
// caller switch without the fade, and the widget-event hook of the UI screen. The engine's own
// transition data is never given to a screen, so it is only carried.
class FlxTransitionableState : public FlxState {
    TALVI_REFLECT(FlxTransitionableState, FlxState)
  public:
    static bool skipNextTransIn;
    static bool skipNextTransOut;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    explicit FlxTransitionableState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {})
        : transIn(std::move(transIn)), transOut(std::move(transOut)) {}

    talvi::Dynamic transIn, transOut;

    // Events of the UI widgets (editors override it).
    virtual void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                          const talvi::Dynamic& data, const std::vector<talvi::Dynamic>& params = {}) {
        (void)id, (void)sender, (void)data, (void)params;
    }
};
