#pragma once
#include "engine/core/FlxRandom.h"
#include "engine/core/FlxSignal.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>

#include <memory>
#include <vector>

class FlxGame;
class FlxState;
class FlxCamera;
// Front ends defined by their own modules (a program that uses one links that module):
class FlxSoundFrontEnd;  // engine/sound
class FlxKeyboard;       // engine/input
class FlxMouse;          // engine/input
class FlxGamepadManager; // engine/input
class CameraFrontEnd;    // engine/display
class BitmapFrontEnd;    // engine/display
class FlxSave;           // engine/save

// Game-wide signals game code may listen to.
struct FlxSignalFrontEnd {
    FlxSignal preStateSwitch, postStateSwitch, preStateCreate, preUpdate, postUpdate, preDraw, postDraw,
        focusGained, focusLost;
    FlxTypedSignal<int, int> gameResized;
};

// The global access point of the engine.
class FlxG {
    TALVI_REFLECT_STRUCT(FlxG)

  public:
    static int width, height;  // game size in game pixels
    static double elapsed;     // seconds covered by the current update
    static double maxElapsed;  // cap of elapsed (0.1 s)
    static bool fixedTimestep; // elapsed is always 1 / updateFramerate
    static bool autoPause;     // focus loss holds the game until focus returns
    static double timeScale;

    static FlxGame* game;
    static FlxRandom random;
    static FlxSignalFrontEnd signals;

    static FlxSoundFrontEnd sound;
    static FlxKeyboard keys;
    static FlxMouse mouse;
    static FlxGamepadManager gamepads;
    static CameraFrontEnd cameras;
    static std::shared_ptr<FlxCamera> camera; // the first camera
    static BitmapFrontEnd bitmap;
    static FlxSave save;

    static int getUpdateFramerate();
    static int getDrawFramerate();
    // The draw rate never exceeds the update rate: raise the update rate first.
    static void setUpdateFramerate(int fps);
    static void setDrawFramerate(int fps);

    static std::shared_ptr<FlxState> state();
    // The switch is performed at the start of the next update.
    static void switchState(std::shared_ptr<FlxState> next);
    // A new instance of the current state's class.
    static void resetState();

    static bool fullscreen();
    static void setFullscreen(bool on);
};
