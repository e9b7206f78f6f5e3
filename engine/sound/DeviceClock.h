#pragma once
#include <cstddef>
#include <deque>

namespace talvi {

// Maps the clock of an output device onto the application clock. The device clock moves in steps,
// once per mix, so a reading lags the application clock by anything from nothing (taken just after
// a mix) to a whole mixing period; it is never early, so the smallest offset seen is the truest.
// The smallest offset of each second is kept: the mapping is the least of the last eight seconds'
// (four until a drift is fitted), each carried forward by the rate at which the device runs slower
// or faster than the application clock (the slope of up to 32 minima, fitted from the eighth on, or
// from the fourth when it stands far out of their scatter).
// A device that falls behind for good (an underrun) is followed after two seconds, one that jumps
// ahead at once. Times in seconds.
class DeviceClock {
  public:
    // A device clock reading `device` taken at application time `now` (read the device first).
    void observe(double device, double now);
    // The application time at which the device clock stood at `device`; `device` itself before
    // the first reading.
    double toApp(double device) const;
    bool synced() const { return synced_; }
    // How much faster than the device the application clock runs (seconds per second).
    double drift() const { return slope_; }

  private:
    struct Window {
        double at, offset; // the smallest offset (application − device) of one second, and when
    };
    static constexpr double WINDOW = 1.0;
    // Seconds whose minima the mapping takes the least of; minima needed to fit a slope; kept.
    static constexpr double RECENT = 8;
    static constexpr std::size_t FIT = 8, HISTORY = 32;
    // From this many minima a drift far out of their scatter is taken (see close()).
    static constexpr std::size_t EARLY_FIT = 4;
    static constexpr double EARLY_CERTAINTY = 8;
    // Largest slope believed: beyond it a clock is broken, not slow.
    static constexpr double MAX_DRIFT = 1e-3;
    // Two whole seconds this far above the mapping: the device fell behind.
    static constexpr double SHIFT = 0.002;

    double predicted(double at) const { return offset_ + slope_ * (at - offsetAt_); }
    void close();

    std::deque<Window> windows_;
    Window current_{0, 0};
    double windowStart_ = 0, lastNow_ = 0;
    bool open_ = false, synced_ = false;
    int above_ = 0; // closed seconds in a row above the mapping
    double offset_ = 0, offsetAt_ = 0, slope_ = 0;
};

// When to read the device clock next. Only a reading taken soon after a mix tells the mapping much,
// and mixes come one period apart, so the reading after a mix waits until just before the next one
// is due and then reads finely until the clock steps. A mix later than that, a device whose steps
// are not known yet or one that mixes every few milliseconds is read every millisecond. Times in
// seconds.
class SampleSchedule {
  public:
    // After a reading `device` taken at application time `now`, fed to `clock`: when to read again.
    double next(double device, double now, const DeviceClock& clock);
    // The device clock's step per mix, as seen (0 before a step).
    double period() const { return period_; }

  private:
    static constexpr double COARSE = 0.001, FINE = 0.0001;
    // How long before the mix is due fine reading starts (the mapping may place it a little late),
    // and how long after it stops.
    static constexpr double LEAD = 0.0003, GIVE_UP = 0.003;
    // Steps outside this are not a period (a device stalled, reset or not mixing).
    static constexpr double MIN_PERIOD = 0.0005, MAX_PERIOD = 0.2;
    // Mixes shorter than this are read at the coarse step.
    static constexpr double FINE_PERIOD = 0.005;
    double last_ = 0, period_ = 0;
    bool seen_ = false;
};

} // namespace talvi
