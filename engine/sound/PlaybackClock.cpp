#include "engine/sound/PlaybackClock.h"

#include <algorithm>

namespace talvi {

void PlaybackClock::reset(double position, double now) {
    resetPos_ = position;
    resetNow_ = now;
    lastNow_ = now;
    last_ = position;
    measured_ = false;
    fresh_ = true;
    holding_ = false;
}

double PlaybackClock::readAt(double position, double at, double now) {
    double target = position + std::max(0.0, now - at);
    if (fresh_) {
        // The first reading after a reset is exact: nothing to smooth yet.
        fresh_ = false;
        measured_ = true;
        lastNow_ = now;
        last_ = std::max(last_, target);
        return last_;
    }
    return follow(target, now);
}

double PlaybackClock::read(double raw, double now) {
    if (!measured_) {
        if (raw == resetPos_) {
            // The device has not moved yet: run on from the known start.
            last_ = std::max(last_, resetPos_ + std::min(now - resetNow_, MAX_LEAD));
            lastNow_ = now;
            return last_;
        }
        measured_ = true;
        lag_ = now - raw;
    } else {
        double lag = now - raw;
        double dt = std::max(0.0, now - lastNow_);
        // The smallest lag, creeping up slowly; a device that stalled is taken at once.
        if (lag < lag_ || lag - lag_ > MAX_LEAD)
            lag_ = lag;
        else
            lag_ = std::min(lag, lag_ + CREEP * dt);
    }
    return follow(now - lag_, now);
}

double PlaybackClock::follow(double target, double now) {
    double dt = std::max(0.0, now - lastNow_);
    double gap = target - (last_ + dt);
    // Far behind: the time holds until the device is back where it shows.
    if (gap < -HOLD) holding_ = true;
    if (holding_ && target >= last_) holding_ = false;
    double next;
    if (gap > SNAP || holding_)
        next = target;
    else
        next = std::clamp(target, last_ + (1 - SLOW_DOWN) * dt, last_ + (1 + CATCH_UP) * dt);
    lastNow_ = now;
    last_ = std::max(last_, next);
    return last_;
}

} // namespace talvi
