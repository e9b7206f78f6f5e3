#pragma once
#include "engine/display/FlxSpriteGroup.h"

#include <string>

// A sprite group that is a widget: named, so that tab menus and screens find it.
class FlxUIGroup : public FlxSpriteGroup {
    TALVI_REFLECT(FlxUIGroup, FlxSpriteGroup)
  public:
    explicit FlxUIGroup(double x = 0, double y = 0) : FlxSpriteGroup(x, y) {}
    std::string name;
    // Whether the widget's own events reach the screen.
    bool broadcastToFlxUI = true;
};
