#pragma once

namespace talvi {

// Smooths a play position that the device reports in steps (OpenAL moves it once per mixing period)
// with a monotonic clock: between steps it runs on with the clock, and while playing it never runs
// backwards. Times in seconds.
class PlaybackClock {
  public:
    // A known position at clock time `now` (play, seek, resume, loop).
    void reset(double position, double now);
    // The smoothed position from a device reading `raw` taken at clock time `now`.
    double read(double raw, double now);
    double last() const { return last_; }

  private:
    // The device position lags the clock by `lag_` (clock − position); readings are never early, so
    // the smallest lag seen is the truest. It may creep up slowly to follow a device that runs slow.
    static constexpr double CREEP = 0.01;
    static constexpr double CATCH_UP = 0.15;
    // A device reading further ahead than this is taken at once.
    static constexpr double SNAP = 0.03;
    // How far the shown position may run ahead of a device that does not move.
    static constexpr double MAX_LEAD = 0.1;
    double resetPos_ = 0, resetNow_ = 0;
    double envelope_ = 0, lag_ = 0, lastNow_ = 0, last_ = 0;
    bool measured_ = false;
};

} // namespace talvi
