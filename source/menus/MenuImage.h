#pragma once
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"
#include "shell/Paths.h"

#include <string>
#include <variant>

namespace talvi {

// Loads an image key into a sprite through the image lookup (a mod's file first, then the assets).
inline FlxSprite& loadImage(FlxSprite& sprite, const std::string& key) {
    auto source = Paths::image(key);
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&source)) return sprite.loadGraphic(*g);
    return sprite.loadGraphic(std::get<std::string>(source));
}

} // namespace talvi
