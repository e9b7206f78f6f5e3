#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/ui/FlxUIState.h"

// The engine's transitionable UI screen as far as the game uses it: the two skip flags that let a
// caller switch without the fade; the widget events come from the UI screen. The engine's own
// transition data is never given to a screen, so it is only carried.
class FlxTransitionableState : public FlxUIState {
    TALVI_REFLECT(FlxTransitionableState, FlxUIState)
  public:
    static bool skipNextTransIn;
    static bool skipNextTransOut;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    explicit FlxTransitionableState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {})
        : transIn(std::move(transIn)), transOut(std::move(transOut)) {}

    talvi::Dynamic transIn, transOut;
};
