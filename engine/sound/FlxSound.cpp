/*
 * Plays one sound buffer through a backend voice and keeps the state a script sees: time, volume,
 * pan, fades and completion. play() and resume() both go through startAt(), getTime() smooths the
 * device position with the audio clock, and update() notices ends and loops and passes them to
 * ended(), which runs the callback. Calls that start, move or stop the sound bump ops_, so ended()
 * can tell whether the callback intervened. Groups hold their sounds weakly while a sound points
 * back at its group raw, so both sides must be unlinked together.
 */
#include "engine/sound/FlxSound.h"

#include "engine/core/Clock.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/FlxSoundGroup.h"
#include "engine/sound/SoundCache.h"
#include "engine/tween/NumTween.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>
#include <cmath>

// The weak_ptr the group holds no longer locks at this point, so forget() drops it as an expired
// entry; without this call the entry would linger.
FlxSound::~FlxSound() {
    if (group_) group_->forget(this);
}

// Replaces what was loaded before and leaves the sound stopped. When no buffer results there is no
// voice either, and a later play() does nothing.
FlxSound& FlxSound::loadEmbedded(const talvi::SoundSource& source, bool looped_, bool autoDestroy_,
                                 std::function<void()> onComplete_) {
    if (isDestroyed()) return *this;
    release();
    if (auto* path = std::get_if<std::string>(&source))
        buffer_ = talvi::SoundCache::load(*path);
    else
        buffer_ = std::get<std::shared_ptr<const talvi::SoundBuffer>>(source);
    if (buffer_) voice_ = talvi::AudioBackend::current().createVoice(buffer_);
    looped = looped_;
    autoDestroy = autoDestroy_;
    onComplete = std::move(onComplete_);
    exists = true;
    applyGain();
    return *this;
}

void FlxSound::release() {
    ++ops_;
    voice_.reset();
    buffer_.reset();
    playing_ = paused_ = atEnd_ = false;
    time_ = 0;
    loopsSeen_ = loopsClock_ = 0;
}

// The small addend lets a product that rounding left a hair below a whole frame still floor to
// that frame. At 44100 Hz, 500 ms is frame 22050.
int64_t FlxSound::frameOf(double ms) const {
    return buffer_ ? static_cast<int64_t>(std::floor(ms * buffer_->sampleRate / 1000.0 + 1e-9)) : 0;
}

double FlxSound::length() const {
    return buffer_ ? buffer_->lengthMs() : 0;
}

// A paused sound continues where it stood and startTime is ignored; forceRestart clears the paused
// flag first, so startTime counts again.
FlxSound& FlxSound::play(bool forceRestart, double startTime) {
    if (isDestroyed() || !exists) return *this;
    if (forceRestart) {
        ++ops_;
        if (voice_) voice_->stop();
        playing_ = paused_ = false;
    } else if (playing_) {
        return *this;
    }
    if (paused_)
        resume();
    else
        startAt(startTime);
    return *this;
}

void FlxSound::startAt(double ms) {
    ++ops_;
    if (!voice_) return;
    ms = std::max(0.0, ms);
    playing_ = true;
    paused_ = false;
    atEnd_ = false;
    time_ = ms;
    voice_->setLooping(looped);
    applyGain();
    voice_->setPan(pan_);
    int64_t frame = frameOf(ms);
    if (frame >= buffer_->frames()) {
        // Started at or past its end: it ends at the next update without playing.
        voice_->stop();
        atEnd_ = true;
        return;
    }
    voice_->seek(frame);
    voice_->play();
    // Two counters follow the same loops: loopsSeen_ for the callback in update(), loopsClock_ for
    // the smoothing in getTime(). With one, a getTime() between updates would swallow the
    // completion.
    loopsSeen_ = loopsClock_ = voice_->loopsCompleted();
    startPos_ = ms;
    clock_.reset(ms / 1000.0, talvi::audioClock().now());
}

void FlxSound::pause() {
    if (!playing_) return;
    // Must come before playing_ is cleared, since getTime() then returns only the stored time_.
    time_ = getTime();
    ++ops_;
    if (voice_) voice_->pause();
    playing_ = false;
    paused_ = true;
}

void FlxSound::resume() {
    if (!paused_ || isDestroyed()) return;
    startAt(time_);
}

void FlxSound::stop() {
    ++ops_;
    if (voice_) voice_->stop();
    playing_ = paused_ = atEnd_ = false;
    time_ = 0;
}

double FlxSound::getTime() {
    if (!playing_ || !voice_) return time_;
    if (atEnd_) return length();
    double rate = buffer_->sampleRate;
    // The device first, then the clock: a reading is never later than the time it is paired with.
    auto timed = voice_->timedPosition();
    double raw = timed ? timed->frame / rate : voice_->position() / rate;
    double now = talvi::audioClock().now();
    uint64_t loops = voice_->loopsCompleted();
    if (loops != loopsClock_) {
        // Went back to the start: the smoothing starts over there.
        loopsClock_ = loops;
        startPos_ = 0;
        clock_.reset(raw, now);
        if (!timed) return raw * 1000.0;
    }
    if (!voice_->playing()) return length(); // ended; the next update completes it
    double t = timed ? clock_.readAt(raw, timed->at, now) : clock_.read(raw, now);
    // The smoothed time can run slightly past the last frame, so it is capped at the length.
    return std::min(t * 1000.0, length());
}

// The position at an earlier clock reading, for instance that of an input event. With the sound at
// 1000 ms and a reading 0.03 s old the answer is 970 ms, but 990 ms if it started or was moved to
// there. A reading in the future counts as the present.
double FlxSound::timeAt(double clockSeconds) {
    // Read first, because getTime() may notice a loop and set startPos_ to 0.
    double present = getTime();
    if (!playing_ || !voice_ || atEnd_) return present;
    double since = std::max(0.0, talvi::audioClock().now() - clockSeconds);
    return std::max(std::min(startPos_, present), present - since * 1000.0);
}

void FlxSound::setTime(double ms) {
    if (isDestroyed()) return;
    ++ops_;
    if (!playing_ || !voice_) {
        // Kept as given; resume() starts a paused sound from here, and startAt() raises a negative
        // value to 0.
        time_ = ms;
        return;
    }
    ms = std::max(0.0, ms);
    int64_t frame = frameOf(ms);
    if (frame >= buffer_->frames()) {
        // A looping sound goes to its start and does not wrap by the excess: 1200 ms in a 1000 ms
        // loop gives 0, not 200.
        if (looped) {
            ms = 0;
            frame = 0;
        } else {
            voice_->stop();
            atEnd_ = true;
            time_ = ms;
            return;
        }
    }
    voice_->seek(frame);
    time_ = ms;
    startPos_ = ms;
    // loopsSeen_ stays as it is, so a loop completed before the move still gets its callback at
    // the next update.
    loopsClock_ = voice_->loopsCompleted();
    clock_.reset(ms / 1000.0, talvi::audioClock().now());
}

void FlxSound::setVolume(double v) {
    // std::clamp would let NaN through to the gain.
    if (std::isnan(v)) v = 0;
    volume_ = std::clamp(v, 0.0, 1.0);
    applyGain();
}

// A product of factors: sound 0.5, group 0.8 and global 0.5 give 0.2. Without a group its factor
// is 1.
double FlxSound::getActualVolume() const {
    double g = volume_ * (group_ ? group_->volume : 1.0);
    return FlxG::sound.muted ? 0 : g * FlxG::sound.volume;
}

void FlxSound::setPan(double p) {
    pan_ = std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0);
    if (voice_) voice_->setPan(pan_);
}

void FlxSound::applyGain() {
    if (voice_) voice_->setGain(getActualVolume());
}

FlxSound& FlxSound::fadeIn(double duration, double from, double to, TweenCallback done) {
    if (isDestroyed()) return *this;
    if (!playing_) play();
    // Two running fades would both write the volume, so the old one ends first.
    if (fadeTween) fadeTween->cancel();
    // The sound owns the tween; a strong pointer in the tween's callback would close a cycle and
    // keep both alive.
    std::weak_ptr<FlxSound> weak = self<FlxSound>();
    fadeTween = FlxTween::num(from, to, duration, {.onComplete = std::move(done)}, [weak](double v) {
        if (auto s = weak.lock()) s->setVolume(v);
    });
    return *this;
}

FlxSound& FlxSound::fadeOut(double duration, double to, TweenCallback done) {
    if (isDestroyed()) return *this;
    if (fadeTween) fadeTween->cancel();
    std::weak_ptr<FlxSound> weak = self<FlxSound>();
    // Starts from the sound's own volume, not the actual one, because setVolume() writes that same
    // factor. Reaching the target does not stop the sound.
    fadeTween = FlxTween::num(volume_, to, duration, {.onComplete = std::move(done)}, [weak](double v) {
        if (auto s = weak.lock()) s->setVolume(v);
    });
    return *this;
}

void FlxSound::update(double) {
    if (isDestroyed() || !exists) return;
    // Group and global volume are only read when the gain is computed, so this is what carries
    // their changes to a playing voice.
    applyGain();
    if (!playing_ || !voice_) return;
    if (atEnd_) {
        // Cleared before ended(), whose callback may start the sound at its end again and set it
        // anew.
        atEnd_ = false;
        ended();
        return;
    }
    if (looped) {
        uint64_t loops = voice_->loopsCompleted();
        // Several loops between two updates give one callback.
        if (loops != loopsSeen_) {
            loopsSeen_ = loops;
            ended();
        }
        return;
    }
    if (!voice_->playing()) ended();
}

void FlxSound::ended() {
    // The callback may drop the last outside reference; this one keeps the object alive until the
    // method returns.
    auto keep = self<FlxSound>();
    unsigned before = ++ops_;
    if (looped) {
        // The voice went on from its start already; when the callback moved, paused or stopped the
        // sound, it starts over from the beginning all the same.
        if (onComplete) onComplete();
        if (isDestroyed()) return;
        if (ops_ != before && looped && buffer_) {
            if (voice_) voice_->stop();
            playing_ = paused_ = false;
            startAt(0);
        }
        return;
    }
    if (voice_) voice_->stop();
    // The state is reset before the callback, so a plain play() from inside it starts the sound;
    // with playing_ still set it would return at once.
    playing_ = paused_ = false;
    time_ = 0;
    if (onComplete) onComplete();
    // A callback that started, moved or stopped the sound has changed ops_, and the sound is then
    // kept.
    if (autoDestroy && ops_ == before && !isDestroyed()) destroy();
}

void FlxSound::destroy() {
    if (isDestroyed()) return;
    if (fadeTween) fadeTween->cancel();
    fadeTween.reset();
    onComplete = nullptr;
    release();
    if (group_) group_->forget(this);
    group_ = nullptr;
    FlxBasic::destroy();
}

// ---- FlxSoundGroup -----------------------------------------------------------------------------

FlxSoundGroup::~FlxSoundGroup() {
    // Clears the raw back pointers, which the sounds would otherwise follow into a dead group.
    for (auto& w : sounds_)
        if (auto s = w.lock()) s->group_ = nullptr;
}

// A sound belongs to one group at a time, so it leaves the old one first. Returns false for null
// or a sound already in this group.
bool FlxSoundGroup::add(const std::shared_ptr<FlxSound>& sound) {
    if (!sound || sound->group_ == this) return false;
    if (sound->group_) sound->group_->forget(sound.get());
    sound->group_ = this;
    sounds_.push_back(sound);
    sound->applyGain();
    return true;
}

bool FlxSoundGroup::remove(const std::shared_ptr<FlxSound>& sound) {
    if (!sound || sound->group_ != this) return false;
    forget(sound.get());
    sound->group_ = nullptr;
    sound->applyGain();
    return true;
}

// Removes the list entry only; the caller sets group_. Expired entries go in the same pass.
void FlxSoundGroup::forget(FlxSound* sound) {
    std::erase_if(sounds_, [&](const std::weak_ptr<FlxSound>& w) {
        auto s = w.lock();
        return !s || s.get() == sound;
    });
}

void FlxSoundGroup::pause() {
    for (auto& w : sounds_)
        if (auto s = w.lock()) s->pause();
}

void FlxSoundGroup::resume() {
    for (auto& w : sounds_)
        if (auto s = w.lock()) s->resume();
}

namespace {
using Args = std::span<const talvi::Dynamic>;
// The fades take no completion callback by name (a tween is not reachable by name).
double num(Args a, size_t i, double def) {
    // A missing argument or one that is not a number takes the default.
    return i < a.size() && a[i].isNumber() ? a[i].asFloat() : def;
}
} // namespace

void FlxSound::registerType(talvi::TypeBuilder<FlxSound>& t) {
    t.name("flixel.sound.FlxSound")
        .property("time", &FlxSound::getTime, &FlxSound::setTime)
        .property("volume", &FlxSound::getVolume, &FlxSound::setVolume)
        .property("pan", &FlxSound::getPan, &FlxSound::setPan)
        .property("length", &FlxSound::length)
        .property("playing", &FlxSound::playing)
        .field("looped", &FlxSound::looped)
        .field("autoDestroy", &FlxSound::autoDestroy)
        .field("persist", &FlxSound::persist)
        .method("play", &FlxSound::play, talvi::args("forceRestart", "startTime"),
                talvi::defaults(false, 0.0))
        .method("pause", &FlxSound::pause)
        .method("resume", &FlxSound::resume)
        .method("stop", &FlxSound::stop)
        .method("fadeIn",
                [](FlxSound& s, Args a) -> talvi::Dynamic {
                    // Without arguments: one second, from 0 to 1.
                    s.fadeIn(num(a, 0, 1), num(a, 1, 0), num(a, 2, 1));
                    return {};
                })
        .method("fadeOut",
                [](FlxSound& s, Args a) -> talvi::Dynamic {
                    s.fadeOut(num(a, 0, 1), num(a, 1, 0));
                    return {};
                })
        .method("destroy", &FlxSound::destroy);
}
