#pragma once
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxText.h"

#include <memory>
#include <string>

// One outlined line of script message text: six seconds on screen, fading in its last second, then
// gone from its group (the slot stays empty).
class DebugLuaText : public FlxText {
    TALVI_REFLECT(DebugLuaText, FlxText)
  public:
    using Group = FlxTypedGroup<DebugLuaText>;
    DebugLuaText(const std::string& text, const std::shared_ptr<Group>& parentGroup);

    double disableTime = 6;
    std::weak_ptr<Group> parentGroup; // weak: the group owns its lines

    void update(double elapsed) override;
};
