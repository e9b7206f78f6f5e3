/*
 * Flickers live in a map from object address to flicker, and that map is what keeps them alive
 * while they run. Each one owns a timer whose callback toggles the object's visibility once per
 * firing. Starting, querying and stopping all go through a lookup that first discards stale
 * entries, and every ending removes the entry.
 */
#include "engine/tween/FlxFlicker.h"

#include "engine/core/FlxObject.h"
#include "engine/tween/FlxTimer.h"

#include <cmath>
#include <map>

namespace {
std::map<const FlxObject*, std::shared_ptr<FlxFlicker>>& bound() {
    static std::map<const FlxObject*, std::shared_ptr<FlxFlicker>> m;
    return m;
}

// Entries whose timer no longer runs (cancelled with the global timers, or their object gone) are stale.
std::shared_ptr<FlxFlicker> running(const FlxObject& object) {
    auto& m = bound();
    auto it = m.find(&object);
    if (it == m.end()) return nullptr;
    auto f = it->second;
    // The expiry test also covers a new object at the address of a freed one, which would
    // otherwise inherit its entry.
    if (f->object.expired() || !f->timer || !f->timer->active) {
        m.erase(it);
        return nullptr;
    }
    return f;
}
} // namespace

std::shared_ptr<FlxFlicker> FlxFlicker::flicker(const std::shared_ptr<FlxObject>& obj, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                Callback completionCallback, Callback progressCallback) {
    if (!obj) return nullptr;
    if (auto existing = running(*obj)) {
        if (!forceRestart) return existing;
        existing->stop();
    }
    auto f = std::make_shared<FlxFlicker>();
    f->object = obj;
    f->duration = duration;
    f->interval = interval;
    f->endVisibility = endVisibility;
    f->completionCallback = std::move(completionCallback);
    f->progressCallback = std::move(progressCallback);
    f->timer = std::make_shared<FlxTimer>();
    // The small term absorbs rounding: 0.3 / 0.1 comes out just below 3 and would floor to 2. A
    // positive duration shorter than one interval still gets one loop below, because 0 would mean
    // endless.
    int loops = interval > 0 ? static_cast<int>(std::floor(duration / interval + 1e-9)) : 0;
    // The flicker owns the timer and the timer owns this callback, so a strong capture would be a
    // cycle.
    std::weak_ptr<FlxFlicker> weak = f;
    f->timer->start(
        interval,
        [weak](FlxTimer& t) {
            if (auto self = weak.lock()) self->tick(t);
        },
        std::max(loops, duration > 0 ? 1 : 0));
    bound()[obj.get()] = f;
    return f;
}

bool FlxFlicker::isFlickering(const FlxObject& object) {
    return running(object) != nullptr;
}

void FlxFlicker::stopFlickering(const FlxObject& object) {
    if (auto f = running(object)) f->stop();
}

void FlxFlicker::tick(FlxTimer& t) {
    // release() drops the map's reference, yet members are still used after it.
    auto keep = shared_from_this();
    auto obj = object.lock();
    if (!obj || obj->isDestroyed()) {
        t.cancel();
        release();
        return;
    }
    obj->visible = !obj->visible;
    if (progressCallback) progressCallback(*this);
    if (t.loops > 0 && t.loopsLeft() <= 0) {
        // Overrides the last toggle, whose result depends on how many firings there were.
        obj->visible = endVisibility;
        release();
        if (completionCallback) completionCallback(*this);
    }
}

void FlxFlicker::stop() {
    if (timer) timer->cancel();
    // Ignores endVisibility, which applies only to a flicker that runs its full length.
    if (auto obj = object.lock()) obj->visible = true;
    release();
}

// Searches by flicker rather than by object, because the object may already be gone.
void FlxFlicker::release() {
    auto& m = bound();
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it->second.get() == this) {
            m.erase(it);
            break;
        }
}
