#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxText.h"
#include "engine/ui/UiPointer.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

// A button that fires on a release over it (the press having begun on it). 80 × 20 by default;
// `color` tints the body, `label->color` the text.
class FlxButton : public FlxSprite {
    TALVI_REFLECT(FlxButton, FlxSprite)
  public:
    enum Status { NORMAL = 0, HIGHLIGHT = 1, PRESSED = 2 };

    FlxButton(double x = 0, double y = 0, const std::string& label = "",
              std::function<void()> onClick = nullptr);

    std::shared_ptr<FlxText> label;
    std::function<void()> onUp;
    int status = NORMAL;
    // Label offsets per status, from the button's top-left after centring.
    std::array<FlxPoint, 3> labelOffsets{};
    // The widget this button belongs to, for the UI focus (a drop-down's rows and header).
    const FlxBasic* focusOwner = nullptr;
    // Left to the owner: the button ignores the mouse.
    bool skipButtonUpdate = false;

    std::string getLabelText() const { return label ? label->text() : std::string(); }
    void setLabelText(const std::string& text);

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

  protected:
    // The label's place over the body (its offsets applied).
    virtual void placeLabel();
    virtual void statusChanged() {}
    talvi::ClickTracker click_;
};
