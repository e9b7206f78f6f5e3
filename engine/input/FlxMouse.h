#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/input/FlxInputState.h"

#include <SDL_events.h>
#include <functional>
#include <memory>

class FlxBasic;
class FlxCamera;

namespace talvi {

// Where the letterboxed game area lies in a window: the same fit the renderer uses (aspect kept,
// centred, in drawable pixels). Window coordinates in, game pixels out.
struct Letterbox {
    int windowW = 0, windowH = 0;     // window size in window coordinates (mouse events)
    int drawableW = 0, drawableH = 0; // the same window in device pixels
    int gameW = 0, gameH = 0;
    FlxPoint toGame(double wx, double wy) const;
};

// Camera conversions, provided by the display module (input cannot see cameras).
struct MouseCameraMapping {
    // A game-screen point in the camera's own screen space (its position and zoom applied).
    std::function<FlxPoint(const std::shared_ptr<FlxCamera>& camera, FlxPoint screen)> toCameraScreen;
    // A game-screen point in world coordinates through the camera (scroll too).
    std::function<FlxPoint(const std::shared_ptr<FlxCamera>& camera, FlxPoint screen)> toWorld;
};

} // namespace talvi

// The mouse: position in game pixels, three buttons per frame, the wheel in whole notches.
// The one instance is FlxG::mouse.
class FlxMouse {
    TALVI_REFLECT_STRUCT(FlxMouse)

  public:
    enum Button { LEFT, MIDDLE, RIGHT };

    // Game-screen position (game pixels, through the letterbox).
    double screenX = 0, screenY = 0;
    // World position through the default camera (the screen position until cameras provide a mapping).
    double x = 0, y = 0;
    // Notches turned this frame: +1 per notch away from the user (up).
    int wheel = 0;
    bool enabled = true;

    bool pressed() const { return check(LEFT, FlxInputState::PRESSED); }
    bool justPressed() const { return check(LEFT, FlxInputState::JUST_PRESSED); }
    bool justReleased() const { return check(LEFT, FlxInputState::JUST_RELEASED); }
    bool pressedMiddle() const { return check(MIDDLE, FlxInputState::PRESSED); }
    bool justPressedMiddle() const { return check(MIDDLE, FlxInputState::JUST_PRESSED); }
    bool justReleasedMiddle() const { return check(MIDDLE, FlxInputState::JUST_RELEASED); }
    bool pressedRight() const { return check(RIGHT, FlxInputState::PRESSED); }
    bool justPressedRight() const { return check(RIGHT, FlxInputState::JUST_PRESSED); }
    bool justReleasedRight() const { return check(RIGHT, FlxInputState::JUST_RELEASED); }
    bool check(int button, int state) const;

    // Moved since the previous frame.
    bool justMoved() const { return justMoved_; }

    // Through the mapping: the camera's screen space / world. A null camera gives the game screen for
    // the screen position and the default camera's world for the world position (the mapping itself
    // takes a null camera for the default one).
    FlxPoint getScreenPosition(const std::shared_ptr<FlxCamera>& camera = nullptr) const;
    FlxPoint getWorldPosition(const std::shared_ptr<FlxCamera>& camera = nullptr) const;
    static talvi::MouseCameraMapping cameraMapping;
    // Whether the pointer lies on an object's box (its scroll factor applied) or on any existing member
    // of a group, seen through the camera (null: the default camera). A sprite group counts by the box
    // of its position and size.
    bool overlaps(const FlxBasic& target, const std::shared_ptr<FlxCamera>& camera = nullptr) const;

    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Frame plumbing.
    void handleEvent(const SDL_Event& e);
    void beginFrame();
    void clearJust();
    void reset();
    // The letterbox used to map event coordinates; by default read from the application's window
    // (identity without one). Tests set a fixed one.
    std::function<talvi::Letterbox()> letterbox;

  private:
    void moveTo(double wx, double wy);
    talvi::InputFlags buttons_[3];
    bool justMoved_ = false;
    bool visible_ = true;
};
