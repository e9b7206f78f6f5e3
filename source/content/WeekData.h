#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// One loaded week file (weeks/<name>.json), and the list of all weeks of the assets and of the
// enabled mod folders.
class WeekData : public talvi::Reflectable {
    TALVI_REFLECT(WeekData)

    std::string folder;            // mod folder the file came from; "" for mods/ itself and the assets
    talvi::Dynamic songs;          // [[song name, icon, [r, g, b]], ...]; null when absent
    talvi::Dynamic weekCharacters; // [opponent, player, girlfriend]; null when absent
    std::string weekBackground;
    std::string weekBefore;
    std::string storyName;
    std::string weekName;
    talvi::Dynamic freeplayColor; // [r, g, b]; null when absent
    bool startUnlocked = false;
    bool hideStoryMode = false;
    bool hideFreeplay = false;

    explicit WeekData(const talvi::Dynamic& weekFile);

    static std::vector<std::string> weeksList;
    static std::map<std::string, std::shared_ptr<WeekData>> weeksLoaded;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    // Rebuilds weeksList and weeksLoaded: weeks of weeks/weekList.txt first, then every other week
    // file, searching mods/, assets/ and the enabled mod folders in the mods list's order. Weeks
    // hidden from the given mode are left out. A broken week file is traced and skipped.
    static void reloadWeekFiles(bool isStoryMode = false);
    // The parsed week file, or null when it is missing, empty or "null". Throws talvi::JsonError for
    // a text that is not JSON.
    static talvi::Dynamic getWeekFile(const std::string& path);
    // The name at PlayState.storyWeek; empty when that index lies outside the list.
    static std::string getWeekFileName();
    static std::shared_ptr<WeekData> getCurrentWeek();
    static void setDirectoryFromWeek(const std::shared_ptr<WeekData>& week = nullptr);
    // The starting point of a new week in the week editor.
    static talvi::Dynamic createWeekFile();

    // The search list reloadWeekFiles walks: "mods/", "assets/", then "mods/<folder>/" entries.
    static std::vector<std::string> searchDirectories();
};
