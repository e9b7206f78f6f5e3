/*
 * Keeps one process-wide clipboard service, made on first use unless one was installed. The
 * SDL-backed service checks on each call whether video is up and uses its in-memory text if not;
 * text stored there is not copied to SDL later.
 */
#include "engine/sys/Clipboard.h"

#include <SDL.h>

namespace talvi {

namespace {
std::shared_ptr<ClipboardService>& slot() {
    static std::shared_ptr<ClipboardService> s;
    return s;
}
bool videoUp() {
    return (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) != 0;
}
} // namespace

ClipboardService& ClipboardService::current() {
    auto& s = slot();
    if (!s) s = std::make_shared<SdlClipboardService>();
    return *s;
}

void ClipboardService::install(std::shared_ptr<ClipboardService> service) {
    slot() = std::move(service);
}

std::optional<std::string> SdlClipboardService::getText() {
    if (!videoUp()) return local_.getText();
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (!raw) return std::nullopt;
    // Copied before SDL_free, since SDL allocated the buffer.
    std::string text(raw);
    SDL_free(raw);
    return text;
}

bool SdlClipboardService::setText(const std::string& text) {
    if (!videoUp()) return local_.setText(text);
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace talvi
