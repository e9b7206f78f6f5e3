#pragma once
#include "engine/tween/FlxTween.h"

#include <cstdint>

// The four channels of an ARGB colour from one value to another.
class ColorTween : public FlxTween {
  public:
    ColorTween(FlxTweenManager* manager, double duration, uint32_t from, uint32_t to, TweenOptions options,
               std::function<void(uint32_t)> applyColor, std::weak_ptr<const void> life);

    uint32_t color = 0; // the colour of the last step
    uint32_t startColor() const { return from_; }
    uint32_t endColor() const { return to_; }

    // Channel-wise interpolation at t (0 to 1, unclamped ends are clamped per channel).
    static uint32_t interpolate(uint32_t from, uint32_t to, double t);

  protected:
    void apply() override;
    bool targetAlive() const override;

  private:
    uint32_t from_, to_;
    std::function<void(uint32_t)> apply_;
    std::weak_ptr<const void> life_;
    bool hasLife_;
};
