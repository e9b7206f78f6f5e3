#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace talvi {

namespace {
int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RealClock::RealClock() : origin_(steadyNanos()) {}

namespace {
// Waking this long before the deadline covers a timer's lateness on a busy machine; the rest is spun.
constexpr double kSpin = 0.0005;

void preciseTimers() {
#ifdef __linux__
    // The default 50 µs of slack on every sleep is a fifth of the stretch left to spin: ask for 1 µs, once
    // for each thread that waits on the clock.
    thread_local bool asked = false;
    if (!asked) {
        prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
        asked = true;
    }
#endif
}
} // namespace

double RealClock::now() const {
    return double(steadyNanos() - origin_) * 1e-9;
}

void RealClock::sleepUntil(double t) {
    // Sleep to a fixed point just before the deadline, then yield-spin the last stretch: a timer alone
    // can wake late enough to miss 120 Hz deadlines, and spinning longer only burns the core.
    preciseTimers();
    const double left = t - now();
    if (left > kSpin) {
        const auto wake = std::chrono::steady_clock::time_point(
            std::chrono::nanoseconds(origin_ + int64_t((t - kSpin) * 1e9)));
        std::this_thread::sleep_until(wake);
    }
    while (now() < t)
        std::this_thread::yield();
}

} // namespace talvi
