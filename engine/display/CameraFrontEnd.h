#pragma once
#include "engine/core/FlxG.h"
#include "engine/core/SnapshotBuffers.h"
#include "engine/display/FlxCamera.h"

#include <memory>
#include <vector>

class FlxBasic;

// The camera list (FlxG::cameras). Cameras draw in list order; FlxG::camera is the first one.
// A state switch resets the list to one new default camera.
class CameraFrontEnd {
  public:
    std::vector<std::shared_ptr<FlxCamera>> list;
    uint32_t bgColor = FlxColor::BLACK; // background of cameras made by reset

    // The list becomes the one camera (a new one when null); it becomes FlxG::camera and the only
    // default camera.
    std::shared_ptr<FlxCamera> reset(std::shared_ptr<FlxCamera> newCamera = nullptr);
    // Appends a camera (drawn above the earlier ones); with defaultDrawTarget it also joins the default
    // cameras.
    std::shared_ptr<FlxCamera> add(std::shared_ptr<FlxCamera> camera, bool defaultDrawTarget = false);
    void remove(const std::shared_ptr<FlxCamera>& camera, bool destroy = true);
    // Makes sure a camera exists (a first draw outside a running game).
    void ensureDefault();

    void update(double elapsed);
    void clearDrawQueues();
    void render();

    void flash(uint32_t color = FlxColor::WHITE, double duration = 1,
               std::function<void()> onComplete = nullptr, bool force = false);
    void fade(uint32_t color = FlxColor::BLACK, double duration = 1, bool fadeIn = false,
              std::function<void()> onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
               bool force = true, FlxAxes axes = FlxAxes::XY);

  private:
    talvi::SnapshotBuffers<std::shared_ptr<FlxCamera>> updates_;
};

namespace talvi {
// The cameras an object draws on: its own, else those of the group drawing it, else the defaults.
const std::vector<std::shared_ptr<FlxCamera>>& drawCamerasFor(const FlxBasic& object);
} // namespace talvi
