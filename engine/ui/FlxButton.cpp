/*
 * Runs a clickable sprite with a text label that it positions, draws and destroys itself. Each
 * update feeds the pointer state to the click tracker, derives the status from it, picks the
 * matching frame and places the label before the click handler runs. Drawing places the label
 * again, so a button moved after its update still carries its text along.
 */
#include "engine/ui/FlxButton.h"

#include "engine/core/FlxG.h"
#include "engine/display/AssetSource.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxGraphic.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/Files.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUI9SliceSprite.h"

namespace {
constexpr int BUTTON_W = 80, BUTTON_H = 20;
} // namespace

FlxButton::FlxButton(double x_, double y_, const std::string& text, std::function<void()> onClick)
    : FlxSprite(x_, y_), onUp(std::move(onClick)) {
    auto id = FlxUI9SliceSprite::widgetImage("button");
    auto bmp = BitmapData::fromFile(talvi::resolveAsset(id));
    // The image is used only as three 80 × 20 frames, 80 × 60 in all, whose indices equal the
    // status values 0 to 2. Otherwise the body is a plain rectangle.
    if (bmp && bmp->width == BUTTON_W && bmp->height == BUTTON_H * 3) {
        loadGraphic(FlxGraphic::fromBitmapData(bmp, false, id), true, BUTTON_W, BUTTON_H);
    } else {
        makeGraphic(BUTTON_W, BUTTON_H, 0xFFE0E0E8);
    }
    label = std::make_shared<FlxText>(x, y, BUTTON_W, text, 8);
    label->setAlignment(FlxTextAlign::CENTER);
    label->color = 0x333333;
    placeLabel();
}

void FlxButton::setLabelText(const std::string& text) {
    if (label) label->setText(text);
    placeLabel();
}

void FlxButton::placeLabel() {
    if (!label) return;
    if (label->fieldWidth() != width) label->setFieldWidth(width);
    // The status is a direct index here, so it has to stay within 0 to 2.
    const FlxPoint& o = labelOffsets[size_t(status)];
    label->x = x + o.x;
    // A label 12 high on a body 20 high starts 4 below the top, before the offset is added.
    label->y = y + (height - label->height) / 2 + o.y;
    label->scrollFactor = scrollFactor;
    label->cameras = cameras;
    label->alpha = alpha.get();
}

void FlxButton::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (isDestroyed()) return;
    int old = status;
    if (skipButtonUpdate) {
        placeLabel();
        return;
    }
    bool allowed = visible && FlxUI::mouseAllowed(focusOwner) && FlxG::mouse.enabled;
    bool over = allowed && talvi::pointerOver(*this);
    bool clicked = click_.update(over, allowed);
    status = click_.pressing(over) && FlxG::mouse.pressed() ? PRESSED : over ? HIGHLIGHT : NORMAL;
    if (frames() && numFrames() >= 3) animation.setFrameIndex(status);
    if (status != old) statusChanged();
    placeLabel();
    // Fired last, so the handler sees the new status and a label already in place.
    if (clicked && onUp) onUp();
}

void FlxButton::draw() {
    FlxSprite::draw();
    if (label && label->visible && !isDestroyed()) {
        placeLabel();
        label->draw();
    }
}

void FlxButton::destroy() {
    if (isDestroyed()) return;
    if (label) label->destroy();
    // Releases what the handler captured; a handler holding this button's shared_ptr would
    // otherwise keep it alive.
    onUp = nullptr;
    FlxSprite::destroy();
}

void FlxButton::registerType(talvi::TypeBuilder<FlxButton>& t) {
    t.name("flixel.ui.FlxButton")
        .field("label", &FlxButton::label)
        .field("status", &FlxButton::status)
        .property("text", &FlxButton::getLabelText, &FlxButton::setLabelText);
}
