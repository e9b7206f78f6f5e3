#pragma once
#include "engine/core/ActiveList.h"

#include <functional>
#include <memory>
#include <vector>

class FlxTween;

// Updates its tweens each frame. Tweens may be started, cancelled or restarted from inside their
// own callbacks (an ActiveList).
class FlxTweenManager {
  public:
    void update(double elapsed);
    void add(const std::shared_ptr<FlxTween>& tween);
    void remove(FlxTween& tween);
    // Cancels every tween (no callbacks).
    void clear();
    // Completes every tween that is not looping.
    void completeAll();
    void forEach(const std::function<void(FlxTween&)>& fn) const;
    size_t size() const { return tweens_.size(); }
    bool contains(const FlxTween& tween) const { return tweens_.contains(tween); }

  private:
    talvi::ActiveList<FlxTween> tweens_;
};
