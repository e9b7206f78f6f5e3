#pragma once
#include "engine/display/FlxText.h"

#include <memory>
#include <string>

namespace editors {

// A text that follows a sprite: each frame, after its own update, it stands at the sprite's position
// plus (xAdd, yAdd) and takes its angle and alpha. Visibility, scroll factor, cameras and scale stay its own.
class AttachedFlxText : public FlxText {
    TALVI_REFLECT(AttachedFlxText, FlxText)
  public:
    AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                    int size = 8, bool embeddedFont = true);

    std::shared_ptr<FlxSprite> sprTracker;
    double xAdd = 0, yAdd = 0;

    void update(double elapsed) override;
};

} // namespace editors
