/*
 * Formats trace lines as "file:line: text" and hands them to one process-wide output. trace() and
 * traceAt() both end in emit(), which passes the line to the installed sink or, with none set, to
 * standard output. One mutex covers the sink and the writing, so lines from several threads do not
 * mix.
 */
#include "engine/sys/Trace.h"

#include <cstdio>
#include <mutex>

namespace talvi {

namespace {
std::mutex& traceMutex() {
    static std::mutex m;
    return m;
}
TraceSink& sinkRef() {
    static TraceSink sink;
    return sink;
}
std::string_view baseName(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

std::string formatTrace(std::string_view text, const SourceLocation& where) {
    std::string line(baseName(where.file_name()));
    line += ':';
    line += std::to_string(where.line());
    line += ": ";
    line += text;
    return line;
}

namespace {
void emit(std::string line) {
    // The lock is held while the sink runs and is not recursive, so a sink must not call trace()
    // or setTraceSink().
    std::lock_guard lock(traceMutex());
    if (auto& sink = sinkRef()) {
        sink(line);
        return;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Flushed per line, so the last lines are out even if the process then crashes.
    std::fflush(stdout);
}
} // namespace

void trace(std::string_view text, SourceLocation where) {
    emit(formatTrace(text, where));
}

void traceAt(std::string_view file, int line, std::string_view text) {
    std::string out(file);
    out += ':';
    out += std::to_string(line);
    out += ": ";
    out += text;
    emit(std::move(out));
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard lock(traceMutex());
    // The previous sink goes back to the caller, who can reinstall it later.
    auto old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

} // namespace talvi
