#pragma once
#include "engine/display/FlxSprite.h"

#include <deque>

// Fading copies of a sprite where it was: every `delay` updates the target's place, frame and look is
// recorded; up to `length` copies are drawn, the newest at `alpha` and each older one `diff` fainter.
// Add it before its target so the copies lie behind.
class FlxTrail : public FlxBasic {
  public:
    FlxTrail(std::shared_ptr<FlxSprite> target, int length = 10, int delay = 3, double alpha = 0.4,
             double diff = 0.05);

    std::weak_ptr<FlxSprite> target;
    int length, delay;
    double alpha, diff;

    void resetTrail();
    int recorded() const { return int(records_.size()); }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

  private:
    struct Record {
        double x, y, angle;
        FlxPoint scale, offset, origin, scrollFactor;
        int frame;
        bool flipX, flipY;
        uint32_t color;
    };
    std::deque<Record> records_; // newest first
    int counter_ = 0;
    std::shared_ptr<FlxSprite> ghost_;
};
