/*
 * Assembles the header from the parts handed in, makes the ones that are null, then lines them up
 * and adds them. The background must be settled first, because the text width and the positions of
 * the other parts are taken from it.
 */
#include "engine/ui/FlxUIDropDownHeader.h"

#include "engine/ui/FlxUI9SliceSprite.h"

FlxUIDropDownHeader::FlxUIDropDownHeader(int width, std::shared_ptr<FlxSprite> background_,
                                         std::shared_ptr<FlxText> text_, std::shared_ptr<FlxUIButton> button_)
    : FlxUIGroup(0, 0), background(std::move(background_)), text(std::move(text_)),
      button(std::move(button_)) {
    if (!background)
        background = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUI9SliceSprite::widgetImage("box"),
                                                         FlxRect(0, 0, width, HEIGHT),
                                                         std::array<int, 4>{1, 1, 14, 14});
    if (!text) {
        text = std::make_shared<FlxText>(0, 0, background->width, "", 8);
        text->color = 0x000000;
    }
    if (!button) {
        button = std::make_shared<FlxUIButton>(0, 0, "", nullptr, false);
        auto box = FlxUI9SliceSprite::widgetImage("box");
        std::array<int, 4> s{1, 1, 14, 14};
        // One image serves all three states, so the button's picture is the same in each.
        button->loadGraphicSlice9({box, box, box}, HEIGHT, HEIGHT, {s, s, s});
        button->broadcastToFlxUI = false;
        // The mark sits on the button as its label would.
        button->setLabelText("v");
    }
    // Flush with the right edge: a background 120 wide and a button 20 wide give x = 100. Parts
    // handed in are moved too.
    button->x = background->x + background->width - button->width;
    button->y = background->y;
    text->x = background->x + 2;
    text->y = background->y + (background->height - text->height) / 2;
    // The text spans the whole background, so the button is added after it to cover a long label's
    // end.
    add(background);
    add(text);
    add(button);
}

void FlxUIDropDownHeader::registerType(talvi::TypeBuilder<FlxUIDropDownHeader>& t) {
    t.name("flixel.addons.ui.FlxUIDropDownHeader")
        .field("background", &FlxUIDropDownHeader::background)
        .field("text", &FlxUIDropDownHeader::text)
        .field("button", &FlxUIDropDownHeader::button);
}
