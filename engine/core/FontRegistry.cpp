/*
 * Keeps one process-wide, ordered list of font paths and a change counter, so a reader can compare
 * generation() with the value it last saw instead of comparing lists.
 */
#include "engine/core/FontRegistry.h"

#include "engine/sys/Trace.h"

#include <algorithm>
#include <filesystem>

namespace talvi {

namespace {
std::vector<std::string>& list() {
    static std::vector<std::string> l;
    return l;
}
uint64_t changes = 0;
} // namespace

bool FontRegistry::registerFile(const std::string& path) {
    // Paths are compared as exact text. A repeated path adds nothing, but the check of the disk
    // below still runs.
    if (!isRegistered(path)) {
        list().push_back(path);
        ++changes;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        trace("font file missing: " + path);
        return false;
    }
    return true;
}

const std::vector<std::string>& FontRegistry::files() {
    return list();
}

bool FontRegistry::isRegistered(const std::string& path) {
    return std::find(list().begin(), list().end(), path) != list().end();
}

uint64_t FontRegistry::generation() {
    return changes;
}

void FontRegistry::clear() {
    ++changes;
    list().clear();
}

} // namespace talvi
