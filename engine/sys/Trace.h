#pragma once
#include <functional>
#include <string>
#include <string_view>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace talvi {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Clang 14 over libstdc++ 12 (the fuzz build) has no std::source_location; its builtins do the same.
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            int line = __builtin_LINE()) {
        SourceLocation l;
        l.file_ = file;
        l.line_ = line;
        return l;
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return unsigned(line_); }

  private:
    const char* file_ = "";
    int line_ = 0;
};
#endif

// One line per message on standard output, with the source position in front ("PlayState.cpp:120: text").
void trace(std::string_view text, SourceLocation where = SourceLocation::current());

// The same line with a position given by the caller ("<file>:<line>: text"), for messages that report
// a fixed place rather than their own.
void traceAt(std::string_view file, int line, std::string_view text);

// Tests capture trace lines; a null sink restores standard output. Returns the previous sink.
using TraceSink = std::function<void(const std::string& line)>;
TraceSink setTraceSink(TraceSink sink);

// The text of a traced line without printing it (the same format).
std::string formatTrace(std::string_view text, const SourceLocation& where);

} // namespace talvi
