#pragma once
#include "engine/core/ActiveList.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class FlxTimer;
class FlxTimerManager;

using TimerCallback = std::function<void(FlxTimer&)>;

// Calls back after `time` seconds, `loops` times (0: without end). Held by shared_ptr; start()
// hands it to its manager. However many loops pass within one frame, the callback runs at most
// once that frame, and the loop counters count them all.
class FlxTimer : public std::enable_shared_from_this<FlxTimer> {
  public:
    static FlxTimerManager globalManager;

    explicit FlxTimer(FlxTimerManager* manager = nullptr);

    double time = 0; // seconds per loop
    int loops = 0;   // 0: endless
    bool active = false;
    bool finished = false;
    TimerCallback onComplete;

    // Starts (again) from the beginning.
    FlxTimer& start(double time = 1, TimerCallback onComplete = {}, int loops = 1);
    // Restarts with the same callback and loops, with a new time when one is given (>= 0);
    // allowed inside the callback.
    FlxTimer& reset(double newTime = -1);
    // No further firing; leaves the manager.
    void cancel();
    // cancel(), and the callback is dropped.
    void destroy();

    double elapsedTime() const { return counter_; }
    double timeLeft() const { return time - counter_; }
    // Progress through the current loop, 0 to 1.
    double progress() const { return time > 0 ? counter_ / time : 0; }
    int elapsedLoops() const { return loopsCounter_; }
    // loops minus the loops run so far (negative for an endless timer).
    int loopsLeft() const { return loops - loopsCounter_; }

    FlxTimerManager* manager() const { return manager_; }

    // Advances the counters; true when at least one loop ended.
    bool update(double elapsed);

  private:
    friend class FlxTimerManager;
    FlxTimerManager* manager_;
    double counter_ = 0;
    int loopsCounter_ = 0;
    unsigned generation_ = 0; // counts starts, so a restart in another callback is not fired
};

class FlxTimerManager {
  public:
    // Advances every active timer, then runs the callbacks of those whose loop ended.
    void update(double elapsed);
    void add(const std::shared_ptr<FlxTimer>& timer);
    void remove(FlxTimer& timer);
    // Cancels every timer (no callbacks).
    void clear();
    // Fires every finite timer's remaining loops at once: one callback each.
    void completeAll();
    void forEach(const std::function<void(FlxTimer&)>& fn) const;
    size_t size() const { return timers_.size(); }
    bool contains(const FlxTimer& timer) const { return timers_.contains(timer); }

  private:
    talvi::ActiveList<FlxTimer> timers_;
    std::deque<std::vector<std::pair<std::shared_ptr<FlxTimer>, unsigned>>> fired_; // one per nesting depth
    size_t depth_ = 0;
};
