/*
 * Reads a JSON object from a content file and answers every expected failure with null, so callers
 * test one value. The options decide whether missing and empty files are traced.
 */
#include "shell/RecordFile.h"

#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/Paths.h"

namespace talvi {

Dynamic readRecordFile(const std::string& path, std::string_view what, RecordFileOptions options) {
    auto fail = [&](const std::string& file, const std::string& why) {
        trace(std::string(what) + " file " + file + " " + why);
        return Dynamic();
    };
    auto found = Paths::existingFile(path);
    if (!found) return options.traceMissing ? fail(path, "is not there") : Dynamic();
    auto text = files::readFile(*found);
    if (!text) return fail(*found, "could not be read");
    auto skipEmpty = [&] {
        return options.traceEmpty ? fail(*found, "is empty or null; skipped") : Dynamic();
    };
    // Tested before parsing, so an empty file is not reported as bad JSON when it counts as
    // missing.
    if (text->empty() && options.emptyIsMissing) return skipEmpty();
    Dynamic record;
    try {
        record = parseJson(*text);
    } catch (const JsonError& e) {
        return fail(*found, "is not JSON (line " + std::to_string(e.line) + "): " + e.what());
    }
    // Arrays, numbers and strings are valid JSON but no record, so they end in the last trace.
    if (record.isObject()) return record;
    if (record.isNull() && options.emptyIsMissing) return skipEmpty();
    return fail(*found, "holds no record");
}

} // namespace talvi
