/*
 * Checks the JSON writer and reader against golden files, exact strings and each other. Writer
 * tests build Dynamic trees and compare the text byte for byte, so member order, number form and
 * escapes all count. Reader tests look at number kinds, key order and the position carried by
 * JsonError, and several tests parse what was just written to tie the two sides together. The
 * conformance test takes its cases from a directory and is skipped when that is absent.
 */
#include "engine/dyn/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

using talvi::Dynamic;

namespace {

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps line endings as stored, which byte comparison needs. A file that cannot be
    // opened gives an empty string rather than an error, so a missing golden file shows up as a
    // text mismatch.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
std::string golden(const char* name) {
    return readFile(std::filesystem::path(TALVI_FIXTURES_DIR) / "golden" / name);
}

Dynamic list(std::initializer_list<Dynamic> items) {
    return Dynamic::array(items);
}

TEST(JsonWriter, WeekInTheEditorsKeyOrder) {
    // The writer follows insertion order, so rearranging the assignments below breaks the match
    // with the golden file even though the data stays equal.
    Dynamic week = Dynamic::object();
    week["songs"] = list({list({"Bopeebo", "dad", list({146, 113, 253})})});
    week["hideFreeplay"] = false;
    week["weekBackground"] = "stage";
    week["weekCharacters"] = list({"dad", "bf", "gf"});
    week["storyName"] = "Your New Week";
    week["weekName"] = "Custom Week";
    week["freeplayColor"] = list({146, 113, 253});
    week["hideStoryMode"] = false;
    week["weekBefore"] = "tutorial";
    week["startUnlocked"] = true;
    EXPECT_EQ(talvi::toJsonPretty(week), golden("week.json"));
}

TEST(JsonWriter, CharacterWithWholeFloatsAndAnEmptyList) {
    Dynamic anim = Dynamic::object({{"anim", "idle"},
                                    {"name", "Dad idle dance"},
                                    {"fps", 24},
                                    {"loop", false},
                                    {"indices", Dynamic::array()},
                                    {"offsets", list({0.0, -10.0})}});
    Dynamic c = Dynamic::object();
    c["animations"] = list({anim});
    c["no_antialiasing"] = false;
    c["image"] = "characters/DADDY_DEAREST";
    c["position"] = list({0, 0});
    c["healthicon"] = "dad";
    c["flip_x"] = false;
    c["healthbar_colors"] = list({175, 102, 206});
    c["camera_position"] = list({0.0, 0.0});
    c["sing_duration"] = 6.1;
    c["scale"] = 1.0; // a whole float is written as 1, not 1.0
    EXPECT_EQ(talvi::toJsonPretty(c), golden("character.json"));
}

TEST(JsonWriter, ChartRoundTripsInBothLayouts) {
    // The compact text must survive a parse and a write unchanged, and must also be recovered from
    // the pretty file, so the layout carries no data of its own.
    const std::string compact = golden("chart_compact.json");
    Dynamic chart = talvi::parseJson(compact);
    EXPECT_EQ(talvi::toJsonCompact(chart), compact);
    EXPECT_EQ(talvi::toJsonPretty(chart), golden("chart_pretty.json"));
    EXPECT_EQ(talvi::toJsonCompact(talvi::parseJson(golden("chart_pretty.json"))), compact);
}

TEST(JsonWriter, EscapesControlCharactersAndKeepsUtf8Raw) {
    // The text mixes characters that have short escapes, controls such as 0x01 that have none, and
    // a two-byte UTF-8 letter. A C++ hex escape swallows every hex digit after it, so the space
    // and commas behind these escapes must not be replaced by a digit or a letter from a to f.
    Dynamic line = Dynamic::object(
        {{"speed", 0.05},
         {"portrait", "bf"},
         {"boxState", "normal"},
         {"expression", "talk"},
         {"text", "Tab\there, \"quoted\" \\ back\nnew line \x01 bell\x1f, caf\xc3\xa9 \b\f\r"}});
    Dynamic file = Dynamic::object({{"dialogue", list({line})}});
    const std::string text = talvi::toJsonPretty(file);
    EXPECT_EQ(text, golden("dialogue.json"));
    EXPECT_EQ(talvi::parseJson(text)["dialogue"][0]["text"], line["text"]);
}

// Floats are written with as many digits as an exact read needs, so 0.1 + 0.2 takes seventeen
// here. NaN and infinity become null because JSON has no number for them, and 3000000000 is held
// as a float yet printed whole.
TEST(JsonWriter, NumberForms) {
    struct Case {
        Dynamic value;
        const char* json;
    } cases[] = {
        {0.35, "0.35"},
        {1.0, "1"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {1e15, "1e+15"},
        {999999999999999.0, "999999999999999"},
        {-2.5e-7, "-2.5e-07"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
        {3000000000LL, "3000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(talvi::toJsonCompact(c.value), c.json) << c.json;
        // Whatever is written reads back as the same number.
        if (c.value.isNumber() && std::isfinite(c.value.asFloat())) {
            // The sign of -0.0 is lost in the text "0", and the row still passes because -0.0
            // equals 0.0.
            EXPECT_EQ(talvi::parseJson(c.json).asFloat(), c.value.asFloat()) << c.json;
        }
    }
}

// Saves keep a float a float: whole ones carry ".0"; ints and other forms are as in the game's files.
TEST(JsonWriter, KeepFloatFormForSaves) {
    struct Case {
        Dynamic value;
        const char* json;
    } cases[] = {
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {-35.0, "-35.0"},
        {0.35, "0.35"},
        {1e15, "1e+15"},
        {999999999999999.0, "999999999999999.0"},
        {-2.5e-7, "-2.5e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {7, "7"},
    };
    for (const auto& c : cases) {
        auto text = talvi::toJson(c.value, talvi::JsonLayout::Compact, talvi::JsonFloats::KeepForm);
        EXPECT_EQ(text, c.json) << c.json;
        if (c.value.isFloat() && std::isfinite(c.value.asFloat())) {
            auto back = talvi::parseJson(text);
            // 1e+15 has no ".0", so the exponent alone must be enough to make it read back as a
            // float.
            EXPECT_TRUE(back.isFloat()) << c.json;
            // Equality cannot tell -0.0 from 0.0, so the sign bits are compared instead.
            EXPECT_EQ(std::signbit(back.asFloat()), std::signbit(c.value.asFloat())) << c.json;
        }
    }
    auto record = Dynamic::object({{"list", Dynamic::array({1.0, 2})}, {"speed", 2.5}});
    EXPECT_EQ(talvi::toJson(record, talvi::JsonLayout::Compact, talvi::JsonFloats::KeepForm),
              "{\"list\":[1.0,2],\"speed\":2.5}");
}

// Empty containers stay on one line in the pretty layout too, and a function, which JSON cannot
// express, is written as null.
TEST(JsonWriter, EmptyContainersAndScalarsAtTheTop) {
    EXPECT_EQ(talvi::toJsonPretty(Dynamic::object()), "{}");
    EXPECT_EQ(talvi::toJsonPretty(Dynamic::array()), "[]");
    EXPECT_EQ(talvi::toJsonPretty(Dynamic::object({{"a", Dynamic::object()}})), "{\n\t\"a\": {}\n}");
    EXPECT_EQ(talvi::toJsonPretty(nullptr), "null");
    EXPECT_EQ(talvi::toJsonPretty("x"), "\"x\"");
    EXPECT_EQ(talvi::toJsonCompact(Dynamic::function([](auto) { return Dynamic(); })), "null");
}

TEST(JsonWriter, RefusesARecordThatHoldsItself) {
    Dynamic a = Dynamic::object();
    // Assignment shares the record, so it now contains itself, and a writer that simply followed
    // the members would never finish.
    a["self"] = a;
    EXPECT_THROW(talvi::toJsonCompact(a), talvi::JsonError);
    a.remove("self"); // break the cycle so the record is freed
}

TEST(JsonReader, KeepsOrderUnknownKeysAndNumberKinds) {
    Dynamic d = talvi::parseJson(
        R"({"zeta":1,"alpha":1.0,"mid":{"q":[2147483647,2147483648,-2147483648,1e2,-0]},"zeta":3})");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(d["zeta"], 3); // a repeated key keeps its first place and its last value
    EXPECT_TRUE(d["alpha"].isFloat());
    // A literal without fraction or exponent is an int while it fits 32 bits: 2147483647 and
    // -2147483648 do, 2147483648 is one too many and becomes a float. 1e2 is whole but its
    // exponent makes it a float, and -0 stays an int.
    const Dynamic& q = d["mid"]["q"];
    EXPECT_TRUE(q[0].isInt());
    EXPECT_TRUE(q[1].isFloat());
    EXPECT_EQ(q[1].asFloat(), 2147483648.0);
    EXPECT_TRUE(q[2].isInt());
    EXPECT_TRUE(q[3].isFloat());
    EXPECT_TRUE(q[4].isInt());
    // Numbers past 64 bits are read as floats instead of being refused.
    Dynamic big = talvi::parseJson("[123456789012345678901234567890]");
    EXPECT_TRUE(big[0].isFloat());
    EXPECT_DOUBLE_EQ(big[0].asFloat(), 1.2345678901234568e29);
}

// Lines and columns count from 1, and a tab is one column: in the first row tru fills columns 7 to
// 9, so the error is at 10. Text that ends early is placed just past its last character. A number
// out of range is placed at its first character, so the last row points at the minus sign and not
// at the quoted 1e999, which is a string.
TEST(JsonReader, ErrorsTellLineAndColumn) {
    struct Case {
        const char* text;
        int line, column;
    } cases[] = {
        {"{\n\t\"a\": tru\n}", 2, 10},
        {"[1,2", 1, 5},
        {"{\"a\":1,}", 1, 8},
        {"", 1, 1},
        {"   \n  ", 2, 3},
        {"{\"a\":1}}", 1, 8},
        // A number past double range is placed too.
        {"{\"a\": [1,\n  1e400]}", 2, 3},
        {"[\"1e999\", -2e308]", 1, 11},
    };
    for (const auto& c : cases) {
        try {
            talvi::parseJson(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const talvi::JsonError& e) {
            EXPECT_EQ(e.line, c.line) << c.text << ": " << e.what();
            EXPECT_EQ(e.column, c.column) << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos)
                << e.what();
        }
    }
}

// Deep input must end in a JsonError and not in an exhausted stack. The 100000 brackets are never
// closed, so the parser has to give up on the way down. The limit lies at 500 or above and below
// 5000.
TEST(JsonReader, RefusesNestingPastTheLimit) {
    EXPECT_THROW(talvi::parseJson(std::string(5000, '[') + std::string(5000, ']')), talvi::JsonError);
    EXPECT_THROW(talvi::parseJson(std::string(100000, '[')), talvi::JsonError);
    EXPECT_NO_THROW(talvi::parseJson(std::string(500, '[') + std::string(500, ']')));
}

TEST(JsonReader, ConformanceSuite) {
    std::filesystem::path dir = std::filesystem::path(TALVI_CONFORMANCE_DIR) / "json" / "test_parsing";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no conformance files at " << dir;
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string text = readFile(entry.path());
        ++seen;
        // The prefix of the file name decides: y_ must be accepted, n_ must be refused with a
        // JsonError, and other files may go either way as long as no other exception gets out.
        if (name.starts_with("y_")) {
            try {
                Dynamic d = talvi::parseJson(text);
                // What was read writes out and reads back to the same text.
                std::string once = talvi::toJsonCompact(d);
                // The second pass is compared with the first and not with the file, whose spacing
                // and number forms need not be the writer's.
                EXPECT_EQ(talvi::toJsonCompact(talvi::parseJson(once)), once) << name;
            } catch (const std::exception& e) {
                ADD_FAILURE() << name << " refused: " << e.what();
            }
        } else if (name.starts_with("n_")) {
            try {
                talvi::parseJson(text);
                ADD_FAILURE() << name << " accepted";
            } catch (const talvi::JsonError& e) {
                EXPECT_FALSE(std::string(e.what()).empty()) << name;
            }
        } else {
            try {
                talvi::parseJson(text);
            } catch (const talvi::JsonError&) {
            }
        }
    }
    // Without this, an empty directory would pass with nothing examined.
    EXPECT_GT(seen, 0);
}

} // namespace

namespace {

// The writer's fast path for short decimals must give exactly the general shortest form.
TEST(JsonWriter, ShortDecimalsMatchTheShortestForm) {
    // The fixed seed repeats the same values on a given standard library, so a failing one can be
    // found again.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int64_t> whole(-2000000000000LL, 2000000000000LL);
    std::uniform_int_distribution<int> decimals(1, 4);
    std::uniform_int_distribution<uint64_t> bits;
    auto check = [](double v) {
        // Values that are not finite are written as null, and whole ones follow other rules than
        // to_chars, which spells -0.0 as -0 where the writer gives 0. That leaves the fractional
        // values to compare.
        if (!std::isfinite(v) || v == std::trunc(v)) return;
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // A failed ASSERT_EQ returns from the lambda alone, so the loops go on to the next value.
        ASSERT_EQ(talvi::toJsonCompact(v), std::string(buf, r.ptr)) << v;
    };
    for (int i = 0; i < 200000; ++i) {
        int d = decimals(rng);
        double scale = std::pow(10.0, d);
        // The shift of 0 to 39 bits spreads the magnitudes: 2000000000000 is just under 2^41, so
        // the largest shift leaves 3 at most. With w = 12345 and d = 2 the checked value is
        // 123.45.
        int64_t w = whole(rng) >> (rng() % 40);
        check(static_cast<double>(w) / scale);
        // Raw bit patterns add the extreme exponents and long digit strings that scaled decimals
        // do not produce.
        check(std::bit_cast<double>(bits(rng)));
    }
    for (double v : {0.001, 0.005, -0.5, 0.05, 0.1, 0.3, 93.75, 1125899906842.6, 112589990684.263, 1e-3 * 7})
        check(v);
}

} // namespace

namespace {

TEST(JsonReader, RefusesNulBytesAnywhere) {
    // The explicit lengths are needed: built from the literal alone, each string would end at its
    // first NUL and the parser would not see it. The NUL sits after a number, after a list, inside
    // a string and in front.
    const std::string texts[] = {std::string("123\0", 4), std::string("[1]\0", 4),
                                 std::string("[\"a\0\"]", 6), std::string("\0[1]", 4)};
    for (const auto& t : texts)
        EXPECT_THROW(talvi::parseJson(t), talvi::JsonError) << t.size();
}

} // namespace
