#pragma once
#include "engine/sound/SoundBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace talvi {

class Clock;

// A play position with the time it refers to: the voice was at `frame` when the application clock
// (audioClock()) read `at`.
struct TimedPosition {
    double frame = 0;
    double at = 0;
};

// One playing instance of a buffer on the output device. Positions are in frames.
class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    virtual void play() = 0; // from the current position
    virtual void pause() = 0;
    virtual void stop() = 0;              // not playing, position 0
    virtual void seek(int64_t frame) = 0; // in any state; a paused or stopped voice starts there
    virtual int64_t position() = 0;       // the device's own play position (may move in steps)
    // While playing, where the device tells when its position was taken; else none (the caller
    // estimates that from position()).
    virtual std::optional<TimedPosition> timedPosition() { return std::nullopt; }
    virtual bool playing() = 0;            // false once a voice that does not loop reached its end
    virtual uint64_t loopsCompleted() = 0; // times a looping voice went back to its start
    virtual void setLooping(bool looping) = 0;
    virtual void setGain(double gain) = 0;
    // Stereo placement, -1 (left) to 1 (right); backends without placement ignore it.
    virtual void setPan(double) {}
};

// The output device. The silent backend plays nothing on a clock, so every position, end and loop
// behaves as with sound.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<const SoundBuffer> buffer) = 0;
    virtual std::string name() const = 0;
    // Sounds started or moved between these calls take effect together on the device.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // The backend in use. Chosen at first use: silent on a simulated application clock, else the
    // OpenAL device, else (no device) silent on the real clock.
    static AudioBackend& current();
    // The backend if one was chosen already, else null (nothing is opened).
    static AudioBackend* existing();
    // Replaces the backend (tests, benchmarks). Voices made by the previous one must be gone.
    static void install(std::unique_ptr<AudioBackend> backend);
    static void reset();
};

// The monotonic clock sounds measure time with: the application's, else a real one.
Clock& audioClock();
// The same clock, held (a thread that samples the device keeps it alive).
std::shared_ptr<Clock> sharedAudioClock();

} // namespace talvi
