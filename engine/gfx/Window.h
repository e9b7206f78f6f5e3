#pragma once
#include <optional>
#include <string>

struct SDL_Window;

namespace talvi {

// Graphics context attributes of the window.
struct ContextAttributes {
    int antialiasing = 0;
    uint32_t background = 0;
    int colorDepth = 32;
    bool depth = true;
    bool hardware = true;
    bool stencil = true;
    bool vsync = false;
};

// What the application asks of its window (unset optionals take the platform's default).
struct WindowAttributes {
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    std::optional<int> frameRate;
    bool fullscreen = false;
    int height = 720;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    bool resizable = true;
    std::string title;
    int width = 1280;
    std::optional<int> x, y;
    ContextAttributes context;
};

// An SDL window with an OpenGL 3.3 core context.
class Window {
  public:
    // Throws std::runtime_error when no window or context can be made.
    explicit Window(const WindowAttributes& attrs);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    void drawableSize(int& w, int& h) const;
    void swap();
    bool isFullscreen() const;
    std::string videoDriver() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

} // namespace talvi
