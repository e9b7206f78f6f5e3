#pragma once
#include "engine/core/FlxState.h"

// An overlay opened over a state (pause menu, game over).
class FlxSubState : public FlxState {
    TALVI_REFLECT(FlxSubState, FlxState)

  public:
    explicit FlxSubState(uint32_t bg = 0) { bgColor = bg; }

    std::function<void()> openCallback;
    std::function<void()> closeCallback;

    // Asks the parent to close this overlay (through its overridable closeSubState).
    virtual void close();

    std::shared_ptr<FlxState> parentState() const { return parent_.lock(); }

  private:
    friend class FlxState;
    std::weak_ptr<FlxState> parent_;
    bool created_ = false;
};
