/*
 * Draws a button from three 9-slice images baked into one strip of frames, and rebuilds that strip
 * when the size changes. loadGraphicSlice9 remembers its images and slices so that resize can
 * render them afresh instead of stretching finished pixels. A button whose first image name is
 * empty has nothing to render from, so it is scaled. Both paths end by placing the label again.
 */
#include "engine/ui/FlxUIButton.h"

#include "engine/display/BitmapData.h"
#include "engine/display/FlxGraphic.h"
#include "engine/ui/FlxUI9SliceSprite.h"

#include <algorithm>
#include <cmath>

FlxUIButton::FlxUIButton(double x_, double y_, const std::string& text, std::function<void()> onClick,
                         bool loadDefault)
    : FlxButton(x_, y_, text, std::move(onClick)) {
    if (loadDefault) {
        auto img = FlxUI9SliceSprite::widgetImage("chrome");
        loadGraphicSlice9({img, img, img}, 80, 20, {{{1, 1, 14, 14}, {1, 1, 14, 14}, {1, 1, 14, 14}}});
    }
}

void FlxUIButton::loadGraphicSlice9(const std::array<std::string, 3>& images, int w, int h,
                                    const std::array<std::array<int, 4>, 3>& slices) {
    images_ = images;
    slices_ = slices;
    w = std::max(1, w), h = std::max(1, h);
    // The three states stacked, so the status picks a frame.
    auto strip = std::make_shared<BitmapData>(w, h * 3, true, 0);
    // State i fills rows i * h to i * h + h - 1: with h = 20 the third image starts at row 40.
    for (int i = 0; i < 3; ++i) {
        auto part = FlxUI9SliceSprite::render(images[size_t(i)], slices[size_t(i)], w, h);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                strip->setPixel32(px, i * h + py, part->getPixel32(px, py));
    }
    loadGraphic(FlxGraphic::fromBitmapData(strip, true), true, w, h);
    animation.setFrameIndex(status);
    placeLabel();
}

void FlxUIButton::resize(double w, double h) {
    // Rounded, not cut: 79.6 gives 80, while 0.3 is raised to 1.
    int iw = std::max(1, int(std::round(w))), ih = std::max(1, int(std::round(h)));
    if (images_[0].empty()) {
        setGraphicSize(iw, ih);
        updateHitbox();
    } else {
        // The stored arrays are passed back by reference, so storing them again is a
        // self-assignment that leaves them as they were.
        loadGraphicSlice9(images_, iw, ih, slices_);
    }
    placeLabel();
}

void FlxUIButton::autoCenterLabel() {
    placeLabel();
}

void FlxUIButton::statusChanged() {
    if (label && labelColors[size_t(status)]) label->color = *labelColors[size_t(status)];
}

void FlxUIButton::registerType(talvi::TypeBuilder<FlxUIButton>& t) {
    t.name("flixel.addons.ui.FlxUIButton")
        .field("name", &FlxUIButton::name)
        .field("broadcastToFlxUI", &FlxUIButton::broadcastToFlxUI)
        .method("resize", &FlxUIButton::resize);
}
