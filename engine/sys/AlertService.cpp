/*
 * Delivers alerts through one replaceable process-wide service. The one in use is settled when it
 * is asked for: an installed one, else the installed default, else an SDL box. The SDL service
 * falls back to standard error when there is no display or the box fails.
 */
#include "engine/sys/AlertService.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace talvi {

namespace {
std::shared_ptr<AlertService>& slot() {
    static std::shared_ptr<AlertService> s;
    return s;
}
std::shared_ptr<AlertService>& defaultSlot() {
    static std::shared_ptr<AlertService> s;
    return s;
}

// A running driver decides; before video starts the environment does, and an empty display
// variable counts as unset.
bool haveDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver) return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // Before video is up: only trust an X or Wayland display that is really set.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && (std::strcmp(forced, "offscreen") == 0 || std::strcmp(forced, "dummy") == 0)) return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

// Keep the reference no longer than the next install, which may release the service.
AlertService& AlertService::current() {
    auto& s = slot();
    if (!s) {
        if (defaultSlot())
            s = defaultSlot();
        else
            s = std::make_shared<SdlAlertService>();
    }
    return *s;
}

void AlertService::install(std::shared_ptr<AlertService> service) {
    slot() = std::move(service);
}

void AlertService::installDefault(std::shared_ptr<AlertService> service) {
    defaultSlot() = std::move(service);
    // Emptying the slot makes the next current() adopt the new default, even over a service
    // installed earlier.
    slot() = nullptr;
}

void StderrAlertService::alert(const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    std::fflush(stderr);
}

void SdlAlertService::alert(const std::string& title, const std::string& message) {
    if (haveDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0)
        return;
    StderrAlertService().alert(title, message);
}

} // namespace talvi
