/*
 * Keeps a line of UTF-8 text, a caret counted in characters and a horizontal scroll, and turns
 * keyboard and mouse input into changes of them. Typing and deleting change the text and caret,
 * then go through edited, which refreshes the sprite and tells the listeners. layout derives the
 * scroll, clip and caret position from that state, so it runs after each change and again on
 * update and draw. Character indexes must pass through byteAt before they touch the string.
 */
#include "engine/ui/FlxUIInputText.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/UiPointer.h"

#include <algorithm>

namespace {

int charCount(const std::string& s) {
    return talvi::textLength(s);
}

// Byte offset of character `index` (the end for an index past it).
size_t byteAt(const std::string& s, int index) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: in "aé" index 1 is
        // byte 1 and index 2 is byte 3, the end.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (n == index) return i;
        ++n;
    }
    return s.size();
}

// Only whole, printable characters go in.
std::string printable(const std::string& in) {
    std::string out;
    // Bytes from 0x80 up pass, which keeps multi-byte characters whole; tabs and line breaks are
    // dropped.
    for (unsigned char c : in)
        if (c >= 0x20 && c != 0x7F) out.push_back(char(c));
    return out;
}

} // namespace

FlxUIInputText::FlxUIInputText(double x_, double y_, int width, const std::string& text, int size)
    : FlxUIGroup(x_, y_), fieldWidth_(std::max(1, width)), measure_(0, 0, 0, "", size) {
    textSprite = std::make_shared<FlxText>(0, 0, 0, "", size);
    textSprite->color = 0x000000;
    // A sample letter gives the line height, so the field's height does not depend on its first
    // text.
    measure_.setText("X");
    int h = int(measure_.height);
    background =
        std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUI9SliceSprite::widgetImage("input"),
                                            FlxRect(0, 0, fieldWidth_, h), std::array<int, 4>{1, 1, 15, 15});
    caret = std::make_shared<FlxSprite>();
    caret->makeGraphic(1, std::max(1, h - 4), 0xFF000000);
    add(background);
    add(textSprite);
    add(caret);
    // Comes last, since layout uses the background, the text sprite and the caret.
    setText(text);
}

void FlxUIInputText::setText(const std::string& text) {
    text_ = text;
    caret_ = std::clamp(caret_, 0, charCount(text_));
    textSprite->setText(text_);
    layout();
}

void FlxUIInputText::setCaretIndex(int index) {
    caret_ = std::clamp(index, 0, charCount(text_));
    layout();
}

bool FlxUIInputText::getHasFocus() const {
    return TextInputTarget::hasFocus(this);
}

void FlxUIInputText::setHasFocus(bool on) {
    if (on) {
        // A field that already has the focus keeps its caret where it is.
        if (isDestroyed() || getHasFocus()) return;
        // Focused from code, the caret goes to the end; a click moves it where it fell.
        caret_ = charCount(text_);
        TextInputTarget::setFocus(std::dynamic_pointer_cast<TextInputTarget>(self()));
    } else if (getHasFocus()) {
        TextInputTarget::setFocus(nullptr);
    }
    layout();
}

void FlxUIInputText::onTextInput(const std::string& utf8) {
    if (!visible || isDestroyed()) return;
    // Chords belong to the screens (Ctrl+V pastes there); AltGr types characters.
    if (FlxG::keys.pressed(FlxKey::CONTROL) || (FlxG::keys.pressed(FlxKey::ALT) && !altGr_)) return;
    std::string add = printable(utf8);
    if (add.empty()) return;
    text_.insert(byteAt(text_, caret_), add);
    caret_ += charCount(add);
    edited("input");
}

void FlxUIInputText::onKeyDown(const talvi::KeyboardEvent& ev) {
    if (!visible || isDestroyed()) return;
    int len = charCount(text_);
    switch (ev.keyCode) {
    case FlxKey::ALT:
        // onTextInput sees one ALT key for both sides, so the side is noted here when the key goes
        // down.
        altGr_ = ev.scancode == SDL_SCANCODE_RALT;
        break;
    case FlxKey::BACKSPACE:
        if (caret_ > 0) {
            // Erases a whole character: in "aé" with the caret at 2, bytes 1 and 2 go.
            size_t from = byteAt(text_, caret_ - 1);
            text_.erase(from, byteAt(text_, caret_) - from);
            --caret_;
            edited("backspace");
        }
        break;
    case FlxKey::DELETE:
        if (caret_ < len) {
            size_t from = byteAt(text_, caret_);
            text_.erase(from, byteAt(text_, caret_ + 1) - from);
            edited("delete");
        }
        break;
    case FlxKey::LEFT:
        // May pass -1 here, or one past the end for RIGHT; setCaretIndex clamps both.
        setCaretIndex(caret_ - 1);
        break;
    case FlxKey::RIGHT:
        setCaretIndex(caret_ + 1);
        break;
    case FlxKey::HOME:
        setCaretIndex(0);
        break;
    case FlxKey::END:
        setCaretIndex(len);
        break;
    default:
        break;
    }
}

// The common end of every user edit. The text and caret must both be updated before the call, as
// layout measures the text up to the caret.
void FlxUIInputText::edited(const std::string& action) {
    textSprite->setText(text_);
    layout();
    // The callback may drop the last outside reference to this field, and the event still needs
    // it.
    auto keep = self<FlxUIInputText>();
    if (callback) callback(text_, action);
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, keep, text_, params);
}

int FlxUIInputText::caretAt(double worldX) {
    // Undoes the scroll and the 2 pixel inset, giving a distance from the start of the text.
    double local = worldX - x + scroll_ - 2;
    int n = charCount(text_), best = n;
    double prev = 0;
    for (int i = 1; i <= n; ++i) {
        measure_.setText(text_.substr(0, byteAt(text_, i)));
        double w = measure_.textWidth();
        // The caret goes to the nearer side of a character. With prefix widths 6 and 12, a click
        // at 8 lies before the middle 9 and gives index 1; a click at 10 gives 2.
        if (local < (prev + w) / 2) {
            best = i - 1;
            break;
        }
        prev = w;
    }
    return best;
}

void FlxUIInputText::layout() {
    if (isDestroyed()) return;
    sync();
    measure_.setText(text_.substr(0, byteAt(text_, caret_)));
    double caretLocal = 2 + (caret_ > 0 ? measure_.textWidth() : 0);
    double inner = fieldWidth_ - 2;
    // Scrolls just enough to show the caret. In a field 150 wide, inner is 148, so a caret at 200
    // gives scroll 52; moving it back to 30 then gives 28, which puts it at the left inset.
    if (caretLocal - scroll_ > inner) scroll_ = caretLocal - inner;
    if (caretLocal - scroll_ < 2) scroll_ = std::max(0.0, caretLocal - 2);
    textSprite->x = x - scroll_;
    textSprite->y = y;
    // The sprite moves left by the scroll, so the clip starts that much further in and the visible
    // window stays over the field.
    textSprite->clipRect = FlxRect(scroll_, 0, fieldWidth_, background->height);
    caret->x = x + caretLocal - scroll_;
    caret->y = y + 2;
    caret->visible = visible && getHasFocus();
}

void FlxUIInputText::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    if (isDestroyed()) return;
    if (!visible) {
        if (getHasFocus()) setHasFocus(false);
    } else if (FlxG::mouse.justPressed() && FlxUI::mouseAllowed(nullptr)) {
        bool over = talvi::pointerOver(*background);
        if (over != getHasFocus()) setHasFocus(over);
        if (over) {
            auto cam = getCamera() ? getCamera() : FlxG::camera;
            // caretAt compares with x, so the camera scroll is added back as far as this widget
            // follows it; with a scroll factor of 0 nothing is added.
            double px = FlxG::mouse.getScreenPosition(cam).x + (cam ? cam->scroll.x * scrollFactor.x : 0);
            // Must follow setHasFocus, which sends the caret to the end.
            caret_ = caretAt(px);
        }
    }
    layout();
}

void FlxUIInputText::draw() {
    // The position, visibility or focus may have changed since update.
    layout();
    FlxUIGroup::draw();
}

void FlxUIInputText::destroy() {
    if (isDestroyed()) return;
    // The focus is released first, so that it does not stay on a destroyed field. Calling setFocus
    // directly skips the layout that setHasFocus would run.
    if (getHasFocus()) TextInputTarget::setFocus(nullptr);
    callback = nullptr;
    // Not added to the group, so it is destroyed by hand.
    measure_.destroy();
    FlxUIGroup::destroy();
}

void FlxUIInputText::registerType(talvi::TypeBuilder<FlxUIInputText>& t) {
    t.name("flixel.addons.ui.FlxUIInputText")
        .property("text", &FlxUIInputText::getText, &FlxUIInputText::setText)
        .property("caretIndex", &FlxUIInputText::getCaretIndex, &FlxUIInputText::setCaretIndex)
        .property("hasFocus", &FlxUIInputText::getHasFocus, &FlxUIInputText::setHasFocus);
}
