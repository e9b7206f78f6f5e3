#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <optional>
#include <string>
#include <vector>

// A stage piece: a still image (inactive, no per-frame cost) or an atlas whose first animation is its
// idle, with its own scroll factors.
class BGSprite : public FlxSprite {
    TALVI_REFLECT(BGSprite, FlxSprite)

    std::optional<std::string> idleAnim;

    BGSprite(const std::string& image, double x = 0, double y = 0, double scrollX = 1, double scrollY = 1,
             const std::optional<std::vector<std::string>>& animArray = std::nullopt, bool loop = false);

    void dance(bool force = false);
};
