#pragma once
#include <cstdint>

namespace talvi {

// A moment in local time, fields as people read them (month 1-12, weekday 0 = Sunday).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4, yearDay = 0; // yearDay 0-365
    int64_t epochSeconds = 0;
};

LocalDateTime localDateTime();
LocalDateTime localDateTime(int64_t epochSeconds);

} // namespace talvi
