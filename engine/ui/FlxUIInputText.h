#pragma once
#include "engine/display/FlxText.h"
#include "engine/input/TextInputTarget.h"
#include "engine/ui/FlxUIGroup.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A one-line text field. A click inside takes the keyboard focus, a click elsewhere gives it up; typing
// inserts whole UTF-8 characters at the caret, and every edit reaches the callback and then the screen.
// Typed keys still reach FlxG.keys: the screens block their own keys while a field has the focus.
class FlxUIInputText : public FlxUIGroup, public talvi::TextInputTarget {
    TALVI_REFLECT(FlxUIInputText, FlxUIGroup)
  public:
    static constexpr const char* CHANGE_EVENT = "change_input_text";

    FlxUIInputText(double x = 0, double y = 0, int width = 150, const std::string& text = "", int size = 8);

    // (text, action): action is "input", "backspace" or "delete".
    std::function<void(const std::string&, const std::string&)> callback;
    std::vector<talvi::Dynamic> params;

    const std::string& getText() const { return text_; }
    // From code: no callback, no event; the caret stays within the new text.
    void setText(const std::string& text);
    // In characters, not bytes.
    int getCaretIndex() const { return caret_; }
    void setCaretIndex(int index);
    bool getHasFocus() const;
    void setHasFocus(bool on);
    int fieldWidth() const { return fieldWidth_; }
    // Pixels the text is shifted left so that the caret stays in view.
    double textScroll() const { return scroll_; }

    std::shared_ptr<FlxSprite> background, caret;
    std::shared_ptr<FlxText> textSprite;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    void onTextInput(const std::string& utf8) override;
    void onKeyDown(const talvi::KeyboardEvent& ev) override;

  private:
    void edited(const std::string& action);
    void layout();
    int caretAt(double worldX);
    std::string text_;
    int caret_ = 0;
    int fieldWidth_;
    double scroll_ = 0;
    bool altGr_ = false;
    FlxText measure_;
};
