/*
 * Turns epoch seconds, by default the current time, into local calendar fields; the C library
 * counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
 */
#include "engine/sys/DateTime.h"

#include <ctime>

namespace talvi {

LocalDateTime localDateTime() {
    return localDateTime(int64_t(std::time(nullptr)));
}

LocalDateTime localDateTime(int64_t epochSeconds) {
    std::time_t t = std::time_t(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    d.yearDay = tm.tm_yday;
    d.epochSeconds = epochSeconds;
    return d;
}

} // namespace talvi
