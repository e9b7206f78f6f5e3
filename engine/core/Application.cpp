#include "engine/core/Application.h"

#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/sys/Trace.h"

#include <SDL.h>
#include <cstdlib>
#include <malloc.h>

namespace talvi {

FlxSignal Application::onExit;

namespace {
std::unique_ptr<Application>& slot() {
    static std::unique_ptr<Application> app;
    return app;
}
// Blocks of 1 MB and more (decoded pictures, their decoders' buffers, staging for textures) get pages
// of their own, given back when freed. Left to itself malloc raises that bar as large blocks are freed
// (to 32 MB), and then keeps the freed memory: the decoding threads' arenas held 10-15 MB after a song's
// load that no trim could take back.
void tuneMalloc() {
#if defined(__GLIBC__)
    static const bool tuned = mallopt(M_MMAP_THRESHOLD, 1 << 20) != 0;
    (void)tuned;
#endif
}
void initSdlBase() {
    tuneMalloc();
    if (!(SDL_WasInit(SDL_INIT_EVENTS) & SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}
} // namespace

Application& Application::initWindowed(const WindowAttributes& attrs, std::shared_ptr<Clock> clock) {
    shutdown();
    initSdlBase();
    auto app = std::unique_ptr<Application>(new Application());
    app->clock_ = clock ? std::move(clock) : std::make_shared<RealClock>();
    app->window_ = std::make_unique<Window>(attrs);
    std::string driver = app->window_->videoDriver();
    if (driver == "offscreen" && !std::getenv("SDL_VIDEODRIVER"))
        trace("no display found: drawing offscreen (SDL picked its offscreen driver)");
    app->renderer_ = std::make_unique<GLRenderer>(*app->window_);
    slot() = std::move(app);
    return *slot();
}

Application& Application::initHeadless(std::shared_ptr<Clock> clock, int, int) {
    shutdown();
    initSdlBase();
    auto app = std::unique_ptr<Application>(new Application());
    app->clock_ = clock ? std::move(clock) : std::make_shared<RealClock>();
    app->renderer_ = std::make_unique<NullRenderer>();
    slot() = std::move(app);
    return *slot();
}

Application* Application::current() {
    return slot().get();
}

void Application::shutdown() {
    slot().reset();
}

Application::~Application() {
    renderer_.reset(); // GL objects go before their context
    window_.reset();
}

} // namespace talvi
