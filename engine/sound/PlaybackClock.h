#pragma once

namespace talvi {

// Smooths a play position that the device reports in steps (OpenAL moves it once per mixing period)
// with a monotonic clock: between steps it runs on with the clock, and while playing it never runs
// backwards. A small correction is taken a little at a time (the shown time runs at most CATCH_UP
// faster or SLOW_DOWN slower than the clock), a real jump ahead at once. Times in seconds.
class PlaybackClock {
  public:
    // A known position at clock time `now` (play, seek, resume, loop).
    void reset(double position, double now);
    // The smoothed position from a reading `position` that the device was at when the clock read
    // `at` (the device clock mapped onto the application clock), taken at clock time `now`.
    double readAt(double position, double at, double now);
    // Where the device gives no time with its position: the smoothed position from a reading `raw`
    // taken at clock time `now`, the time it refers to estimated from the readings themselves.
    double read(double raw, double now);
    double last() const { return last_; }

  private:
    // Takes the shown time toward `target`, the position the device is at now.
    double follow(double target, double now);

    static constexpr double CATCH_UP = 0.25, SLOW_DOWN = 0.1;
    // A reading further ahead than this is taken at once; one further behind holds the time.
    static constexpr double SNAP = 0.03;
    static constexpr double HOLD = 0.02;
    // The estimate (read): the device position lags the clock by `lag_` (clock − position); readings
    // are never early, so the smallest lag seen is the truest. It creeps up slowly to follow a device
    // that runs slow.
    static constexpr double CREEP = 0.0002;
    // How far the shown position may run ahead of a device that does not move.
    static constexpr double MAX_LEAD = 0.1;
    double resetPos_ = 0, resetNow_ = 0;
    double lag_ = 0, lastNow_ = 0, last_ = 0;
    bool measured_ = false, fresh_ = false, holding_ = false;
};

} // namespace talvi
