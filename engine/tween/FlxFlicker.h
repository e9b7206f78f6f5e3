#pragma once
#include <functional>
#include <memory>

class FlxObject;
class FlxTimer;

// Blinks an object: its visibility toggles every `interval` seconds for `duration` seconds (0: until
// stopped), then it takes the end visibility and the completion callback runs. One flicker per object.
class FlxFlicker : public std::enable_shared_from_this<FlxFlicker> {
  public:
    using Callback = std::function<void(FlxFlicker&)>;

    // A flicker already running on the object goes on unless forceRestart (then it stops first).
    static std::shared_ptr<FlxFlicker> flicker(const std::shared_ptr<FlxObject>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true, Callback completionCallback = {},
                                               Callback progressCallback = {});
    static bool isFlickering(const FlxObject& object);
    // Ends the object's flicker; the object is left visible, no callback runs.
    static void stopFlickering(const FlxObject& object);

    std::weak_ptr<FlxObject> object;
    double duration = 0, interval = 0;
    bool endVisibility = true;
    Callback completionCallback, progressCallback;
    std::shared_ptr<FlxTimer> timer;

    void stop();

  private:
    void tick(FlxTimer& t);
    void release();
};
