#pragma once
#include "engine/sound/AudioBackend.h"

#include <memory>
#include <string>

namespace talvi {

// Sounds on an OpenAL Soft device: each buffer is uploaded once and shared by its voices.
class OpenALBackend : public AudioBackend {
  public:
    struct Device;

    // The default output device; null (with the reason) when it cannot be opened.
    static std::unique_ptr<OpenALBackend> openDefault(std::string* error = nullptr);
    // A loopback device that renders only when asked (render()), sample-exact, for tests and benchmarks.
    static std::unique_ptr<OpenALBackend> openLoopback(int sampleRate = 44100, std::string* error = nullptr);
    ~OpenALBackend() override;

    std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<const SoundBuffer> buffer) override;
    std::string name() const override;
    void beginBatch() override;
    void endBatch() override;

    // Whether positions are read with the device clock (when the device offers it); off, they are
    // timed by the estimate that serves devices without it (tests, benchmarks).
    void useDeviceClock(bool use);
    bool deviceClock() const;
    // One reading of the device clock for its mapping onto the application clock; gives the
    // application time at which the next reading is wanted (just after the next mix). A real device
    // is sampled so by a thread of its own; a loopback device only by this call (on the caller's
    // clock, between its renders). Once sampled, the device's mapping is learnt from these readings
    // alone, not from the positions the game reads.
    double sampleDeviceClock();

    // Loopback only: mixes `frames` stereo 16-bit frames into `out` (null: discarded).
    void render(int frames, int16_t* out = nullptr);

  private:
    explicit OpenALBackend(std::shared_ptr<Device> device);
    std::shared_ptr<Device> device_;
};

} // namespace talvi
