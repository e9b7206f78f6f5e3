#pragma once
#include "engine/display/FlxSprite.h"

#include "engine/core/FlxGroup.h"

#include <memory>
#include <string>

// A sprite made by a script, kept by tag on the gameplay screen.
class ModchartSprite : public FlxSprite {
    TALVI_REFLECT(ModchartSprite, FlxSprite)
  public:
    explicit ModchartSprite(double x = 0, double y = 0, const std::string& graphic = "");

    bool wasAdded = false; // placed in a screen's display list
    // The display list it was placed in, so it leaves that one whichever screen is open by then.
    std::weak_ptr<FlxGroup> addedTo;
};
