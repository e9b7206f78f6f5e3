#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>

// A still or animated sprite that follows another, optionally copying its angle, alpha and visibility.
class AttachedSprite : public FlxSprite {
    TALVI_REFLECT(AttachedSprite, FlxSprite)
  public:
    AttachedSprite(const std::string& file = "", const std::string& anim = "",
                   const std::string& library = "", bool loop = false);

    std::shared_ptr<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;
    double alphaMult = 1;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    void update(double elapsed) override;
};
