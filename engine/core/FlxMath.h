#pragma once
#include <cmath>

// Small numeric helpers the screens and editors share.
struct FlxMath {
    // value moved from the range start1..stop1 to start2..stop2 (linear; values outside stay outside).
    // An empty first range gives start2.
    static double remapToRange(double value, double start1, double stop1, double start2, double stop2) {
        if (stop1 == start1) return start2;
        return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
    }
    // Rounded to `precision` decimals, halves upward: floor(value × 10^p + 0.5) / 10^p.
    static double roundDecimal(double value, int precision) {
        double mult = std::pow(10.0, precision);
        return std::floor(value * mult + 0.5) / mult;
    }
};
