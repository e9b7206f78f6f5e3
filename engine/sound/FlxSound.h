#pragma once
#include "engine/core/FlxBasic.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/PlaybackClock.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/tween/FlxTween.h"

#include <functional>
#include <memory>

class FlxSoundGroup;

// A sound that plays a decoded buffer. Times are milliseconds. Without a buffer (nothing loaded, or
// a file that could not be read) every operation does nothing and the sound stays silent.
class FlxSound : public FlxBasic {
    TALVI_REFLECT(FlxSound, FlxBasic)
  public:
    FlxSound() = default;
    ~FlxSound() override;

    // The source: a file path or asset id (decoded once, cached), or a decoded buffer.
    FlxSound& loadEmbedded(const talvi::SoundSource& source, bool looped = false, bool autoDestroy = false,
                           std::function<void()> onComplete = {});

    // Starts at startTime; a sound that plays already goes on unless forceRestart, and a paused
    // sound resumes where it is.
    FlxSound& play(bool forceRestart = false, double startTime = 0);
    void pause();
    void resume();
    // Ends playback; the position returns to 0.
    void stop();

    // While playing: the device position, timed by the device's clock where it has one, smoothed
    // with the monotonic clock (never runs backwards between seeks and loops). Setting it seeks; while not
    // playing the value is kept as given (outside the sound too) and playback starts there.
    double getTime();
    void setTime(double ms);
    // The smoothed position at an earlier moment `clockSeconds` of the application clock (the clock
    // that KeyboardEvent::time and talvi::audioClock() read, in seconds): the present position minus
    // the time since, never before the position of the last play, seek, resume or loop, and never
    // later than the present one. While not playing, the position it is kept at.
    double timeAt(double clockSeconds);
    double length() const;
    bool playing() const { return playing_; }
    bool paused() const { return paused_; }

    double getVolume() const { return volume_; }
    void setVolume(double v);
    // The gain sent to the device: own volume × group volume × master volume (0 when muted).
    double getActualVolume() const;
    // Stereo placement, -1 (left) to 1 (right), kept within that range; applies at once and to later plays.
    double getPan() const { return pan_; }
    void setPan(double p);

    bool looped = false;      // starts over at its end; onComplete runs at every end
    bool autoDestroy = false; // destroyed when it ends (not looped)
    bool persist = false;     // survives state switches in FlxG::sound.list
    std::function<void()> onComplete;
    std::shared_ptr<FlxTween> fadeTween; // the running fade, if any

    // Starts playing if needed and tweens the volume from `from` to `to`; replaces a running fade.
    FlxSound& fadeIn(double duration = 1, double from = 0, double to = 1, TweenCallback onComplete = {});
    // Tweens the volume from its present value to `to`; replaces a running fade.
    FlxSound& fadeOut(double duration = 1, double to = 0, TweenCallback onComplete = {});

    // The decoded samples (null when nothing is loaded).
    std::shared_ptr<const talvi::SoundBuffer> buffer() const { return buffer_; }
    FlxSoundGroup* group() const { return group_; }

    void update(double elapsed) override;
    void destroy() override;

  private:
    friend class FlxSoundGroup;
    void release();
    void startAt(double ms);
    void ended();
    void applyGain();
    int64_t frameOf(double ms) const;

    std::shared_ptr<const talvi::SoundBuffer> buffer_;
    std::unique_ptr<talvi::AudioVoice> voice_;
    talvi::PlaybackClock clock_;
    FlxSoundGroup* group_ = nullptr;
    double volume_ = 1;
    double pan_ = 0;
    double time_ = 0;     // position while not playing
    double startPos_ = 0; // where the last play, seek, resume or loop put it
    bool playing_ = false, paused_ = false;
    bool atEnd_ = false;      // started or moved to its end: completes at the next update
    uint64_t loopsSeen_ = 0;  // loops of the voice already reported
    uint64_t loopsClock_ = 0; // loops of the voice the smoothing has seen
    unsigned ops_ = 0;        // counts control calls, so a callback's own changes are kept
};
