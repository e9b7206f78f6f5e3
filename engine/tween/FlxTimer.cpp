/*
 * Timers are advanced by a manager once per frame and call back when a loop ends. The manager
 * works in two passes: it moves all counters and notes which timers are due, then fires those
 * still present and not restarted since. Callbacks may therefore start, reset or cancel timers,
 * and even update the manager again. The global manager is driven by the engine's pre-update hook
 * and emptied on a state switch.
 */
#include "engine/tween/FlxTimer.h"

#include "engine/core/EngineHooks.h"

#include <algorithm>

FlxTimerManager FlxTimer::globalManager;

namespace {
// Registers the hooks during static initialisation; the manager is defined above it and so is
// constructed first.
struct Registrar {
    Registrar() {
        talvi::engineHooks().preUpdate.add(talvi::hookOrder::TIMERS,
                                           [](double elapsed) { FlxTimer::globalManager.update(elapsed); });
        talvi::engineHooks().stateSwitch.add(talvi::hookOrder::TIMERS,
                                             [] { FlxTimer::globalManager.clear(); });
    }
} registrar;

// Runs the callback of a timer whose loop ended; a finished timer leaves its manager first, so the
// callback may reset it.
void fire(FlxTimer& timer) {
    // cancel() may drop the last reference, the manager's, while the timer is still needed.
    auto keep = timer.shared_from_this();
    if (timer.finished) timer.cancel();
    if (timer.onComplete) {
        auto cb = timer.onComplete; // the callback may replace itself
        cb(timer);
    }
}
} // namespace

FlxTimer::FlxTimer(FlxTimerManager* manager) : manager_(manager ? manager : &globalManager) {}

FlxTimer& FlxTimer::start(double time_, TimerCallback onComplete_, int loops_) {
    time = std::max(0.0, time_);
    loops = std::max(0, loops_);
    onComplete = std::move(onComplete_);
    counter_ = 0;
    loopsCounter_ = 0;
    // Makes any entry noted for this timer earlier in the frame stale, so the old due loop does
    // not fire the new run.
    ++generation_;
    finished = false;
    active = true;
    // Needs a timer owned by a shared_ptr; shared_from_this() throws otherwise.
    manager_->add(shared_from_this());
    return *this;
}

FlxTimer& FlxTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    // The callback is passed as a copy, so start() can move it back into the same member.
    return start(newTime, onComplete, loops);
}

void FlxTimer::cancel() {
    active = false;
    manager_->remove(*this);
}

void FlxTimer::destroy() {
    cancel();
    onComplete = nullptr;
}

bool FlxTimer::update(double elapsed) {
    if (!active || finished) return false;
    counter_ += elapsed;
    if (counter_ < time) return false;
    if (time <= 0) {
        // A zero-length loop ends once per frame rather than without end.
        counter_ = 0;
        ++loopsCounter_;
        if (loops > 0 && loopsCounter_ >= loops) finished = true;
        return true;
    }
    // With time 0.5, an elapsed 1.75 counts three loops and leaves 0.25 on the counter for the
    // next frame.
    while (counter_ >= time && !finished) {
        counter_ -= time;
        ++loopsCounter_;
        if (loops > 0 && loopsCounter_ >= loops) finished = true;
    }
    // Leaves a finished timer with progress 1 and no time left, whatever the overshoot.
    if (finished) counter_ = time;
    return true;
}

void FlxTimerManager::update(double elapsed) {
    // The list of this depth is kept between frames (an update from a callback takes the next one).
    if (depth_ == fired_.size()) fired_.emplace_back();
    // Appending to a deque keeps references to its elements valid, so a nested update can add a
    // list while this one is in use.
    auto& fired = fired_[depth_];
    ++depth_;
    struct Done {
        FlxTimerManager* self;
        std::vector<std::pair<std::shared_ptr<FlxTimer>, unsigned>>* fired;
        // Runs on an exception too, so a throwing callback cannot leave the depth raised.
        ~Done() {
            fired->clear();
            --self->depth_;
        }
    } done{this, &fired};
    timers_.forEach([&](const std::shared_ptr<FlxTimer>& t) {
        if (t->active && t->update(elapsed)) fired.emplace_back(t, t->generation_);
    });
    for (auto& [t, generation] : fired)
        if (contains(*t) && t->generation_ == generation) fire(*t);
}

void FlxTimerManager::add(const std::shared_ptr<FlxTimer>& timer) {
    timers_.add(timer);
}

void FlxTimerManager::remove(FlxTimer& timer) {
    timers_.remove(timer);
}

void FlxTimerManager::clear() {
    for (auto& t : timers_.takeAll())
        t->active = false;
}

void FlxTimerManager::completeAll() {
    timers_.forEach([](const std::shared_ptr<FlxTimer>& t) {
        // Endless timers have no last loop to jump to and keep running.
        if (!t->active || t->loops == 0) return;
        t->loopsCounter_ = t->loops;
        t->counter_ = t->time;
        // Makes fire() take the timer out of its manager before the callback.
        t->finished = true;
        fire(*t);
    });
}

void FlxTimerManager::forEach(const std::function<void(FlxTimer&)>& fn) const {
    timers_.forEach([&](const std::shared_ptr<FlxTimer>& t) { fn(*t); });
}
