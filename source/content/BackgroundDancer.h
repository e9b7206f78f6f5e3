#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

// A dancer of the limo stage: bounces left and right on the beat.
class BackgroundDancer : public FlxSprite {
    TALVI_REFLECT(BackgroundDancer, FlxSprite)

    bool danceDir = false;

    BackgroundDancer(double x, double y);
    void dance();
};
