/*
 * Packs, unpacks and blends colours held as plain 32-bit integers, with no state of its own. The
 * float variants and interpolate convert to whole channels and pass through the integer functions,
 * where out-of-range values are clamped.
 */
#pragma once
#include <algorithm>
#include <cstdint>

// 32-bit ARGB colours (alpha in the top byte) and the few operations on them the engine needs.
struct FlxColor {
    static constexpr uint32_t TRANSPARENT = 0x00000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t GRAY = 0xFF808080;
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t GREEN = 0xFF008000;
    static constexpr uint32_t LIME = 0xFF00FF00;
    static constexpr uint32_t BLUE = 0xFF0000FF;
    static constexpr uint32_t YELLOW = 0xFFFFFF00;
    static constexpr uint32_t CYAN = 0xFF00FFFF;
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;
    static constexpr uint32_t PINK = 0xFFFFC0CB;
    static constexpr uint32_t ORANGE = 0xFFFFA500;
    static constexpr uint32_t PURPLE = 0xFF800080;

    static constexpr int alpha(uint32_t c) { return int(c >> 24); }
    static constexpr int red(uint32_t c) { return int((c >> 16) & 255); }
    static constexpr int green(uint32_t c) { return int((c >> 8) & 255); }
    static constexpr int blue(uint32_t c) { return int(c & 255); }
    static constexpr double alphaFloat(uint32_t c) { return alpha(c) / 255.0; }

    // Clamping keeps a channel from spilling into its neighbours: fromRGB(300, -5, 16) gives
    // 0xFFFF0010.
    static constexpr uint32_t fromRGB(int r, int g, int b, int a = 255) {
        // Converts to unsigned before the shifts, since 255 << 24 does not fit a signed 32-bit
        // int.
        auto c8 = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
        return c8(a) << 24 | c8(r) << 16 | c8(g) << 8 | c8(b);
    }
    static constexpr uint32_t fromRGBFloat(double r, double g, double b, double a = 1) {
        // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128 and not 127.
        auto c8 = [](double v) { return int(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
        return fromRGB(c8(r), c8(g), c8(b), c8(a));
    }
    // Keeps the colour channels and replaces alpha: 0xFF00FF00 with 128 gives 0x8000FF00.
    static constexpr uint32_t withAlpha(uint32_t c, int a) {
        return (c & 0xFFFFFF) | uint32_t(std::clamp(a, 0, 255)) << 24;
    }
    static constexpr uint32_t withAlphaFloat(uint32_t c, double a) {
        return withAlpha(c, int(std::clamp(a, 0.0, 1.0) * 255 + 0.5));
    }
    // Channel by channel, t = 0 gives a, t = 1 gives b.
    static constexpr uint32_t interpolate(uint32_t a, uint32_t b, double t) {
        // Halfway from BLACK to WHITE gives 0xFF808080. A t outside 0 to 1 extrapolates, and
        // fromRGB then clamps each channel.
        auto mix = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
        return fromRGB(mix(red(a), red(b)), mix(green(a), green(b)), mix(blue(a), blue(b)),
                       mix(alpha(a), alpha(b)));
    }
};
