/*
 * Converts numbers to and from text and brings them into 32 bits under one fixed set of rules,
 * with corner cases such as overflow settled explicitly. The functions are pure and hold no state.
 * The readers walk an index over the text, take the longest valid prefix and ignore what follows
 * it. The wrapping helpers go through unsigned values, where wrapping is defined, and cast to
 * int32_t last.
 */
#include "engine/dyn/HostRules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace talvi {

std::string formatG15(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string intToString(int64_t v) {
    return std::to_string(v);
}

std::string floatToString(double v) {
    // The 1e15 bound keeps the cast to int64_t in range and exact; NaN and infinities must fail
    // isfinite first, as casting them is undefined.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        // -0.0 is whole and prints as 0.
        return std::to_string(static_cast<int64_t>(v));
    }
    return formatG15(v);
}

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<int32_t> parseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    uint32_t acc = 0; // unsigned arithmetic wraps modulo 2^32 by definition
    // Hex needs a digit after the x: "0x1F" gives 31, while "0xg" falls to the decimal branch and
    // gives 0. The sign is already read, so "-0x10" gives -16.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < s.size() &&
        hexValue(s[i + 2]) >= 0) {
        i += 2;
        while (i < s.size() && hexValue(s[i]) >= 0)
            acc = acc * 16u + static_cast<uint32_t>(hexValue(s[i++]));
    } else {
        if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
        while (i < s.size() && isDigit(s[i]))
            acc = acc * 10u + static_cast<uint32_t>(s[i++] - '0');
    }
    // Negating while unsigned also covers "-2147483648", whose magnitude does not fit int32_t.
    if (negative) acc = 0u - acc;
    return static_cast<int32_t>(acc);
}

double parseFloat(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only when a digit follows: "2e5x" reads as 2e5, but "2e+" leaves i before
    // the e and reads as 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    // strtod needs a terminated buffer; it reads exactly the prefix checked above.
    std::string prefix(s.substr(start, i - start));
    return std::strtod(prefix.c_str(), nullptr);
}

double truncFloat(double v) {
    return std::isnan(v) ? 0.0 : std::trunc(v);
}

int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0); // exact for doubles
    // fmod keeps the sign of t, so a negative remainder is moved into 0..2^32-1 before the
    // unsigned cast: -1 becomes 4294967295, which casts back to -1.
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

int32_t wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

double floorFloat(double v) {
    return std::floor(v);
}

double remFloat(double a, double b) {
    return std::fmod(a, b);
}

int32_t remInt(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return 0; // INT_MIN % -1 overflows in C++
    return a % b;
}

int textLength(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n; // continuation bytes belong to the character before
    return n;
}

} // namespace talvi
