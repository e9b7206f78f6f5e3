#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace talvi {

namespace {
int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RealClock::RealClock() : origin_(steadyNanos()) {}

double RealClock::now() const {
    return double(steadyNanos() - origin_) * 1e-9;
}

void RealClock::sleepUntil(double t) {
    // Sleep most of the way, then yield-spin the last stretch: sleep granularity would miss 120 Hz deadlines.
    for (;;) {
        double left = t - now();
        if (left <= 0) return;
        if (left > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
        else
            std::this_thread::yield();
    }
}

} // namespace talvi
