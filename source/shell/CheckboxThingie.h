#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>

// An animated check box that follows a menu row on its left.
class CheckboxThingie : public FlxSprite {
    TALVI_REFLECT(CheckboxThingie, FlxSprite)
  public:
    CheckboxThingie(double x = 0, double y = 0, bool checked = false);

    std::shared_ptr<FlxSprite> sprTracker;
    bool copyAlpha = true;
    double offsetX = 0;
    double offsetY = 0;

    bool daValue() const { return daValue_; }
    // Switches the animation toward the new state; returns it.
    bool set_daValue(bool check);
    // Settles a finished switching animation.
    void animationFinished(const std::string& name);

    void update(double elapsed) override;

  private:
    bool daValue_ = false;
};
