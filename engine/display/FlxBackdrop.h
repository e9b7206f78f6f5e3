#pragma once
#include "engine/display/FlxSprite.h"

// A sprite whose picture repeats along X, Y or both to fill every camera it is drawn on, with spacing
// between the copies. It moves like any object (velocity), so a scrolling pattern needs no code.
class FlxBackdrop : public FlxSprite {
    TALVI_REFLECT(FlxBackdrop, FlxSprite)
    explicit FlxBackdrop(const talvi::GraphicSource& graphic = {}, FlxAxes repeatAxes = FlxAxes::XY,
                         double spacingX = 0, double spacingY = 0);

    FlxAxes repeatAxes;
    FlxPoint spacing;

    void drawOn(FlxCamera* camera) override;
};
