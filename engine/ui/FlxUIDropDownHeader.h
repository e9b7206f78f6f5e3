#pragma once
#include "engine/display/FlxText.h"
#include "engine/ui/FlxUIButton.h"
#include "engine/ui/FlxUIGroup.h"

#include <memory>

// The always visible part of a drop-down list: a box, the selected label and the button that opens it.
class FlxUIDropDownHeader : public FlxUIGroup {
    TALVI_REFLECT(FlxUIDropDownHeader, FlxUIGroup)
  public:
    static constexpr int HEIGHT = 20;

    // Missing parts are made: a box.png 9-slice of width × 20, a text and a button.
    explicit FlxUIDropDownHeader(int width = 120, std::shared_ptr<FlxSprite> background = nullptr,
                                 std::shared_ptr<FlxText> text = nullptr,
                                 std::shared_ptr<FlxUIButton> button = nullptr);

    std::shared_ptr<FlxSprite> background;
    std::shared_ptr<FlxText> text;
    std::shared_ptr<FlxUIButton> button;
};
