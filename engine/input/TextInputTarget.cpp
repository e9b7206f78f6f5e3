/*
 * Tracks which widget has the text focus through one weak reference, and turns SDL text input on
 * or off as the focus changes.
 */
#include "engine/input/TextInputTarget.h"

#include <SDL.h>

namespace talvi {

namespace {
std::weak_ptr<TextInputTarget>& slot() {
    static std::weak_ptr<TextInputTarget> s;
    return s;
}
bool videoUp() {
    return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
}
} // namespace

std::shared_ptr<TextInputTarget> TextInputTarget::focused() {
    return slot().lock();
}

void TextInputTarget::setFocus(const std::shared_ptr<TextInputTarget>& target) {
    auto old = slot().lock();
    if (old == target) return;
    // The slot changes before the old widget is told, so focused() already gives the new target
    // inside onFocusLost.
    slot() = target;
    if (old) old->onFocusLost();
    // Text events (and the input method) only while something can take them.
    if (videoUp()) {
        if (target)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

bool TextInputTarget::hasFocus(const TextInputTarget* target) {
    auto cur = slot().lock();
    return target && cur.get() == target;
}

} // namespace talvi
