#include "engine/tween/FlxTimer.h"

#include "engine/core/EngineHooks.h"

#include <algorithm>

FlxTimerManager FlxTimer::globalManager;

namespace {
struct Registrar {
    Registrar() {
        talvi::engineHooks().preUpdate.add(10,
                                           [](double elapsed) { FlxTimer::globalManager.update(elapsed); });
        talvi::engineHooks().stateSwitch.add(10, [] { FlxTimer::globalManager.clear(); });
    }
} registrar;

// Runs the callback of a timer whose loop ended; a finished timer leaves its manager first, so the
// callback may reset it.
void fire(FlxTimer& timer) {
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
    ++generation_;
    finished = false;
    active = true;
    manager_->add(shared_from_this());
    return *this;
}

FlxTimer& FlxTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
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
    while (counter_ >= time && !finished) {
        counter_ -= time;
        ++loopsCounter_;
        if (loops > 0 && loopsCounter_ >= loops) finished = true;
    }
    if (finished) counter_ = time;
    return true;
}

void FlxTimerManager::update(double elapsed) {
    auto snapshot = timers_;
    std::vector<std::pair<std::shared_ptr<FlxTimer>, unsigned>> fired;
    for (auto& t : snapshot)
        if (t->inManager_ && t->active && t->update(elapsed)) fired.emplace_back(t, t->generation_);
    for (auto& [t, generation] : fired)
        if (t->inManager_ && t->generation_ == generation) fire(*t);
}

void FlxTimerManager::add(const std::shared_ptr<FlxTimer>& timer) {
    if (!timer || timer->inManager_) return;
    timer->inManager_ = true;
    timers_.push_back(timer);
}

void FlxTimerManager::remove(FlxTimer& timer) {
    if (!timer.inManager_) return;
    timer.inManager_ = false;
    std::erase_if(timers_, [&](const std::shared_ptr<FlxTimer>& t) { return t.get() == &timer; });
}

void FlxTimerManager::clear() {
    auto all = std::move(timers_);
    timers_.clear();
    for (auto& t : all) {
        t->inManager_ = false;
        t->active = false;
    }
}

void FlxTimerManager::completeAll() {
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        if (!t->inManager_ || !t->active || t->loops == 0) continue;
        t->loopsCounter_ = t->loops;
        t->counter_ = t->time;
        t->finished = true;
        fire(*t);
    }
}

void FlxTimerManager::forEach(const std::function<void(FlxTimer&)>& fn) const {
    auto snapshot = timers_;
    for (auto& t : snapshot)
        if (t->inManager_) fn(*t);
}
