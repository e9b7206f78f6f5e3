/*
 * Works out which asset library the next loading screen should use. A chart gives a stage name,
 * the stage name gives a stage file, and that file's directory lands in forceNextDirectory, which
 * a callback installed on LoadingState later takes. The shared optional has three states: unset,
 * an empty string, or a library name. Whoever sets a value must install the callback as well,
 * which both loadDirectory and the script setter do before they store anything.
 */
#include "content/StageData.h"

#include "menus/LoadingState.h"
#include "shell/Paths.h"
#include "shell/RecordFile.h"

#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <utility>

using talvi::Dynamic;

std::optional<std::string> StageData::forceNextDirectory;

// Clears the pending value but leaves an installed callback in place.
void StageData::resetToDefaults() {
    forceNextDirectory.reset();
}

namespace {
struct SongStage {
    const char* song;
    const char* stage;
};
// Keys are song names in formatted form, matched exactly: "velvet-road" gives "limo", while
// "Velvet Road" finds nothing.
constexpr SongStage songStages[] = {
    {"creepers", "spooky"},      {"dusk", "spooky"},   {"ghoul", "spooky"},       {"striker", "philly"},
    {"strobe", "philly"},        {"philly", "philly"}, {"metro-night", "philly"}, {"turbo", "limo"},
    {"velvet-road", "limo"},     {"overpass", "limo"}, {"cinnamon", "mall"},      {"cider", "mall"},
    {"frost-haunt", "mallEvil"}, {"harkun", "school"}, {"briars", "school"},      {"brambles", "schoolEvil"},
};

// The loading screen takes the value on its next switch; installed whenever a value is set, since only
// then is there anything to take.
void installHandOver() {
    // A callback that is already set stays, whoever set it, so repeated calls are harmless.
    if (LoadingState::takeForcedDirectory) return;
    LoadingState::takeForcedDirectory = [] {
        // Copies before clearing, so one value is handed over once and the next call finds it
        // unset.
        auto d = StageData::forceNextDirectory;
        StageData::forceNextDirectory.reset();
        return d;
    };
}
} // namespace

Dynamic StageData::getStageFile(const std::string& stage) {
    std::string rel = "stages/" + stage + ".json";
    std::optional<std::string> file = Paths::existingFile(Paths::modFolders(rel));
    if (!file) file = Paths::existingFile(Paths::getPreloadPath(rel));
    if (!file) return {};
    // The first file found decides. If it yields no record the result is null, even when a mod
    // file hides a good asset file of the same name.
    Dynamic record = talvi::readRecordFile(*file, "stage");
    if (record.isNull()) return {};
    // The directory names an asset library; one that is a path names none.
    const Dynamic& dir = record.get("directory");
    // The character test comes on top of the containment check: "week2" can pass, but
    // "week2/images" is refused for its slash.
    if (!dir.isNull() && !(dir.isString() && Paths::contained("assets", *dir.stringPtr()) &&
                           dir.stringPtr()->find_first_of("/\\:") == std::string::npos)) {
        talvi::trace("stage file " + *file + ": \"directory\" " + talvi::toJsonCompact(dir) +
                     " is not a library name; using none");
        record.set("directory", "");
    }
    return record;
}

std::optional<std::string> StageData::builtInStage(const std::string& formattedSong) {
    for (const auto& row : songStages)
        if (formattedSong == row.song) return std::string(row.stage);
    return std::nullopt;
}

// A "stage" entry wins over the song table, and a value that is not a string is used as its text.
// A chart whose song formats to "turbo" and has no "stage" gets "limo".
std::string StageData::stageOfChart(const Dynamic& chart) {
    const Dynamic& stage = chart.get("stage");
    if (!stage.isNull()) return stage.isString() ? *stage.stringPtr() : stage.toString();
    const Dynamic& song = chart.get("song");
    if (song.isNull()) return "stage";
    std::string name = song.isString() ? *song.stringPtr() : song.toString();
    return builtInStage(Paths::formatToSongPath(name)).value_or("stage");
}

void StageData::loadDirectory(const Dynamic& chart) {
    installHandOver();
    Dynamic file = getStageFile(stageOfChart(chart));
    if (file.isNull()) {
        forceNextDirectory = "";
        return;
    }
    const Dynamic& dir = file.get("directory");
    // A file without a directory leaves the value unset, unlike a missing file, which stores an
    // empty string.
    if (dir.isNull())
        forceNextDirectory.reset();
    else
        forceNextDirectory = dir.isString() ? *dir.stringPtr() : dir.toString();
}

void StageData::registerType(talvi::TypeBuilder<StageData>& type) {
    type.name("StageData")
        .staticProperty(
            "forceNextDirectory",
            [] { return forceNextDirectory ? Dynamic(*forceNextDirectory) : Dynamic(); },
            [](const Dynamic& v) {
                // A script may set the value before a chart has been loaded, so the callback is
                // installed here too.
                installHandOver();
                if (v.isNull())
                    forceNextDirectory.reset();
                else
                    forceNextDirectory = v.isString() ? *v.stringPtr() : v.toString();
            })
        .staticMethod("getStageFile", talvi::kinds<talvi::argkind::Text>(&getStageFile))
        .staticMethod("loadDirectory", talvi::kinds<Dynamic>(&loadDirectory));
}
