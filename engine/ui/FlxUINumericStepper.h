#pragma once
#include "engine/display/FlxText.h"
#include "engine/ui/FlxUIButton.h"
#include "engine/ui/FlxUIGroup.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A value with − and + buttons, kept within min..max. No typed field: the editors read W and S as
// chart keys, and nothing blocks them while a stepper would hold the keyboard.
class FlxUINumericStepper : public FlxUIGroup {
    TALVI_REFLECT(FlxUINumericStepper, FlxUIGroup)
  public:
    static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";

    // A NaN value is an absent one: 0, clamped.
    FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0,
                        double min = -999, double max = 999, int decimals = 0);

    double stepSize = 1, min = -999, max = 999;
    int decimals = 0;
    std::vector<talvi::Dynamic> params;

    double getValue() const { return value_; }
    // From code: clamped, shown, no event.
    void setValue(double v);

    std::shared_ptr<FlxText> textField;
    std::shared_ptr<FlxUIButton> buttonPlus, buttonMinus;

  private:
    void press(double direction);
    double value_ = 0;
};
