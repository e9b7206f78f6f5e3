#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace talvi {

// One line per message on standard output, with the source position in front ("PlayState.cpp:120: text").
void trace(std::string_view text, std::source_location where = std::source_location::current());

// Tests capture trace lines; a null sink restores standard output. Returns the previous sink.
using TraceSink = std::function<void(const std::string& line)>;
TraceSink setTraceSink(TraceSink sink);

// The text of a traced line without printing it (the same format).
std::string formatTrace(std::string_view text, const std::source_location& where);

} // namespace talvi
