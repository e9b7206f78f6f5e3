#pragma once

// Axes an operation applies to.
enum class FlxAxes { NONE = 0, X = 1, Y = 2, XY = 3 };

inline bool hasX(FlxAxes a) {
    return (int(a) & 1) != 0;
}
inline bool hasY(FlxAxes a) {
    return (int(a) & 2) != 0;
}
