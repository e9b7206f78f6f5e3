#pragma once
#include "engine/core/Clock.h"
#include "engine/core/FlxSignal.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"

#include <map>
#include <memory>
#include <string>

namespace talvi {

// The application layer: window, renderer, clock and meta data. One per process.
class Application {
  public:
    // Opens the window and its GL renderer. Throws std::runtime_error when that fails.
    static Application& initWindowed(const WindowAttributes& attrs, std::shared_ptr<Clock> clock = nullptr);
    // No window: the null renderer; the clock defaults to the real one.
    static Application& initHeadless(std::shared_ptr<Clock> clock = nullptr, int width = 1280,
                                     int height = 720);
    static Application* current();
    static void shutdown();
    // Raised once when the application is about to exit (after the game loop ends). Process-wide,
    // so handlers added before a window exists are kept.
    static FlxSignal onExit;

    Clock& clock() { return *clock_; }
    const std::shared_ptr<Clock>& sharedClock() const { return clock_; }
    Renderer& renderer() { return *renderer_; }
    Window* window() { return window_.get(); }
    bool headless() const { return !window_; }

    // Meta values in the order they were set ("company", "file", ...).
    std::map<std::string, std::string> meta;
    std::string metaValue(const std::string& key) const {
        auto it = meta.find(key);
        return it == meta.end() ? std::string() : it->second;
    }

    ~Application();

  private:
    Application() = default;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace talvi
