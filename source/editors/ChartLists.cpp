/*
 * Collects the names the chart editor offers, by merging list files with the contents of mod and
 * asset folders. Each list function walks the folders from modFolders in order and uses a set of
 * names already taken, so the first place that has a name wins. Nothing is cached: every call
 * reads the folders again and follows the mod directory current at that moment.
 */
#include "editors/ChartLists.h"

#include "engine/sys/Files.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include <filesystem>
#include <set>

namespace talvi::chart {

namespace {
// The length test must come first, since the subtraction would wrap around for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The order is a priority: shared mods, then the current mod, then the assets if wanted. Callers
// skip repeats, so an earlier folder hides the same name in a later one.
std::vector<std::string> modFolders(const std::string& kind, bool withAssets) {
    std::vector<std::string> out = {"mods/" + kind + "/",
                                    "mods/" + Paths::currentModDirectory + "/" + kind + "/"};
    if (withAssets) out.push_back("assets/" + kind + "/");
    return out;
}
} // namespace

std::vector<std::string> namesWithExtension(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that does not exist gives an empty list; the error_code form keeps the test from
    // throwing.
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (const auto& entry : talvi::files::listDirectory(folder)) {
        if (std::filesystem::is_directory(std::filesystem::path(folder) / entry, ec)) continue;
        if (!endsWith(entry, ext)) continue;
        out.push_back(entry.substr(0, entry.size() - ext.size()));
    }
    return out;
}

std::vector<std::string> listFileLines(const std::string& name) {
    return CoolUtil::coolTextFile(Paths::getPath("data/" + name + ".txt", "TEXT"));
}

std::vector<std::string> characterList(std::vector<std::string> list) {
    // The set starts with the given lines, so a file named like one of them is not added again,
    // while repeats among the lines themselves stay.
    std::set<std::string> taken(list.begin(), list.end());
    for (const auto& folder : modFolders("characters", true))
        for (const auto& name : namesWithExtension(folder, ".json")) {
            if (endsWith(name, "-dead") || !taken.insert(name).second) continue;
            list.push_back(name);
        }
    return list;
}

std::vector<std::string> stageList(const std::vector<std::string>& fileLines) {
    std::vector<std::string> list;
    std::set<std::string> taken;
    for (const auto& line : fileLines)
        if (taken.insert(line).second) list.push_back(line);
    for (const auto& folder : modFolders("stages", true))
        for (const auto& name : namesWithExtension(folder, ".json"))
            if (taken.insert(name).second) list.push_back(name);
    if (list.empty()) list.push_back("stage");
    return list;
}

std::vector<std::array<std::string, 2>> customEvents() {
    std::vector<std::array<std::string, 2>> out;
    std::set<std::string> taken;
    for (const auto& folder : modFolders("custom_events", false)) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (const auto& entry : talvi::files::listDirectory(folder)) {
            std::filesystem::path path = std::filesystem::path(folder) / entry;
            // Cuts by the fixed length 4 of ".txt" below, so the extension has to be checked here
            // first.
            if (std::filesystem::is_directory(path, ec) || entry == "readme.txt" || !endsWith(entry, ".txt"))
                continue;
            std::string name = entry.substr(0, entry.size() - 4);
            // The first folder's file supplies both name and text; a later one of the same name is
            // not read.
            if (!taken.insert(name).second) continue;
            // A file that cannot be read is still listed, with an empty description.
            out.push_back({name, talvi::files::readFile(path).value_or("")});
        }
    }
    return out;
}

std::vector<std::string> customNoteTypes(const std::vector<std::string>& builtIn) {
    std::vector<std::string> out;
    // Built-in names count as taken from the start, so a script of the same name does not show up
    // twice.
    std::set<std::string> taken(builtIn.begin(), builtIn.end());
    for (const auto& folder : modFolders("custom_notetypes", false))
        for (const auto& name : namesWithExtension(folder, ".lua"))
            if (taken.insert(name).second) out.push_back(name);
    return out;
}

} // namespace talvi::chart
