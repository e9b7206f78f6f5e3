#include "engine/sound/DeviceClock.h"

#include <algorithm>
#include <cmath>

namespace talvi {

void DeviceClock::observe(double device, double now) {
    double offset = now - device;
    if (synced_ && offset < predicted(now) - SHIFT) {
        // Far earlier than the mapping: the device jumped ahead, or the mapping was young; the
        // minima before tell nothing about its drift.
        windows_.clear();
        open_ = false;
    }
    if (open_ && now - windowStart_ >= WINDOW) close();
    if (!open_) {
        open_ = true;
        windowStart_ = now;
        current_ = {now, offset};
    } else if (offset <= current_.offset) {
        current_ = {now, offset};
    }
    // A reading below the mapping moves it at once: the device is never early.
    if (!synced_ || offset < predicted(now)) {
        offset_ = offset;
        offsetAt_ = now;
    }
    synced_ = true;
    lastNow_ = std::max(lastNow_, now);
}

void DeviceClock::close() {
    open_ = false;
    double at = current_.at;
    if (!windows_.empty() && current_.offset - predicted(at) > SHIFT) {
        if (++above_ >= 2) {
            // Fell behind: what came before no longer applies.
            Window previous = windows_.back();
            windows_.clear();
            windows_.push_back(previous);
            above_ = 0;
        }
    } else {
        above_ = 0;
    }
    windows_.push_back(current_);
    if (windows_.size() > HISTORY) windows_.pop_front();

    slope_ = 0;
    if (windows_.size() >= EARLY_FIT) {
        double n = double(windows_.size()), mt = 0, mo = 0;
        for (auto& w : windows_)
            mt += w.at, mo += w.offset;
        mt /= n;
        mo /= n;
        double num = 0, den = 0;
        for (auto& w : windows_) {
            num += (w.at - mt) * (w.offset - mo);
            den += (w.at - mt) * (w.at - mt);
        }
        double fit = den > 0 ? num / den : 0, spread = 0;
        for (auto& w : windows_) {
            double r = w.offset - mo - fit * (w.at - mt);
            spread += r * r;
        }
        // Before FIT minima, a drift is taken only when it stands far out of the minima's scatter
        // (the device clock read just after its mixes gives minima that scatter little).
        double standardError = den > 0 ? std::sqrt(spread / (n - 2) / den) : 0;
        if (den > 0 && (windows_.size() >= FIT || std::abs(fit) > EARLY_CERTAINTY * standardError))
            slope_ = std::clamp(fit, -MAX_DRIFT, MAX_DRIFT);
    }
    // The least of the recent minima, each carried to the last one's time.
    // Until a slope is known, fewer seconds: an older minimum of a slow device is further off.
    double recent = windows_.size() >= FIT ? RECENT : RECENT / 2;
    double best = current_.offset;
    for (auto& w : windows_)
        if (at - w.at <= recent) best = std::min(best, w.offset + slope_ * (at - w.at));
    offset_ = best;
    offsetAt_ = at;
}

double DeviceClock::toApp(double device) const {
    return synced_ ? device + predicted(lastNow_) : device;
}

double SampleSchedule::next(double device, double now, const DeviceClock& clock) {
    if (seen_ && device != last_) {
        // The clock steps by whole mixes; a reading that comes late sees two as one step.
        double step = device - last_;
        if (step >= MIN_PERIOD && step <= MAX_PERIOD && (period_ == 0 || step < period_)) period_ = step;
    }
    seen_ = true;
    last_ = device;
    // Short mixes are read every millisecond: that is close enough after each, and reading finely
    // would wake the thread thousands of times a second.
    if (period_ < FINE_PERIOD || !clock.synced()) return now + COARSE;
    double due = clock.toApp(device + period_);
    if (now < due - LEAD) return due - LEAD;
    if (now < due + GIVE_UP) return now + FINE;
    return now + COARSE;
}

} // namespace talvi
