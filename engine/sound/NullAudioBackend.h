#pragma once
#include "engine/sound/AudioBackend.h"

#include <functional>

namespace talvi {

// Plays silence on a clock: a voice's position is the time it has played × the buffer's rate.
class NullAudioBackend : public AudioBackend {
  public:
    // Without a clock the voices read audioClock() at each use.
    explicit NullAudioBackend(Clock* clock = nullptr) : clock_(clock) {}
    std::unique_ptr<AudioVoice> createVoice(std::shared_ptr<const SoundBuffer> buffer) override;
    std::string name() const override { return "silent"; }

  private:
    Clock* clock_;
};

} // namespace talvi
