#pragma once
#include <memory>
#include <string>

namespace talvi {

struct KeyboardEvent;

// A widget that takes typed text. At most one has the focus; the keyboard hands it text-input events
// (and key-downs, repeats included, for editing keys) while events are polled, before the state's update.
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;
    virtual void onTextInput(const std::string& utf8) = 0;
    virtual void onKeyDown(const KeyboardEvent&) {}
    // Called when the focus moves away (to another target or to none).
    virtual void onFocusLost() {}

    static std::shared_ptr<TextInputTarget> focused();
    // Null clears the focus. The slot holds a weak reference: a destroyed widget loses the focus.
    static void setFocus(const std::shared_ptr<TextInputTarget>& target);
    static bool hasFocus(const TextInputTarget* target);
};

} // namespace talvi
