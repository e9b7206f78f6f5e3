/*
 * Tweens turn elapsed time into an eased scale and hand it to a subclass that writes the value.
 * start() puts a tween in its manager, whose update passes through the delay, begin(), apply() and
 * the callbacks, and finishRun() then either ends the tween or sets up the next loop. Any callback
 * may cancel or restart the tween, so its state is tested again after each one. Tweens watch their
 * targets through weak references and cancel themselves once the target is gone. Property tweens
 * also recycle their memory and vectors.
 */
#include "engine/tween/FlxTween.h"

#include "engine/core/BlockPool.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxBasic.h"
#include "engine/sys/Trace.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTweenManager.h"
#include "engine/tween/NumTween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/VarTween.h"

#include <algorithm>
#include <cmath>

FlxTweenManager FlxTween::globalManager;

namespace {
// The global tweens run each frame before the state, and a state switch ends them.
struct Registrar {
    Registrar() {
        talvi::engineHooks().preUpdate.add(talvi::hookOrder::TWEENS,
                                           [](double elapsed) { FlxTween::globalManager.update(elapsed); });
        talvi::engineHooks().stateSwitch.add(talvi::hookOrder::TWEENS,
                                             [] { FlxTween::globalManager.clear(); });
    }
} registrar;
} // namespace

// ---- FlxTween ----------------------------------------------------------------------------------

FlxTween::FlxTween(FlxTweenManager* manager, double duration_, TweenOptions options)
    : type(options.type), ease(options.ease), startDelay(std::max(0.0, options.startDelay)),
      loopDelay(std::max(0.0, options.loopDelay)), onStart(std::move(options.onStart)),
      onUpdate(std::move(options.onUpdate)), onComplete(std::move(options.onComplete)),
      duration(std::max(0.0, duration_)), manager_(manager ? manager : &globalManager) {}

// Progress in time before easing, not the eased scale. It stays 0 during a delay: with a delay of
// 1 and a duration of 2, seconds_ = 2 gives 0.5.
double FlxTween::percent() const {
    double delay = executions > 0 ? loopDelay : startDelay;
    if (duration <= 0) return finished ? 1 : 0;
    return std::clamp((seconds_ - delay) / duration, 0.0, 1.0);
}

// Clearing begun_ makes the next run read its starting values afresh, so a restarted tween
// continues from wherever the target is now.
FlxTween& FlxTween::start() {
    seconds_ = 0;
    executions = 0;
    begun_ = false;
    finished = false;
    cancelled_ = false;
    backward = type == FlxTweenType::BACKWARD;
    // A backward tween starts at its end value, which is scale 1.
    scale = backward ? 1 : 0;
    active = true;
    manager_->add(shared_from_this());
    return *this;
}

bool FlxTween::inManager() const {
    return manager_->contains(*this);
}

// Runs no callback; onComplete belongs to runs that reach their end.
void FlxTween::cancel() {
    active = false;
    cancelled_ = true;
    manager_->remove(*this);
}

void FlxTween::complete() {
    // Does not ask for `active`, so a paused tween that is still in the manager can be completed.
    if (!inManager() || finished) return;
    if (!targetAlive()) {
        cancel();
        return;
    }
    // Completing during the delay still has to read the starting values, or apply() would work
    // from unset ones. onStart and onUpdate are skipped.
    if (!begun_) {
        begun_ = true;
        begin();
    }
    double delay = executions > 0 ? loopDelay : startDelay;
    seconds_ = delay + duration;
    // The curve is asked for its end value rather than assuming 1.
    scale = (ease ? ease(1) : 1);
    if (backward) scale = 1 - scale;
    apply();
    // Zero overflow: a looping tween begins its next run from the start of its loop delay.
    finishRun(0);
}

void FlxTween::update(double elapsed) {
    if (!active || finished) return;
    if (!targetAlive()) {
        cancel();
        return;
    }
    seconds_ += elapsed;
    double delay = executions > 0 ? loopDelay : startDelay;
    // Nothing is read or written while the delay lasts.
    if (seconds_ < delay) return;
    auto keep = shared_from_this(); // callbacks may drop the last outside reference
    // Starting values are read when the delay ends, not at start(), so changes made to the target
    // meanwhile count. begun_ stays set across loops, and later runs reuse the same values.
    if (!begun_) {
        begun_ = true;
        begin();
        if (onStart && executions == 0) onStart(*this);
        // onStart may have cancelled, paused or completed the tween.
        if (!active || finished || !inManager()) return;
    }
    double run = seconds_ - delay;
    // A zero duration jumps straight to the end and avoids dividing by zero.
    double p = duration > 0 ? std::min(1.0, run / duration) : 1.0;
    scale = ease ? ease(p) : p;
    // Flips the eased value, not the time: quadIn at p = 0.5 gives 0.25, and backward 0.75.
    if (backward) scale = 1 - scale;
    apply();
    if (onUpdate) onUpdate(*this);
    // Without this test a tween cancelled in onUpdate would still finish and call onComplete.
    if (!active || finished || !inManager()) return;
    if (run >= duration) finishRun(run - duration);
}

void FlxTween::finishRun(double overflow) {
    // complete() holds no reference of its own, and onComplete may drop the last one.
    auto keep = shared_from_this();
    // From here on the delay in force is loopDelay instead of startDelay.
    ++executions;
    bool ends =
        type == FlxTweenType::ONESHOT || type == FlxTweenType::BACKWARD || type == FlxTweenType::PERSIST;
    if (ends) {
        finished = true;
        active = false;
    } else {
        // Each run of a ping-pong goes the other way, so a full cycle is two runs and calls
        // onComplete twice.
        if (type == FlxTweenType::PINGPONG) backward = !backward;
        // The overshoot of this run counts toward the next, so loops keep their rhythm.
        seconds_ = duration > 0 ? std::fmod(overflow, duration) : 0;
    }
    if (onComplete) onComplete(*this);
    // A one-shot leaves unless its callback started it again.
    if (finished && type != FlxTweenType::PERSIST && inManager()) manager_->remove(*this);
}

// ---- factories ---------------------------------------------------------------------------------

namespace {
// Tweens by name come from a block pool, so the beats' and sections' tweens reuse the storage of
// those gone before (a block is free again only when no reference of any kind is left).
std::shared_ptr<VarTween> pooledTween(const std::shared_ptr<talvi::Reflectable>& target, double duration,
                                      TweenOptions options) {
    // The object and its reference counts share one pool block, which is why a weak reference also
    // holds the block back.
    return std::allocate_shared<VarTween>(talvi::PoolAllocator<VarTween>{}, &FlxTween::globalManager,
                                          duration, std::move(options), target);
}
// Hands over an empty vector that still has its capacity; without a spare, a new one is returned.
template <class T> std::vector<T> takeSpare(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    auto out = std::move(spares.back());
    spares.pop_back();
    return out;
}
} // namespace

// Names are only stored here and looked up in begin(). A null target gives an expired life, so the
// first update cancels the tween.
std::shared_ptr<VarTween> FlxTween::tween(const std::shared_ptr<talvi::Reflectable>& target,
                                          std::vector<std::pair<std::string, double>> values, double duration,
                                          TweenOptions options) {
    auto t = pooledTween(target, duration, std::move(options));
    t->object_ = target;
    t->named_ = std::move(values);
    t->fields_ = takeSpare(VarTween::spares().fields);
    t->start();
    return t;
}

std::shared_ptr<VarTween> FlxTween::tween(const std::shared_ptr<talvi::Reflectable>& target,
                                          std::initializer_list<std::pair<std::string_view, double>> values,
                                          double duration, TweenOptions options) {
    auto t = pooledTween(target, duration, std::move(options));
    t->object_ = target;
    auto& spares = VarTween::spares();
    t->named_ = takeSpare(spares.named);
    // The views may die with the caller's statement, so the names are copied into strings.
    for (const auto& [name, to] : values)
        t->named_.emplace_back(std::string(name), to);
    t->fields_ = takeSpare(spares.fields);
    t->start();
    return t;
}

std::shared_ptr<VarTween> FlxTween::tween(std::weak_ptr<const void> life,
                                          std::vector<TweenProperty> properties, double duration,
                                          TweenOptions options) {
    // `life` must refer to a living owner, or the first update cancels the tween.
    auto t = std::make_shared<VarTween>(&globalManager, duration, std::move(options), std::move(life));
    for (auto& p : properties)
        t->fields_.push_back({std::move(p), 0});
    // The accessors are already supplied, so begin() must not look up names.
    t->resolved_ = true;
    t->start();
    return t;
}

std::shared_ptr<NumTween> FlxTween::num(double from, double to, double duration, TweenOptions options,
                                        std::function<void(double)> tweenFunction) {
    auto t = std::make_shared<NumTween>(&globalManager, from, to, duration, std::move(options),
                                        std::move(tweenFunction));
    t->start();
    return t;
}

// ---- FlxTweenManager ---------------------------------------------------------------------------

void FlxTweenManager::update(double elapsed) {
    tweens_.forEach([&](const std::shared_ptr<FlxTween>& t) {
        // Paused tweens stay in the list and are passed over.
        if (t->manager_ == this && t->active) t->update(elapsed);
    });
}

void FlxTweenManager::add(const std::shared_ptr<FlxTween>& tween) {
    tweens_.add(tween);
}

void FlxTweenManager::remove(FlxTween& tween) {
    tweens_.remove(tween);
}

// Sets the flags of cancel() directly, because the list has been taken as a whole.
void FlxTweenManager::clear() {
    for (auto& t : tweens_.takeAll()) {
        t->active = false;
        t->cancelled_ = true;
    }
}

void FlxTweenManager::completeAll() {
    tweens_.forEach([](const std::shared_ptr<FlxTween>& t) {
        // Looping types have no final run, so they are left going.
        if (t->type != FlxTweenType::LOOPING && t->type != FlxTweenType::PINGPONG && t->active) t->complete();
    });
}

void FlxTweenManager::forEach(const std::function<void(FlxTween&)>& fn) const {
    tweens_.forEach([&](const std::shared_ptr<FlxTween>& t) { fn(*t); });
}

// ---- VarTween ----------------------------------------------------------------------------------

VarTween::VarTween(FlxTweenManager* manager, double duration, TweenOptions options,
                   std::weak_ptr<const void> life)
    : FlxTween(manager, duration, std::move(options)), life_(std::move(life)) {}

VarTween::~VarTween() {
    // Kept with their room for the next tweens (a few are enough for one frame's new tweens).
    constexpr size_t kKept = 16;
    auto& s = spares();
    // A vector that never allocated has no room worth keeping.
    if (named_.capacity() && s.named.size() < kKept) {
        named_.clear();
        s.named.push_back(std::move(named_));
    }
    if (fields_.capacity() && s.fields.size() < kKept) {
        // Drops the accessors, and whatever they hold, before the storage is kept.
        fields_.clear();
        s.fields.push_back(std::move(fields_));
    }
}

VarTween::Spares& VarTween::spares() {
    // Per thread and never destroyed: tweens held in static storage may go after every static.
    thread_local Spares* s = [] {
        auto* fresh = new Spares;
        // Room for as many vectors as the destructor keeps, so its push_back does not allocate.
        fresh->named.reserve(16);
        fresh->fields.reserve(16);
        return fresh;
    }();
    return *s;
}

std::shared_ptr<talvi::Reflectable> VarTween::target() const {
    return object_.lock();
}

bool VarTween::targetAlive() const {
    // A target can end in two ways: its memory owner is gone, or it is destroyed while someone
    // still holds it. The second test applies only to FlxBasic objects.
    if (life_.expired()) return false;
    if (auto obj = object_.lock())
        if (auto* basic = dynamic_cast<FlxBasic*>(obj.get()); basic && basic->isDestroyed()) return false;
    return true;
}

void VarTween::begin() {
    // Lookup happens once per tween; a restart only reads the starting values again.
    if (!resolved_) {
        resolved_ = true;
        if (auto obj = object_.lock()) {
            for (auto& [name, to] : named_) {
                auto prop = talvi::findTweenProperty(*obj, name);
                if (!prop) {
                    talvi::trace("FlxTween: the object has no numeric field \"" + name + "\"");
                    // An unknown name is skipped and the remaining fields still tween.
                    continue;
                }
                prop->to = to;
                fields_.push_back({std::move(*prop), 0});
            }
        }
    }
    // A property without a getter starts from 0.
    for (auto& f : fields_)
        f.from = f.prop.get ? f.prop.get() : 0;
}

void VarTween::apply() {
    // From 10 to 20, scale 0.25 writes 12.5; an overshooting curve with scale 1.1 writes 21, as
    // nothing is clamped here.
    for (auto& f : fields_)
        if (f.prop.set) f.prop.set(f.from + (f.prop.to - f.from) * scale);
}

// ---- NumTween ----------------------------------------------------------------------------------

NumTween::NumTween(FlxTweenManager* manager, double from, double to, double duration, TweenOptions options,
                   std::function<void(double)> tweenFunction)
    : FlxTween(manager, duration, std::move(options)), value(from), from_(from), to_(to),
      fn_(std::move(tweenFunction)) {}

void NumTween::apply() {
    // Stored before the call, so the function can also read it from the tween.
    value = from_ + (to_ - from_) * scale;
    if (fn_) fn_(value);
}

// ---- ColorTween --------------------------------------------------------------------------------

ColorTween::ColorTween(FlxTweenManager* manager, double duration, uint32_t from, uint32_t to,
                       TweenOptions options, std::function<void(uint32_t)> applyColor,
                       std::weak_ptr<const void> life)
    : FlxTween(manager, duration, std::move(options)), color(from), from_(from), to_(to),
      apply_(std::move(applyColor)), life_(std::move(life)), hasLife_(!life_.expired()) {}

uint32_t ColorTween::interpolate(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        // Overshooting curves would push a channel outside one byte and corrupt its neighbours,
        // hence the clamp. From 0 to 255 at t = 0.5, 127.5 rounds to 128.
        double v = std::clamp(std::round(a + (b - a) * t), 0.0, 255.0);
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

bool ColorTween::targetAlive() const {
    // An owner that was absent at construction does not count as dead, so such a tween runs on.
    return !hasLife_ || !life_.expired();
}

void ColorTween::apply() {
    color = interpolate(from_, to_, scale);
    if (apply_) apply_(color);
}
