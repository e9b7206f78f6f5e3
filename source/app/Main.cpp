/*
 * Builds and tears down the display root. The static main creates the one Main object, and its
 * init goes through setupGame, which fits the game to the stage, creates the FlxGame and puts the
 * frame-rate counter over it. root_ owns the object, while instance is a plain pointer to it for
 * other code and is valid only between main and shutdown.
 */
#include "app/Main.h"

#include "engine/core/Application.h"
#include "engine/display/FPS.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"
#include "shell/CustomFadeTransition.h"

#include <cmath>

std::shared_ptr<FPS> Main::fpsVar;
Main* Main::instance = nullptr;
std::unique_ptr<Main> Main::root_;

namespace {
StateFactory titleFactory() {
    // Makes a new title state on each call, so the game gets a fresh one whenever it uses the
    // factory.
    return [] { return makeState<TitleState>(); };
}
} // namespace

Main::Main() : initialState(titleFactory()) {}

DocumentClass::DocumentClass() = default;

// A factory has no readable form, so initialState is published as a fixed class name, without a
// setter.
void Main::registerType(talvi::TypeBuilder<Main>& t) {
    t.name("Main")
        .field("gameWidth", &Main::gameWidth)
        .field("gameHeight", &Main::gameHeight)
        .property("initialState", [](Main&) { return std::string("TitleState"); })
        .field("zoom", &Main::zoom)
        .field("framerate", &Main::framerate)
        .field("skipSplash", &Main::skipSplash)
        .field("startFullscreen", &Main::startFullscreen)
        .method("init", &Main::init)
        .method("setupGame", &Main::setupGame)
        .staticMethod("main", &Main::main)
        .staticProperty("fpsVar", [] { return talvi::DynConvert<std::shared_ptr<FPS>>::to(fpsVar); });
}

void talvi::TypeRegistration<FPS>::registerType(talvi::TypeBuilder<FPS>& t) {
    t.name("FPS")
        .field("x", &FPS::x)
        .field("y", &FPS::y)
        .field("textColor", &FPS::textColor)
        .field("visible", &FPS::visible)
        .property("currentFPS", [](FPS& f) { return f.currentFPS(); })
        .property("text", [](FPS& f) { return f.text(); });
}

void DocumentClass::registerType(talvi::TypeBuilder<DocumentClass>& t) {
    t.name("DocumentClass");
}

void Main::main() {
    root_ = std::make_unique<Main>();
    // Set before init runs, so code reached from setupGame can already use Main::instance.
    instance = root_.get();
    // The root is on the stage at once, so init runs now.
    root_->init();
}

void Main::init() {
    setupGame();
}

void Main::shutdown() {
    // Cleared before the root is destroyed, so no destructor run by the reset finds a
    // half-destroyed root through it.
    instance = nullptr;
    // A fade still on its way holds the next screen; free it while the game it reaches still stands.
    CustomFadeTransition::finishCallback = nullptr;
    root_.reset();
    // The counter is uninstalled while the pointer still holds it. Emptying fpsVar afterwards
    // makes the next setupGame build a new one.
    if (fpsVar) FPS::uninstall(fpsVar);
    fpsVar.reset();
}

Main::Fit Main::fitZoom(int stageWidth, int stageHeight, int gw, int gh) {
    double ratioX = double(stageWidth) / gw;
    double ratioY = double(stageHeight) / gh;
    // A 1920x1200 stage with a 1280x720 game has ratios 1.5 and about 1.67. The zoom is 1.5 and
    // the game becomes 1280x800, rounded up so no strip stays uncovered.
    double z = std::min(ratioX, ratioY);
    return {z, int(std::ceil(stageWidth / z)), int(std::ceil(stageHeight / z))};
}

void Main::setupGame() {
    int stageWidth = 1280, stageHeight = 720;
    if (auto* app = talvi::Application::current(); app && app->window())
        app->window()->drawableSize(stageWidth, stageHeight);
    // The fitted zoom replaces -1, so a later call on the same object keeps its size.
    if (zoom == -1) {
        auto fit = fitZoom(stageWidth, stageHeight, gameWidth, gameHeight);
        zoom = fit.zoom;
        gameWidth = fit.gameWidth;
        gameHeight = fit.gameHeight;
    }
    initialState = titleFactory();
    ClientPrefs::loadDefaultKeys();
    game = std::make_unique<FlxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate,
                                     skipSplash, startFullscreen);
    // Above the game; the counter always exists, shown or not.
    if (!fpsVar) {
        fpsVar = std::make_shared<FPS>(10, 3, 0xFFFFFF);
        FPS::install(fpsVar);
    }
    // Applied on each call, also when the counter already existed.
    fpsVar->visible = ClientPrefs::showFPS;
}
