/*
 * Shows a number beside a plus and a minus button and keeps it within its limits. Both buttons go
 * through press, which relies on setValue for the clamping and the text, and sends an event only
 * when the value really moved.
 */
#include "engine/ui/FlxUINumericStepper.h"

#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUI9SliceSprite.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int FIELD_W = 40, BUTTON_SIZE = 16;

std::shared_ptr<FlxUIButton> stepButton(double x, const char* text) {
    auto b = std::make_shared<FlxUIButton>(x, 0, text, nullptr, false);
    auto img = FlxUI9SliceSprite::widgetImage("button");
    std::array<int, 4> s{1, 1, 78, 18};
    b->loadGraphicSlice9({img, img, img}, BUTTON_SIZE, BUTTON_SIZE, {s, s, s});
    return b;
}
} // namespace

FlxUINumericStepper::FlxUINumericStepper(double x_, double y_, double step, double value, double min_,
                                         double max_, int decimals_)
    : FlxUIGroup(x_, y_), stepSize(step), min(min_), max(max_), decimals(decimals_) {
    auto back = std::make_shared<FlxSprite>();
    back->makeGraphic(FIELD_W, BUTTON_SIZE, 0xFFFFFFFF);
    textField = std::make_shared<FlxText>(0, 2, FIELD_W, "", 8);
    textField->color = 0x000000;
    textField->setAlignment(FlxTextAlign::RIGHT);
    buttonPlus = stepButton(FIELD_W, "+");
    buttonMinus = stepButton(FIELD_W + BUTTON_SIZE, "-");
    add(back);
    add(textField);
    add(buttonPlus);
    add(buttonMinus);
    // The handlers capture a bare this; an owning pointer would make a cycle, since the stepper
    // owns its buttons.
    buttonPlus->onUp = [this] { press(1); };
    buttonMinus->onUp = [this] { press(-1); };
    // Needs textField, which setValue writes to.
    setValue(std::isnan(value) ? 0 : value);
}

void FlxUINumericStepper::setValue(double v) {
    if (std::isnan(v)) v = 0;
    // std::clamp requires its upper bound not to be below the lower one. If min is 5 and max is 3,
    // the bound becomes 5 and the value is 5.
    value_ = std::clamp(v, min, std::max(min, max));
    char buf[64];
    // Only the shown text is rounded; value_ keeps its full precision. With 2 decimals, 0.5 reads
    // "0.50".
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 15), value_);
    textField->setText(buf);
}

void FlxUINumericStepper::press(double direction) {
    double before = value_;
    setValue(value_ + direction * stepSize);
    // At a limit nothing changes: 999 + 1 is clamped back to 999 when max is 999, and no event
    // goes out.
    if (value_ == before) return;
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, self(), value_, params);
}

void FlxUINumericStepper::registerType(talvi::TypeBuilder<FlxUINumericStepper>& t) {
    t.name("flixel.addons.ui.FlxUINumericStepper")
        .property("value", &FlxUINumericStepper::getValue, &FlxUINumericStepper::setValue)
        .field("stepSize", &FlxUINumericStepper::stepSize)
        .field("min", &FlxUINumericStepper::min)
        .field("max", &FlxUINumericStepper::max)
        .field("decimals", &FlxUINumericStepper::decimals);
}
