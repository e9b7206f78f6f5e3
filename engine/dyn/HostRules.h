#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number and text rules that content and scripts expect. Everything formats through these.
namespace talvi {

// Text form of a float: a whole value in plain digits without a fraction (1, -3, 0 for -0.0) while it
// is below 1e15 in magnitude; otherwise "%.15g" (0.35, 1e+21, 0.3 for 0.30000000000000004).
// NaN gives "NaN", infinities "Infinity" and "-Infinity".
std::string floatToString(double v);
// printf's "%.15g": at most 15 significant digits, no trailing zeros.
std::string formatG15(double v);
// Text form of a whole number.
std::string intToString(int64_t v);

// Whole-number reading: leading blanks, then "0x"/"0X" with hex digits, else an optional sign and
// decimal digits; the value wraps to 32 bits. No digits gives no value.
std::optional<int32_t> parseInt(std::string_view text);
// Decimal reading: leading blanks, then the longest prefix forming a float (sign, digits, point,
// fraction, exponent); NaN when there is none.
double parseFloat(std::string_view text);

// Truncation toward zero (NaN gives 0, infinities stay).
double truncFloat(double v);
// Float to a 32-bit whole number: truncated toward zero, wrapped modulo 2^32; NaN and infinities give 0.
int32_t toInt32(double v);
// Wraps a wide integer to 32 bits, as the game's Int arithmetic does.
int32_t wrap32(int64_t v);
double floorFloat(double v);
// Remainder with the sign of the dividend (fmod); integer form gives 0 for a zero divisor.
double remFloat(double a, double b);
int32_t remInt(int32_t a, int32_t b);

// Length of a text in characters, as players see it: each UTF-8 sequence counts once.
int textLength(std::string_view text);

} // namespace talvi
