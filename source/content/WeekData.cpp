/*
 * Finds the week files of the assets and mod folders and keeps the visible ones for the menus.
 * reloadWeekFiles clears two shared statics, asks searchDirectories for the folders, and fills
 * weeksLoaded by name and weeksList in display order. PlayState::storyWeek is an index into
 * weeksList, so its meaning depends on the last reload and on the mode that reload was given.
 * getCurrentWeek goes from that index to a name and on to the loaded week, and
 * setDirectoryFromWeek makes a week's mod folder current.
 */
#include "content/WeekData.h"

#include "play/PlayState.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"
#include "shell/RecordFile.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <algorithm>
#include <filesystem>

using talvi::Dynamic;
namespace fs = std::filesystem;

std::vector<std::string> WeekData::weeksList;
std::map<std::string, std::shared_ptr<WeekData>> WeekData::weeksLoaded;

void WeekData::resetToDefaults() {
    weeksList.clear();
    weeksLoaded.clear();
}

namespace {
std::string textOf(const Dynamic& v) {
    if (v.isNull()) return "";
    return v.isString() ? *v.stringPtr() : v.toString();
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The error_code overload reports a failure as false instead of throwing. The second test refuses
// a directory that leads outside the working folder.
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec) && talvi::files::staysInside(".", path);
}
} // namespace

// Copies the record's fields and turns the text ones into strings, empty when absent. folder is
// not part of the record: it stays empty until reloadWeekFiles fills it in.
WeekData::WeekData(const Dynamic& f)
    : songs(f.get("songs")), weekCharacters(f.get("weekCharacters")),
      weekBackground(textOf(f.get("weekBackground"))), weekBefore(textOf(f.get("weekBefore"))),
      storyName(textOf(f.get("storyName"))), weekName(textOf(f.get("weekName"))),
      freeplayColor(f.get("freeplayColor")), startUnlocked(f.get("startUnlocked").asBool()),
      hideStoryMode(f.get("hideStoryMode").asBool()), hideFreeplay(f.get("hideFreeplay").asBool()) {}

Dynamic WeekData::createWeekFile() {
    auto song = [](const char* name) {
        // One song entry is name, icon and colour. The colour 146, 113, 253 is 92 71 FD in hex,
        // the same as the default in SongMetadata.
        return Dynamic::array({name, "dad", Dynamic::array({146, 113, 253})});
    };
    return Dynamic::object({
        {"songs", Dynamic::array({song("Sidestep"), song("Groove"), song("Night Duel")})},
        {"hideFreeplay", false},
        {"weekBackground", "stage"},
        {"weekCharacters", Dynamic::array({"dad", "bf", "gf"})},
        {"storyName", "Your New Week"},
        {"weekName", "Custom Week"},
        {"freeplayColor", Dynamic::array({146, 113, 253})},
        {"hideStoryMode", false},
        {"weekBefore", "tutorial"},
        {"startUnlocked", true},
    });
}

Dynamic WeekData::getWeekFile(const std::string& path) {
    auto found = Paths::existingFile(path);
    if (!found) return {};
    auto text = talvi::files::readFile(*found);
    if (!text || text->empty()) return {};
    return talvi::parseJson(*text);
}

std::vector<std::string> WeekData::searchDirectories() {
    // These two must stay at positions 0 and 1: reloadWeekFiles treats an index of 2 or more as a
    // mod folder and cuts "mods/" off its path.
    std::vector<std::string> dirs = {"mods/", "assets/"};
    std::vector<std::string> disabled;
    if (Paths::existingFile("modsList.txt")) {
        for (const std::string& line : CoolUtil::coolTextFile("modsList.txt")) {
            // A line is a name with an optional flag after a bar. "PackA|1|x" gives name "PackA"
            // and flag "1", since anything after a second bar is dropped.
            std::string name = line, flag;
            bool hasFlag = false;
            if (size_t bar = line.find('|'); bar != std::string::npos) {
                name = line.substr(0, bar);
                flag = line.substr(bar + 1);
                if (size_t bar2 = flag.find('|'); bar2 != std::string::npos) flag.resize(bar2);
                hasFlag = true;
            }
            // Only the flag "0" disables a folder; a line without a bar or with another flag
            // leaves it enabled.
            if (hasFlag && flag == "0") {
                disabled.push_back(name);
                continue;
            }
            while (!name.empty() && name.back() == '/')
                name.pop_back();
            if (name.empty()) continue;
            // Names that would leave the mods folder are skipped.
            auto joined = Paths::contained("mods", name);
            if (!joined) continue;
            // Normalising gives one spelling per folder, so "mods/./PackA" and "mods/PackA" count
            // as the same entry in the duplicate test below.
            std::string d = fs::path(*joined).lexically_normal().generic_string();
            while (!d.empty() && d.back() == '/')
                d.pop_back();
            if (isDirectory(d) && !contains(Paths::ignoreModFolders, name) && !contains(disabled, name) &&
                !contains(dirs, d + "/"))
                dirs.push_back(d + "/");
        }
    }
    // Folders that the list does not mention are enabled as well and come after the listed ones.
    for (const std::string& name : Paths::getModDirectories()) {
        std::string d = "mods/" + name + "/";
        if (!contains(disabled, name) && !contains(dirs, d)) dirs.push_back(d);
    }
    return dirs;
}

void WeekData::reloadWeekFiles(bool isStoryMode) {
    // Mods may have been added or changed while the game ran: look at the folders afresh.
    talvi::files::invalidate();
    weeksList.clear();
    weeksLoaded.clear();
    std::vector<std::string> dirs = searchDirectories();

    // Loads one file and registers it under the name if it is valid and visible in this mode.
    // Callers first check that the name is not loaded yet, which keeps weeksList free of
    // duplicates and in step with weeksLoaded.
    auto tryLoad = [&](const std::string& name, const std::string& path, size_t dirIndex) {
        Dynamic record = talvi::readRecordFile(path, "week", {.emptyIsMissing = true, .traceEmpty = true});
        if (record.isNull()) return;
        auto week = std::make_shared<WeekData>(record);
        if (!week->songs.isNull() && !week->songs.isArray()) {
            talvi::trace("week file " + path + ": \"songs\" is not a list; using no songs");
            week->songs = Dynamic();
        }
        if (dirIndex >= 2) {
            // "mods/PackA/" becomes "PackA". Weeks from the first two directories keep an empty
            // folder.
            std::string f = dirs[dirIndex].substr(5); // after "mods/"
            if (!f.empty() && f.back() == '/') f.pop_back();
            week->folder = f;
        }
        bool hidden = isStoryMode ? week->hideStoryMode : week->hideFreeplay;
        // A hidden week leaves no trace in weeksLoaded, so a file of the same name in a later
        // directory is still tried.
        if (hidden) return;
        weeksLoaded[name] = week;
        weeksList.push_back(name);
    };

    // First pass: names are the outer loop, so the week list sets the order, and for each name the
    // first directory with a usable file wins.
    for (const std::string& name : CoolUtil::coolTextFile("assets/weeks/weekList.txt")) {
        if (name.empty() || !Paths::contained("weeks", name + ".json")) continue;
        for (size_t i = 0; i < dirs.size(); ++i) {
            if (weeksLoaded.count(name)) break;
            tryLoad(name, dirs[i] + "weeks/" + name + ".json", i);
        }
    }
    // Second pass: adds the weeks that the list does not name, directory by directory.
    for (size_t i = 0; i < dirs.size(); ++i) {
        std::string weeksDir = dirs[i] + "weeks/";
        if (!isDirectory(weeksDir)) continue;
        for (const std::string& entry : talvi::files::listDirectory(weeksDir)) {
            // The length test must come first, since a shorter name would make the subtraction
            // wrap round and compare throw. "week9.json" passes and gives "week9".
            if (entry.size() < 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) continue;
            if (isDirectory(weeksDir + entry)) continue;
            std::string name = entry.substr(0, entry.size() - 5);
            if (!weeksLoaded.count(name)) tryLoad(name, weeksDir + entry, i);
        }
    }
}

std::string WeekData::getWeekFileName() {
    int i = PlayState::storyWeek;
    if (i < 0 || static_cast<size_t>(i) >= weeksList.size()) return "";
    return weeksList[static_cast<size_t>(i)];
}

std::shared_ptr<WeekData> WeekData::getCurrentWeek() {
    // find leaves the map unchanged on a miss, where the index operator would insert an empty
    // entry.
    auto it = weeksLoaded.find(getWeekFileName());
    return it == weeksLoaded.end() ? nullptr : it->second;
}

void WeekData::setDirectoryFromWeek(const std::shared_ptr<WeekData>& week) {
    // A null week, the default argument, clears the current mod folder, as does a week without a
    // folder of its own.
    Paths::currentModDirectory = week && !week->folder.empty() ? week->folder : "";
}

void WeekData::registerType(talvi::TypeBuilder<WeekData>& type) {
    type.name("WeekData")
        .constructor<talvi::Dynamic>(talvi::args("weekFile"))
        .field("folder", &WeekData::folder)
        .field("songs", &WeekData::songs)
        .field("weekCharacters", &WeekData::weekCharacters)
        .field("weekBackground", &WeekData::weekBackground)
        .field("weekBefore", &WeekData::weekBefore)
        .field("storyName", &WeekData::storyName)
        .field("weekName", &WeekData::weekName)
        .field("freeplayColor", &WeekData::freeplayColor)
        .field("startUnlocked", &WeekData::startUnlocked)
        .field("hideStoryMode", &WeekData::hideStoryMode)
        .field("hideFreeplay", &WeekData::hideFreeplay)
        .staticField("weeksList", &WeekData::weeksList)
        .staticProperty("weeksLoaded",
                        [] {
                            // Scripts get a new object on each read, so adding or removing keys in
                            // it does not change weeksLoaded; the weeks inside are the shared
                            // ones.
                            Dynamic map = Dynamic::object();
                            for (const auto& [name, week] : weeksLoaded)
                                map.set(name, Dynamic(week));
                            return map;
                        })
        .staticMethod("reloadWeekFiles", &reloadWeekFiles, talvi::args("isStoryMode"), talvi::defaults(false))
        .staticMethod("getWeekFile", &getWeekFile, talvi::args("path"))
        .staticMethod("getWeekFileName",
                      [](std::span<const Dynamic>) {
                          // Scripts see null instead of an empty name when the index lies outside
                          // the list.
                          std::string n = getWeekFileName();
                          return n.empty() ? Dynamic() : Dynamic(n);
                      })
        .staticMethod("getCurrentWeek", &getCurrentWeek)
        .staticMethod("setDirectoryFromWeek", &setDirectoryFromWeek, talvi::args("week"))
        .staticMethod("createWeekFile", &createWeekFile);
}
