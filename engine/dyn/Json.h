#pragma once
#include "engine/dyn/Dynamic.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace talvi {

// A text that is not JSON. line and column are 1-based; 0 when the position is unknown.
struct JsonError : std::runtime_error {
    JsonError(const std::string& message, int line_ = 0, int column_ = 0)
        : std::runtime_error(message), line(line_), column(column_) {}
    int line, column;
};

// Parses JSON (RFC 8259) into a Dynamic: objects keep their key order (a repeated key keeps its
// first place and its last value), whole numbers that fit 32 bits are ints, all other numbers
// floats (so 1.0 stays a float and 3000000000 becomes one). Nesting deeper than 1024 is refused.
// Throws JsonError with the line and column of the fault.
Dynamic parseJson(std::string_view text);

enum class JsonLayout {
    Pretty,  // one tab per level, "key": value, each member and element on its own line
    Compact, // no white space between tokens
};

enum class JsonFloats {
    Whole,    // whole floats as integers (the layouts of the game's files)
    KeepForm, // whole floats below 1e15 get ".0" (and -0 stays "-0.0"), so every float reads back as one
};

// Writes the game's layouts: LF line ends and no final newline; "[]" and "{}" for empty lists and
// records; whole floats as integers, other floats in their shortest round-trip form; NaN,
// infinities, references and functions as null. Strings escape \b \t \n \f \r \" \\ and the other
// control characters as \u00XX; everything else, UTF-8 included, is written raw.
// Throws JsonError for a value nested deeper than 1024 levels (a record that holds itself).
std::string toJson(const Dynamic& value, JsonLayout layout = JsonLayout::Pretty,
                   JsonFloats floats = JsonFloats::Whole);
inline std::string toJsonPretty(const Dynamic& value) {
    return toJson(value, JsonLayout::Pretty);
}
inline std::string toJsonCompact(const Dynamic& value) {
    return toJson(value, JsonLayout::Compact);
}

// The JSON form of a single string (with quotes) and of a float.
void appendJsonString(std::string& out, std::string_view s);
void appendJsonNumber(std::string& out, double v);

} // namespace talvi
