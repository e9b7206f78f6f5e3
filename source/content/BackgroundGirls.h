#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

// The crowd of the school stage: bounces on the beat, and can switch to a scared set of animations.
class BackgroundGirls : public FlxSprite {
    TALVI_REFLECT(BackgroundGirls, FlxSprite)

    bool isPissed = true;
    bool danceDir = false;

    BackgroundGirls(double x, double y);
    void swapDanceType();
    void dance();
};
