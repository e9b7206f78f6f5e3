#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <string>

// A week's title picture in the story menu: it eases to its slot and can flash white and cyan.
class MenuItem : public FlxSprite {
    TALVI_REFLECT(MenuItem, FlxSprite)
  public:
    MenuItem(double x, double y, const std::string& weekName = "");

    double targetY = 0;
    int flashingInt = 0;
    bool isFlashing = false;
    int fakeFramerate = 1; // flash period in frames, a tenth of the frame rate at construction

    void startFlashing() { isFlashing = true; }
    void update(double elapsed) override;

    // round(1 / frame time / 10), at least 1 so the period always has a divisor.
    static int framerateFor(double frameTime);
};
