/*
 * Moves a week title towards the slot given by targetY and flashes it by counting frames. The
 * owner sets targetY and calls startFlashing; update does the rest.
 */
#include "menus/MenuItem.h"

#include "engine/core/FlxG.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

MenuItem::MenuItem(double x_, double y_, const std::string& weekName) : FlxSprite(x_, y_) {
    loadGraphic(Paths::image("storymenu/" + weekName));
    antialiasing = ClientPrefs::globalAntialiasing;
    fakeFramerate = framerateFor(FlxG::elapsed);
}

// A frame time of 1/60 gives floor(6 + 0.5) = 6. The negated test also catches NaN, and the upper
// cap keeps the conversion to int in range.
int MenuItem::framerateFor(double frameTime) {
    if (!(frameTime > 0)) return 1;
    double v = std::floor(1.0 / frameTime / 10.0 + 0.5);
    return v < 1 ? 1 : v > 1e6 ? 1000000 : int(v);
}

void MenuItem::update(double elapsed) {
    FlxSprite::update(elapsed);
    double ratio = std::clamp(elapsed * 10.2, 0.0, 1.0);
    // Slots are 120 apart with slot 0 at 480. At 60 frames a second the ratio is 0.17, so a title
    // at 600 bound for 480 moves to 579.6.
    y = y + (targetY * 120 + 480 - y) * ratio;
    if (isFlashing) ++flashingInt;
    // With a period of 6, counts 0 to 2 show white and 3 to 5 cyan.
    color = flashingInt % fakeFramerate >= fakeFramerate / 2 ? 0x33FFFF : 0xFFFFFF;
}

void MenuItem::registerType(talvi::TypeBuilder<MenuItem>& type) {
    type.name("MenuItem")
        .field("targetY", &MenuItem::targetY)
        .field("flashingInt", &MenuItem::flashingInt)
        .field("isFlashing", &MenuItem::isFlashing)
        .field("fakeFramerate", &MenuItem::fakeFramerate)
        .method("startFlashing", &MenuItem::startFlashing);
}
