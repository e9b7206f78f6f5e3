#pragma once
#include <cstdint>

namespace talvi {

// A source of monotonic time in seconds. The game loop sleeps through it, so a simulated clock makes
// every frame-timed behaviour testable without waiting in real time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // Blocks (or jumps) until now() >= t.
    virtual void sleepUntil(double t) = 0;
};

class RealClock : public Clock {
  public:
    RealClock();
    double now() const override;
    void sleepUntil(double t) override;

  private:
    int64_t origin_;
};

// Advances only when told (or when the game loop sleeps on it).
class SimulatedClock : public Clock {
  public:
    explicit SimulatedClock(double start = 0.0) : time_(start) {}
    double now() const override { return time_; }
    void sleepUntil(double t) override {
        if (t > time_) time_ = t;
    }
    void advance(double seconds) { time_ += seconds; }
    void set(double t) { time_ = t; }

  private:
    double time_;
};

} // namespace talvi
