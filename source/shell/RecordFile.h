#pragma once
#include "engine/dyn/Dynamic.h"

#include <string>
#include <string_view>

namespace talvi {

struct RecordFileOptions {
    bool traceMissing = false;   // a file that is not there is worth a trace line
    bool emptyIsMissing = false; // an empty file or a bare null counts as no file
    bool traceEmpty = false;     // ...and is worth a trace line
};

// The JSON record in a content file (found through Paths' case-insensitive lookup), or null after
// one trace line naming the file and the reason (not there, unreadable, not JSON, no record).
// `what` names the kind of file in that line ("character", "stage", "week").
Dynamic readRecordFile(const std::string& path, std::string_view what, RecordFileOptions options = {});

} // namespace talvi
