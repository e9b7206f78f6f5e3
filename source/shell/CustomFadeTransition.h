#pragma once
#include "shell/MusicBeatSubstate.h"

#include <functional>
#include <memory>

class FlxSprite;
class FlxTween;
class FlxCamera;

// The one screen transition: a black gradient with a solid block attached, sliding down the screen.
// A fade-in uncovers the screen and closes itself; a fade-out covers it and then runs finishCallback.
class CustomFadeTransition : public MusicBeatSubstate {
    TALVI_REFLECT(CustomFadeTransition, MusicBeatSubstate)
  public:
    CustomFadeTransition(double duration, bool isTransIn);

    std::shared_ptr<FlxTween> leTween; // the fade-out's tween; null for a fade-in
    bool isTransIn = false;
    std::shared_ptr<FlxSprite> transBlack;
    std::shared_ptr<FlxSprite> transGradient;

    static std::function<void()> finishCallback;
    // Camera of the next transition only; taken and cleared by the next one made.
    static std::shared_ptr<FlxCamera> nextCamera;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    struct Geometry {
        int width, height; // of the gradient; the block is height + 400 tall
        double x;          // of both sprites
    };
    // Sizes for a main camera zoom (limited to 0.05 .. 1) and a game size.
    static Geometry geometry(double cameraZoom, int gameWidth, int gameHeight);

  private:
    void attachBlock();
    double duration_ = 0;
    bool built_ = false;
};
