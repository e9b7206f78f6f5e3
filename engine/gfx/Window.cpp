/*
 * Turns the requested attributes into SDL hints and flags, then creates the window and its OpenGL
 * context. The constructor either finishes with both handles set or throws, so the other methods
 * use them without checks.
 */
#include "engine/gfx/Window.h"

#include <SDL.h>
#include <stdexcept>

namespace talvi {

Window::Window(const WindowAttributes& a) {
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A depth of 32 asks for 8 bits in each channel and in alpha; 16 asks for 5 a channel and no
    // alpha.
    int channel = a.context.colorDepth >= 32 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.context.colorDepth >= 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.context.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.context.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, a.context.hardware ? 1 : 0);
    if (a.context.antialiasing > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.context.antialiasing);
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (a.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
    if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // An unset position centres the window on that axis; a given 0 is a real coordinate.
    int x = a.x ? *a.x : int(SDL_WINDOWPOS_CENTERED);
    int y = a.y ? *a.y : int(SDL_WINDOWPOS_CENTERED);

    window_ = SDL_CreateWindow(a.title.c_str(), x, y, a.width, a.height, flags);
    // The second attempt drops the hardware or software demand and the multisampling, but keeps
    // the colour, depth and stencil sizes.
    if (!window_) {
        // Retry without the extra buffers a software driver may lack.
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, -1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(a.title.c_str(), x, y, a.width, a.height, flags);
    }
    if (!window_) throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Copied before the window is destroyed, since later SDL calls may replace the message.
        // The destructor does not run when a constructor throws, so the window has to be destroyed
        // here.
        std::string err = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        throw std::runtime_error("cannot create an OpenGL 3.3 context: " + err);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(a.context.vsync ? 1 : 0);
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

// Gives device pixels, which can exceed the window's size when allowHighDPI is set.
void Window::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}
void Window::swap() {
    SDL_GL_SwapWindow(window_);
}
bool Window::isFullscreen() const {
    // The desktop fullscreen flag contains this bit, so both kinds of fullscreen count.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}
std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running.
    return d ? d : "";
}

} // namespace talvi
