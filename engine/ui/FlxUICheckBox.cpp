/*
 * Builds a check box from a box, a mark laid over it and a label to the right, and toggles it from
 * update. setChecked changes the state and the mark alone; a click goes through it first, then
 * runs the callback, then sends the event, so both listeners see the new state.
 */
#include "engine/ui/FlxUICheckBox.h"

#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUI9SliceSprite.h"

FlxUICheckBox::FlxUICheckBox(double x_, double y_, const std::string& boxImage, const std::string& checkImage,
                             const std::string& text, int labelWidth)
    : FlxUIGroup(x_, y_) {
    auto load = [](const std::string& img, const char* fallback, uint32_t color) {
        auto s = std::make_shared<FlxSprite>();
        FlxUI9SliceSprite::loadImage(*s, img.empty() ? FlxUI9SliceSprite::widgetImage(fallback) : img, 20, 20,
                                     color);
        return s;
    };
    box = load(boxImage, "check_box", 0xFFFFFFFF);
    mark = load(checkImage, "check_mark", 0xFF20A040);
    button = std::make_shared<FlxText>(box->width + 2, 0, labelWidth, text, 8);
    // Centres the label on the box: a box 20 high and a label 14 high give y = 3.
    button->y = (box->height - button->height) / 2;
    button->color = 0xFFFFFF;
    add(box);
    add(mark);
    add(button);
    mark->visible = false;
}

void FlxUICheckBox::setChecked(bool on) {
    checked_ = on;
    mark->visible = on && visible;
}

void FlxUICheckBox::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    if (isDestroyed()) return;
    // Set again each frame, so the mark stays right when visible changed without a call to
    // setChecked.
    mark->visible = checked_ && visible;
    bool allowed = visible && FlxUI::mouseAllowed(nullptr);
    bool over = allowed && (talvi::pointerOver(*box) || talvi::pointerOver(*button));
    if (!click_.update(over, allowed)) return;
    setChecked(!checked_);
    // Holds a reference across the callback, which may drop the last other one; the event still
    // reads members afterwards.
    auto keep = self<FlxUICheckBox>();
    if (callback) callback();
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, keep, checked_, params);
}

void FlxUICheckBox::registerType(talvi::TypeBuilder<FlxUICheckBox>& t) {
    t.name("flixel.addons.ui.FlxUICheckBox")
        .property("checked", &FlxUICheckBox::getChecked, &FlxUICheckBox::setChecked)
        .method("getLabel",
                [](FlxUICheckBox& c, std::span<const talvi::Dynamic>) { return talvi::Dynamic(c.button); });
}
