/*
 * Counts disableTime down on each update, uses its last second directly as the alpha, and at zero
 * kills the line, takes it out of its group and destroys it.
 */
#include "script/DebugLuaText.h"

#include "engine/display/FlxColor.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

DebugLuaText::DebugLuaText(const std::string& text, const std::shared_ptr<Group>& parentGroup_)
    : FlxText(10, 10, 0, text, 16), parentGroup(parentGroup_) {
    menukit::textStyle(*this, 20);
    scrollFactor = {0, 0};
    setBorderSize(1);
}

void DebugLuaText::update(double elapsed) {
    FlxText::update(elapsed);
    disableTime -= elapsed;
    if (disableTime <= 0) {
        kill();
        // The group may already be gone; then only the removal is skipped.
        if (auto group = parentGroup.lock())
            group->remove(std::static_pointer_cast<DebugLuaText>(shared_from_this()));
        destroy();
    } else if (disableTime < 1) {
        alpha = disableTime;
    }
}

void DebugLuaText::registerType(talvi::TypeBuilder<DebugLuaText>& type) {
    type.name("DebugLuaText")
        .field("disableTime", &DebugLuaText::disableTime)
        .field("parentGroup", &DebugLuaText::parentGroup);
}
