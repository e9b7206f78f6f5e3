#pragma once
#include "engine/display/FlxText.h"
#include "engine/ui/FlxUIGroup.h"
#include "engine/ui/UiPointer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A box with a mark and a label; a click on either toggles it. Screens tell check boxes apart by the
// label text.
class FlxUICheckBox : public FlxUIGroup {
    TALVI_REFLECT(FlxUICheckBox, FlxUIGroup)
  public:
    static constexpr const char* CLICK_EVENT = "click_check_box";

    // Empty box or check images take the pack's.
    FlxUICheckBox(double x = 0, double y = 0, const std::string& box = "", const std::string& check = "",
                  const std::string& label = "", int labelWidth = 100);

    std::shared_ptr<FlxSprite> box, mark;
    std::shared_ptr<FlxText> button; // the label
    std::function<void()> callback;
    std::vector<talvi::Dynamic> params;

    bool getChecked() const { return checked_; }
    // From code: no callback, no event.
    void setChecked(bool on);
    FlxText& getLabel() { return *button; }
    std::string getLabelText() const { return button->text(); }

    void update(double elapsed) override;

  private:
    bool checked_ = false;
    talvi::ClickTracker click_;
};
