#pragma once
#include "content/ColorSwap.h"

#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <optional>
#include <string>

// The burst over a receptor when a note is hit; kills itself when its animation ends so its group can
// recycle it.
class NoteSplash : public FlxSprite {
    TALVI_REFLECT(NoteSplash, FlxSprite)

    std::shared_ptr<ColorSwap> colorSwap;
    std::optional<std::string> idleAnim;
    std::optional<std::string> textureLoaded; // the skin whose animations the splash holds

    NoteSplash(double x = 0, double y = 0, int note = 0);

    // Places the splash for a receptor at (x, y), loads the skin when it changed, colours it and plays
    // one of the lane's two variants. A null texture means the chart's or the default skin.
    void setupNoteSplash(double x, double y, int note = 0, std::optional<std::string> texture = std::nullopt,
                         double hueColor = 0, double satColor = 0, double brtColor = 0);
    void loadAnims(const std::string& skin);
    void update(double elapsed) override;
};
