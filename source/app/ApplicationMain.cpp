/*
 * Carries the process from its entry to its exit code. main registers the classes and calls
 * create, which runs setup, the game loop and the teardown in turn. setup prepares the library
 * queue, creates the windowed application and loads the libraries, and start then builds the Main
 * root whose game the loop runs. An exception that leaves this path is turned into text, shown in
 * a box and answered with a failure code.
 */
#include "app/ApplicationMain.h"

#include "app/GameClasses.h"
#include "app/Main.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "engine/ui/EngineLinks.h"

#include <SDL.h>
#include <stdexcept>

std::pair<int, int> ApplicationMain::preloadProgress{0, 0};

// Callers by name pass no configuration: main and create are wrapped so that their arguments are
// ignored and null is handed on.
void ApplicationMain::registerType(talvi::TypeBuilder<ApplicationMain>& t) {
    t.name("ApplicationMain")
        .staticMethod(
            "main",
            [](std::span<const talvi::Dynamic>) { return talvi::Dynamic(ApplicationMain::main(0, nullptr)); })
        .staticMethod(
            "create",
            [](std::span<const talvi::Dynamic>) { return talvi::Dynamic(ApplicationMain::create(nullptr)); })
        .staticMethod("start", &ApplicationMain::start);
}

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::metaValues() {
    static const std::vector<std::pair<std::string, std::string>> meta{
        {"build", "2"},
        {"company", "Quendel"},
        {"file", "TalviEngine"},
        {"name", "Brisko: Talvi Engine"},
        {"packageName", "com.quendel.talviengine"},
        {"version", "0.2.7"},
    };
    return meta;
}

talvi::WindowAttributes ApplicationMain::windowAttributes() {
    talvi::WindowAttributes a;
    a.allowHighDPI = false;
    a.alwaysOnTop = false;
    a.borderless = false;
    a.fullscreen = false;
    a.height = 720;
    a.hidden = false;
    a.maximized = false;
    a.minimized = false;
    a.resizable = true;
    a.title = "Brisko: Talvi Engine";
    a.width = 1280;
    a.context.antialiasing = 0;
    a.context.background = 0;
    a.context.colorDepth = 32;
    a.context.depth = true;
    a.context.hardware = true;
    a.context.stencil = true;
    a.context.vsync = false;
    return a;
}

namespace {
// Copies configuration fields over the window attributes of the same name.
void applyConfig(talvi::WindowAttributes& a, const StartupConfig& config) {
    for (auto& [key, value] : config) {
        // A key that is present with a null value keeps the default, and so does a key that
        // matches none of the names below.
        if (!value) continue;
        const std::string& v = *value;
        // Just "true" and "1" switch a flag on; other text, "True" included, switches it off.
        auto flag = [&] { return v == "true" || v == "1"; };
        if (key == "title")
            a.title = v;
        else if (key == "width")
            a.width = std::stoi(v);
        else if (key == "height")
            a.height = std::stoi(v);
        else if (key == "resizable")
            a.resizable = flag();
        else if (key == "fullscreen")
            a.fullscreen = flag();
        else if (key == "borderless")
            a.borderless = flag();
        else if (key == "hidden")
            a.hidden = flag();
        else if (key == "vsync")
            a.context.vsync = flag();
        else if (key == "antialiasing")
            a.context.antialiasing = std::stoi(v);
    }
}
} // namespace

void ApplicationMain::setup(const StartupConfig* config) {
    // Comes first because it registers the libraries and fills the two lists that the queue below
    // is built from.
    ManifestResources::init(config);

    auto attrs = windowAttributes();
    // The configuration is laid over the defaults, so a record with just "width" still opens 720
    // high.
    if (config) applyConfig(attrs, *config);
    auto& app = talvi::Application::initWindowed(attrs);
    talvi::connectEngineModules();
    for (auto& [k, v] : metaValues())
        app.meta[k] = v;

    // The preloader: every library is loaded before the first screen.
    std::vector<std::string> queue = ManifestResources::preloadLibraries;
    // Libraries already loaded go first, those still to load after them.
    queue.insert(queue.end(), ManifestResources::preloadLibraryNames.begin(),
                 ManifestResources::preloadLibraryNames.end());
    preloadProgress = {0, int(queue.size())};
    for (auto& name : queue) {
        if (!talvi::Assets::isLoaded(name)) talvi::Assets::loadLibrary(name);
        // Counts a library that was already loaded too, so the first number ends equal to the
        // total: nine queued libraries go from 0, 9 to 9, 9.
        preloadProgress.first++;
    }
    start();
}

void ApplicationMain::start() {
    // Creates Main::instance and its game, which the lines below and the loop in create depend on.
    Main::main();
    auto* app = talvi::Application::current();
    // These values stay in use when the application has no window.
    int w = 1280, h = 720;
    if (app->window()) app->window()->drawableSize(w, h);
    // The state can be null here; the resize is then left out.
    if (auto& st = Main::instance->game->state) st->onResize(w, h);
}

int ApplicationMain::create(const StartupConfig* config) {
    setup(config);
    int code = Main::instance->game->run();
    // Listeners run while the game and the application still exist. The game goes next, then the
    // application it runs on, and SDL last.
    talvi::Application::onExit.dispatch();
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    return code;
}

std::string ApplicationMain::errorText(std::exception_ptr error) {
    // std::rethrow_exception must not be given a null pointer, so null is answered before the try.
    if (!error) return "null";
    try {
        // Throwing the error again is how its type is found: the first matching handler below
        // supplies the text, and the catch-all takes what is neither a standard exception, a
        // string nor a null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "null";
    } catch (std::nullptr_t) {
        return "null";
    } catch (...) {
        return "unknown error";
    }
}

int ApplicationMain::reportUncaught(std::exception_ptr error) {
    talvi::AlertService::current().alert("Error", errorText(error));
    return -1;
}

int ApplicationMain::main(int, char**) {
    try {
        // Registration sits inside the try, so an error there is reported like one from the loop.
        // It precedes create so that names resolve once the first state runs.
        registerGameClasses();
        talvi::registerEngineTypes();
        return create(nullptr);
    } catch (...) {
        return reportUncaught(std::current_exception());
    }
}
