/*
 * Pins how numbers turn into text, how text turns into numbers, and how results are cut to 32
 * bits. Tables feed one input at a time to free functions, with no state carried between rows.
 * Expected results are exact, so a change in rounding, prefix handling or wrap-around fails a row.
 */
#include "engine/dyn/HostRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Text keeps 15 significant digits, so 0.1 + 0.2 shows as 0.3, and the exponent form takes over at
// 1e15, the first whole number with sixteen digits.
TEST(HostRules, FloatToText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.35, "0.35"},       {1.0, "1"},
        {60.0, "60"},         {-3.0, "-3"},
        {-0.0, "0"},          {0.1 + 0.2, "0.3"},
        {87.25, "87.25"},     {1.0 / 3, "0.333333333333333"},
        {1e21, "1e+21"},      {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},      {2.5e-7, "2.5e-07"},
        {kNaN, "NaN"},        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::floatToString(c.value), c.text) << c.text;
    EXPECT_EQ(talvi::formatG15(100.0), "100");
    EXPECT_EQ(talvi::formatG15(-0.0), "-0");
}

// Leading blanks are skipped and the longest numeric prefix counts; without a digit there is no
// value. Decimals wrap as well: 4294967297 is 2^32 + 1 and gives 1.
TEST(HostRules, ParseInt) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xFFFFFFFF", -1}, // colours wrap to 32 bits
        {"0xFF31A2FD", static_cast<int32_t>(0xFF31A2FDu)},
        {" 12abc", 12},
        {"-7", -7},
        {"+8", 8},
        {"3.9", 3},
        {"4294967297", 1},
        {"0x", 0},
        {"0xg", 0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::parseInt(c.text), c.value) << '"' << c.text << '"';
}

// An unfinished exponent is dropped, so "1e" is 1, and hex is not read, so 0x1F stops after its 0.
TEST(HostRules, ParseFloat) {
    struct Case {
        const char* text;
        double value; // NaN: no number
    } cases[] = {
        {"0.35", 0.35}, {" 12abc", 12}, {"-1.5e3x", -1500}, {"1e", 1},           {".5", 0.5},
        {"5.", 5},      {"0x1F", 0},    {"+2", 2},          {"abc", kNaN},       {"", kNaN},
        {".", kNaN},    {"-", kNaN},    {"e5", kNaN},       {"  -0.25 ", -0.25},
    };
    for (const auto& c : cases) {
        double got = talvi::parseFloat(c.text);
        // NaN is unequal to itself, so EXPECT_EQ could not confirm these rows.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(got, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(HostRules, IntegerArithmetic) {
    struct Case {
        double value;
        int32_t wrapped;
    } cases[] = {
        {2.9, 2},  {-2.9, -2}, {2147483648.0, -2147483647 - 1}, {4294967296.0 + 5, 5}, {-1.0, -1},
        {kNaN, 0}, {kInf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::toInt32(c.value), c.wrapped) << c.value;
    EXPECT_EQ(talvi::truncFloat(-2.5), -2);
    EXPECT_EQ(talvi::floorFloat(-2.5), -3);
    // The remainder takes the sign of the dividend.
    EXPECT_EQ(talvi::remFloat(-7, 3), -1);
    EXPECT_EQ(talvi::remFloat(7, -3), 1);
    EXPECT_EQ(talvi::remInt(-7, 3), -1);
    // A zero divisor and the lowest int divided by -1 are both undefined for the built-in
    // operator, so remInt has to answer them itself.
    EXPECT_EQ(talvi::remInt(5, 0), 0);
    EXPECT_EQ(talvi::remInt(std::numeric_limits<int32_t>::min(), -1), 0);
    EXPECT_EQ(talvi::wrap32(int64_t{1} << 32), 0);
    EXPECT_EQ(talvi::wrap32(int64_t{2147483647} + 1), -2147483647 - 1);
}

} // namespace

// The escapes are UTF-8 sequences of two to four bytes, each counted once: the last row is five
// bytes long but has length 2.
TEST(HostRules, TextLengthCountsCharactersNotBytes) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"abc", 3},
        {"Se\xc3\xb1orita", 8},
        {"\xe2\x86\x90\xe2\x86\x92", 2},
        {"\xf0\x9f\x8e\xb5!", 2},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(talvi::textLength(text), length) << text;
}
