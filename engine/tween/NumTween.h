#pragma once
#include "engine/tween/FlxTween.h"

// A number from `start` to `end`, handed to a function at each step.
class NumTween : public FlxTween {
  public:
    NumTween(FlxTweenManager* manager, double from, double to, double duration, TweenOptions options,
             std::function<void(double)> tweenFunction);

    double value = 0;
    double startValue() const { return from_; }

  protected:
    void apply() override;

  private:
    double from_, to_;
    std::function<void(double)> fn_;
};
