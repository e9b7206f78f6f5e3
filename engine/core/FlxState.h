#pragma once
#include "engine/core/FlxGroup.h"

#include <cstdint>
#include <functional>
#include <memory>

class FlxSubState;
class FlxState;

using StateFactory = std::function<std::shared_ptr<FlxState>()>;

// A screen: a group of members with an optional overlay (substate) on top.
// Overlay changes requested with openSubState/closeSubState take effect at the state's next update.
class FlxState : public FlxGroup {
    TALVI_REFLECT(FlxState, FlxBasic)

  public:
    FlxState() = default;

    bool persistentUpdate = false; // keep updating while an overlay is open
    bool persistentDraw = true;    // keep drawing while an overlay is open
    bool destroySubStates = true;  // an overlay that closes is destroyed (at the end of the frame)
    uint32_t bgColor = 0xFF000000;

    std::shared_ptr<FlxSubState> subState;

    // Rebuilds a new instance of this state's class (resetState); set by makeState.
    StateFactory factory;

    virtual void create() {}
    virtual void openSubState(std::shared_ptr<FlxSubState> sub);
    virtual void closeSubState();
    virtual void resetSubState();
    virtual void onFocus() {}
    virtual void onFocusLost() {}
    virtual void onResize(int width, int height) {
        (void)width;
        (void)height;
    }

    // Updates this state (unless an overlay holds it) and then its overlay.
    void tryUpdate(double elapsed);
    void draw() override;
    void destroy() override;

    bool hasPendingSubStateChange() const { return requestSubStateReset_; }

  private:
    std::shared_ptr<FlxSubState> requestedSubState_;
    bool requestSubStateReset_ = false;
};

// Builds a state of class T and records how to build a fresh one of the same class.
template <class T, class... Args> std::shared_ptr<T> makeState(Args... args) {
    auto s = std::make_shared<T>(args...);
    s->factory = [args...]() -> std::shared_ptr<FlxState> { return makeState<T>(args...); };
    return s;
}
