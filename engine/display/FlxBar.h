#pragma once
#include "engine/display/FlxSprite.h"

#include <functional>

enum class FlxBarFillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT };

// A bar showing a value within a range, filled from one side. Bound to a getter, it reads the value at
// each update. It is drawn from solid colours (no texture).
class FlxBar : public FlxSprite {
    TALVI_REFLECT(FlxBar, FlxSprite)
    FlxBar(double x = 0, double y = 0, FlxBarFillDirection direction = FlxBarFillDirection::LEFT_TO_RIGHT,
           int width = 100, int height = 10, std::function<double()> parent = nullptr, double min = 0,
           double max = 100, bool showBorder = false);

    FlxBarFillDirection fillDirection;
    // The fill moves in this many steps across the bar.
    int numDivisions = 100;
    uint32_t emptyColor = 0xFF005100, fillColor = 0xFF00F400, borderColor = FlxColor::WHITE;
    bool showBorder = false;

    double min() const { return min_; }
    double max() const { return max_; }
    double range() const { return max_ - min_; }
    void setRange(double min, double max);
    void setParent(std::function<double()> getter);

    // Kept within the range.
    double value() const { return value_; }
    void setValue(double v);
    // floor((value − min) ÷ range × 100).
    double percent() const;
    void setPercent(double p);

    // Colours of the empty and filled parts (and a one-pixel border when showBorder).
    FlxBar& createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false,
                            uint32_t border = FlxColor::WHITE);
    // Reads the bound value.
    void updateBar();

    void update(double elapsed) override;
    void drawOn(FlxCamera* camera) override;

  private:
    std::function<double()> parent_;
    double min_ = 0, max_ = 100, value_ = 0;
};
