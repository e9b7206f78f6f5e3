/*
 * Simulates voices without producing sound, by computing the position from elapsed clock time. No
 * thread or timer runs: a voice catches up only when it is called, so passing its end or looping
 * takes effect at the next call.
 */
#include "engine/sound/NullAudioBackend.h"

#include "engine/core/Clock.h"

#include <cmath>

namespace talvi {

namespace {

class NullVoice : public AudioVoice {
  public:
    NullVoice(std::shared_ptr<const SoundBuffer> buffer, Clock* clock)
        : buffer_(std::move(buffer)), clock_(clock), frames_(buffer_ ? buffer_->frames() : 0),
          rate_(buffer_ ? buffer_->sampleRate : 44100) {}

    void play() override {
        if (playing_) return;
        if (base_ >= frames_ && !looping_) base_ = 0; // a voice at its end starts over, as a device does
        playing_ = true;
        since_ = now();
    }
    void pause() override {
        // Must precede clearing playing_, since advance() does nothing for a voice that is not
        // playing and the time since the last call would be lost.
        advance();
        playing_ = false;
    }
    void stop() override {
        playing_ = false;
        base_ = 0;
    }
    void seek(int64_t frame) override {
        // Counts loops already passed before the position is overwritten.
        advance();
        base_ = std::max<int64_t>(0, frame);
        if (playing_) since_ = now();
    }
    int64_t position() override {
        advance();
        return base_;
    }
    std::optional<TimedPosition> timedPosition() override {
        advance();
        if (!playing_) return std::nullopt;
        // since_ is on the voice's clock; the reading is on the application's.
        return TimedPosition{double(base_), since_ - now() + audioClock().now()};
    }
    bool playing() override {
        advance();
        return playing_;
    }
    uint64_t loopsCompleted() override {
        advance();
        return loops_;
    }
    void setLooping(bool looping) override {
        // Time already played is settled under the old mode first.
        advance();
        looping_ = looping;
    }
    void setGain(double) override {}

  private:
    double now() const { return clock_ ? clock_->now() : audioClock().now(); }

    // Moves the base position to the present.
    void advance() {
        if (!playing_) return;
        double t = now();
        // Whole frames only, so repeated reads never lose time to rounding.
        int64_t played = static_cast<int64_t>(std::floor((t - since_) * rate_ + 1e-6));
        if (played <= 0) return;
        // The fraction of a frame stays in since_: at 1000 Hz, 2.7 ms plays 2 frames and leaves
        // 0.7 ms.
        since_ += static_cast<double>(played) / rate_;
        int64_t pos = base_ + played;
        if (pos >= frames_) {
            if (looping_ && frames_ > 0) {
                // One late call may cover several loops: with 100 frames, position 320 adds 3
                // loops and leaves frame 20.
                loops_ += static_cast<uint64_t>(pos / frames_);
                pos %= frames_;
            } else {
                // Also taken by a looping voice without frames, which avoids dividing by zero.
                playing_ = false;
                pos = 0;
            }
        }
        base_ = pos;
    }

    std::shared_ptr<const SoundBuffer> buffer_;
    Clock* clock_;
    int64_t frames_;
    int rate_;
    bool playing_ = false, looping_ = false;
    // The voice was at frame base_ at clock time since_; the two must change together while
    // playing.
    int64_t base_ = 0;
    double since_ = 0;
    uint64_t loops_ = 0;
};

} // namespace

std::unique_ptr<AudioVoice> NullAudioBackend::createVoice(std::shared_ptr<const SoundBuffer> buffer) {
    return std::make_unique<NullVoice>(std::move(buffer), clock_);
}

} // namespace talvi
