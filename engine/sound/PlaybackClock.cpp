#include "engine/sound/PlaybackClock.h"

#include <algorithm>

namespace talvi {

void PlaybackClock::reset(double position, double now) {
    resetPos_ = position;
    resetNow_ = now;
    lastNow_ = now;
    last_ = position;
    measured_ = false;
}

double PlaybackClock::read(double raw, double now) {
    if (!measured_) {
        if (raw == resetPos_) {
            // The device has not moved yet: run on from the known start.
            last_ = std::max(last_, resetPos_ + std::min(now - resetNow_, MAX_LEAD));
            return last_;
        }
        measured_ = true;
        envelope_ = lag_ = now - raw;
    } else {
        double lag = now - raw;
        double dt = now - lastNow_;
        // The envelope: the smallest lag, creeping up slowly to follow a device that runs slow.
        if (lag < envelope_ || lag - envelope_ > MAX_LEAD)
            envelope_ = lag;
        else
            envelope_ = std::min(lag, envelope_ + CREEP * dt);
        // The shown lag follows it: a small gain is taken a little at a time so the time never leaps;
        // a real jump is taken at once (far behind: the time holds until the device catches up).
        if (envelope_ >= lag_ || lag_ - envelope_ > SNAP)
            lag_ = envelope_;
        else
            lag_ = std::max(envelope_, lag_ - CATCH_UP * dt);
    }
    lastNow_ = now;
    last_ = std::max(last_, now - lag_);
    return last_;
}

} // namespace talvi
