/*
 * Draws a value within a range as up to three solid rectangles: border, empty part and filled
 * part. Every change of the value goes through setValue, which keeps it inside the range, and
 * setRange keeps that range wider than zero for the divisions in percent and drawOn. With a getter
 * bound, each update overwrites the value with what the getter returns. Colours, direction and
 * divisions are read at draw time, so changing them needs no rebuild.
 */
#include "engine/display/FlxBar.h"

#include "engine/dyn/Reflect.h"
#include <cmath>

FlxBar::FlxBar(double x_, double y_, FlxBarFillDirection direction, int w, int h,
               std::function<double()> parent, double min, double max, bool border)
    : FlxSprite(x_, y_), fillDirection(direction), showBorder(border), parent_(std::move(parent)) {
    // The bitmap gives the sprite a frame and a size, without which drawOn would return early; its
    // pixels are not used as a texture there. Sizes below 1 become 1.
    setFrames(FlxFramesCollection::fromGraphic(std::make_shared<FlxGraphic>(
        "bar", std::make_shared<BitmapData>(std::max(1, w), std::max(1, h), true, 0))));
    setRange(min, max);
    // setRange has only clamped the initial 0, so a range of -50 to 50 would start in the middle;
    // this starts it at the minimum. A bound getter then replaces it.
    value_ = min_;
    updateBar();
}

void FlxBar::setRange(double min, double max) {
    if (max <= min) max = min + 1; // an empty range would divide by zero
    min_ = min;
    max_ = max;
    // Clamps the current value again, as the new range may no longer contain it.
    setValue(value_);
}

void FlxBar::setParent(std::function<double()> getter) {
    parent_ = std::move(getter);
    updateBar();
}

void FlxBar::setValue(double v) {
    // std::clamp passes NaN through, and it would then spoil the widths in drawOn, so it counts as
    // the minimum.
    if (std::isnan(v)) v = min_;
    value_ = std::clamp(v, min_, max_);
}

// Rounds down, so 100 appears only at the maximum: 299 of 300 gives 99.
double FlxBar::percent() const {
    return std::floor((value_ - min_) / range() * 100);
}

// Percentages outside 0 to 100 end at the nearest limit. On a bound bar the setting lasts until
// the next updateBar.
void FlxBar::setPercent(double p) {
    setValue(min_ + range() * p / 100);
}

FlxBar& FlxBar::createFilledBar(uint32_t empty, uint32_t fill, bool border, uint32_t borderC) {
    emptyColor = empty;
    fillColor = fill;
    showBorder = border;
    borderColor = borderC;
    return *this;
}

void FlxBar::updateBar() {
    if (parent_) setValue(parent_());
}

void FlxBar::update(double elapsed) {
    updateBar();
    FlxSprite::update(elapsed);
}

void FlxBar::drawOn(FlxCamera* camera) {
    const FlxFrame* f = frame();
    if (!f) return;
    double w = frameWidth, h = frameHeight;
    FlxRect inner(0, 0, w, h);
    // Draws one rectangle, first cut to clipRect when there is one. A rectangle wholly outside the
    // clip gets a negative or zero size and is skipped, as are fully transparent colours.
    auto part = [&](FlxRect r, uint32_t argb) {
        if (clipRect) {
            double x0 = std::max(r.x, clipRect->x), y0 = std::max(r.y, clipRect->y);
            double x1 = std::min(r.right(), clipRect->right()), y1 = std::min(r.bottom(), clipRect->bottom());
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        if (r.width > 0 && r.height > 0 && FlxColor::alpha(argb) > 0)
            drawFramePart(camera, *f, r, {0, 0}, color, 1, nullptr, w, h, argb);
    };
    if (showBorder) {
        part(inner, borderColor);
        // The border is a full rectangle with the other parts drawn one pixel inside it. A bar 2
        // pixels wide has an inner width of 0 and shows only the border.
        inner = {1, 1, w - 2, h - 2};
    }
    int divisions = std::max(1, numDivisions);
    // Rounds the fill down to a whole step. A value of 37 in 0 to 100 with 10 divisions gives 0.3,
    // so an inner width of 98 is filled for 29.4 pixels.
    double fraction = std::floor((value_ - min_) / range() * divisions) / divisions;
    double filled = inner.width * fraction;
    FlxRect fillRect = fillDirection == FlxBarFillDirection::LEFT_TO_RIGHT
                           ? FlxRect(inner.x, inner.y, filled, inner.height)
                           : FlxRect(inner.right() - filled, inner.y, filled, inner.height);
    // The empty part only where the fill is not, so translucent colours do not mix.
    FlxRect emptyRect = fillDirection == FlxBarFillDirection::LEFT_TO_RIGHT
                            ? FlxRect(inner.x + filled, inner.y, inner.width - filled, inner.height)
                            : FlxRect(inner.x, inner.y, inner.width - filled, inner.height);
    part(emptyRect, emptyColor);
    part(fillRect, fillColor);
}

void FlxBar::registerType(talvi::TypeBuilder<FlxBar>& t) {
    // min and max are registered with getters only; scripts change them through setRange, which
    // checks the pair together. The two defaults belong to the last arguments, showBorder and
    // border.
    t.name("flixel.ui.FlxBar")
        .property("value", &FlxBar::value, &FlxBar::setValue)
        .property("percent", &FlxBar::percent, &FlxBar::setPercent)
        .property("min", &FlxBar::min)
        .property("max", &FlxBar::max)
        .field("numDivisions", &FlxBar::numDivisions)
        .method("setRange", &FlxBar::setRange)
        .method("createFilledBar", &FlxBar::createFilledBar,
                talvi::args("empty", "fill", "showBorder", "border"),
                talvi::defaults(false, FlxColor::WHITE));
}
