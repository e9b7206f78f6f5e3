#pragma once
#include "engine/tween/FlxEase.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvi {
class Reflectable;
}
class FlxTween;
class FlxTweenManager;
class VarTween;
class NumTween;
class ColorTween;
class FlxSprite;

enum class FlxTweenType {
    PERSIST,  // stops at its end and stays with its manager, ready for start()
    LOOPING,  // starts over at each end
    PINGPONG, // runs back and forth
    ONESHOT,  // ends once and leaves its manager
    BACKWARD, // like ONESHOT, from the end values to the start values
};

using TweenCallback = std::function<void(FlxTween&)>;

struct TweenOptions {
    FlxTweenType type = FlxTweenType::ONESHOT;
    EaseFunction ease = nullptr; // null: linear
    double startDelay = 0;       // seconds before the first run
    double loopDelay = 0;        // seconds between runs of a looping or ping-pong tween
    TweenCallback onStart = {}, onUpdate = {}, onComplete = {};
};

// One numeric field reached through typed accessors.
struct TweenProperty {
    std::string name; // for traces
    std::function<double()> get;
    std::function<void(double)> set;
    double to = 0;
};

// Motion of values over time, shaped by an ease. Held by shared_ptr; a manager updates it each
// frame. Targets are held weakly: a target that is gone (or destroyed) ends the tween quietly.
class FlxTween : public std::enable_shared_from_this<FlxTween> {
  public:
    static FlxTweenManager globalManager;

    // Fields of an engine object by name ("x", "alpha", "scale.x", "zoom", or any registered field).
    // Names are resolved on the first step; a name the object lacks is traced and skipped.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<talvi::Reflectable>& target,
                                           std::vector<std::pair<std::string, double>> values,
                                           double duration, TweenOptions options = {});
    // The same with the values written in place: a tween made this way allocates nothing once tweens
    // of its kind came and went.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<talvi::Reflectable>& target,
                                           std::initializer_list<std::pair<std::string_view, double>> values,
                                           double duration, TweenOptions options = {});
    // Fields reached through accessors; `life` is the owner whose expiry ends the tween.
    static std::shared_ptr<VarTween> tween(std::weak_ptr<const void> life,
                                           std::vector<TweenProperty> properties, double duration,
                                           TweenOptions options = {});
    // A value from `from` to `to` handed to `tweenFunction` at each step.
    static std::shared_ptr<NumTween> num(double from, double to, double duration, TweenOptions options,
                                         std::function<void(double)> tweenFunction);
    // The four ARGB channels from `from` to `to`; at each step the sprite's colour becomes the
    // result and its alpha the result's top byte / 255. Without a sprite it still runs and completes.
    static std::shared_ptr<ColorTween> color(const std::shared_ptr<FlxSprite>& sprite, double duration,
                                             uint32_t from, uint32_t to, TweenOptions options = {});

    virtual ~FlxTween() = default;

    FlxTweenType type = FlxTweenType::ONESHOT;
    EaseFunction ease = nullptr;
    double startDelay = 0, loopDelay = 0;
    TweenCallback onStart, onUpdate, onComplete;
    double duration = 0;
    bool active = false;   // false holds the tween where it is
    bool finished = false; // ran to its end (a one-shot or persisting tween)
    bool backward = false; // the current run goes from the end values to the start values
    double scale = 0;      // the eased progress of the current run (0 to 1, may overshoot)
    int executions = 0;    // runs completed

    // The unshaped progress of the current run, 0 to 1.
    double percent() const;
    bool cancelled() const { return cancelled_; }
    FlxTweenManager* manager() const { return manager_; }

    // Starts (again) from the beginning and joins the manager.
    FlxTween& start();
    // Stops where it is without completion and leaves the manager.
    void cancel();
    // Sets the end state at once and completes (for a one-shot: runs onComplete and leaves).
    void complete();

    virtual void update(double elapsed);

  protected:
    explicit FlxTween(FlxTweenManager* manager, double duration, TweenOptions options);
    // Called on the first step of every start (after the start delay): capture start values.
    virtual void begin() {}
    // Apply `scale` to the targets.
    virtual void apply() = 0;
    // False when the target is gone: the tween ends without callbacks.
    virtual bool targetAlive() const { return true; }

  private:
    friend class FlxTweenManager;
    void finishRun(double overflow);

    bool inManager() const;

    FlxTweenManager* manager_;
    bool begun_ = false;
    bool cancelled_ = false;
    double seconds_ = 0; // since the current run (with its delay) began
};
