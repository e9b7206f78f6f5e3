#pragma once
#include "Paths.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"

#include <string>
#include <variant>

namespace talvi {

// Loads an image key into a sprite through the image lookup (a mod's file first, then the assets).
inline FlxSprite& loadImage(FlxSprite& sprite, const std::string& key) {
    auto source = Paths::image(key);
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&source)) return sprite.loadGraphic(*g);
    return sprite.loadGraphic(std::get<std::string>(source));
}

// A backdrop repeating an image key (a mod's file first, then the assets).
inline std::shared_ptr<FlxBackdrop> backdrop(const std::string& key, FlxAxes axes) {
    auto source = Paths::image(key);
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&source))
        return std::make_shared<FlxBackdrop>(*g, axes);
    return std::make_shared<FlxBackdrop>(std::get<std::string>(source), axes);
}

} // namespace talvi
