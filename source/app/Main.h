#pragma once
#include "engine/core/FlxGame.h"
#include "engine/display/FPS.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>

// Scripts reach the frame-rate counter through Main.fpsVar (to hide it, move it, read the rate).
template <> struct talvi::TypeRegistration<FPS> { static void registerType(talvi::TypeBuilder<FPS>& type); };

// The program's display root: holds the game object and the frame-rate counter above it.
class Main {
    TALVI_REFLECT_STRUCT(Main)

  public:
    Main();

    int gameWidth = 1280;
    int gameHeight = 720;
    StateFactory initialState;
    double zoom = -1; // -1: fit the game to the stage
    int framerate = 120;
    bool skipSplash = true;
    bool startFullscreen = false;

    static std::shared_ptr<FPS> fpsVar;
    static Main* instance;

    std::unique_ptr<FlxGame> game;

    // Creates the root and puts it on the stage.
    static void main();
    // Destroys the root and its game (before the application goes).
    static void shutdown();
    void init();
    void setupGame();

    struct Fit {
        double zoom;
        int gameWidth, gameHeight;
    };
    // The fit-to-stage rule: the smaller ratio wins and the game grows to cover the stage.
    static Fit fitZoom(int stageWidth, int stageHeight, int gameWidth, int gameHeight);

  private:
    static std::unique_ptr<Main> root_;
};

// A document-root variant the start-up registers but does not use.
class DocumentClass : public Main {
    TALVI_REFLECT_STRUCT(DocumentClass)

  public:
    DocumentClass();
};
