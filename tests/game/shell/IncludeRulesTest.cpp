// The game's folders include downward only, except for the few upward includes the design needs;
// those are listed here by header, so a new one is a decision made in this table, not an accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first: a folder may include any folder below it (and itself).
const std::vector<std::string> FLOORS = {"vlc",  "shell", "controls", "content", "cutscenes", "script",
                                         "play", "menus", "options",  "editors", "app"};

struct Upward {
    std::string from;
    std::string to;
    std::set<std::string> headers;
};

// The upward includes the design needs.
const std::vector<Upward> UPWARD = {
    // The thin screen headers: statics and fields that content, services and scripts reach.
    {"shell", "play", {"PlayState.h"}},
    {"content", "play", {"PlayState.h"}},
    {"cutscenes", "play", {"PlayState.h"}},
    {"script", "play", {"PlayState.h"}},
    {"content", "editors", {"ChartingState.h"}},
    {"play", "editors", {"ChartingState.h"}},
    {"menus", "editors", {"ChartingState.h", "MasterEditorMenu.h"}},
    // Screens the shell starts or switches to (the save's first run, the intro, achievements).
    {"shell", "menus", {"Achievements.h", "MainMenuState.h", "TitleState.h"}},
    {"content", "menus", {"LoadingState.h"}},
    {"play",
     "menus",
     {"AchievementObject.h", "Achievements.h", "FreeplayState.h", "LoadingState.h", "StoryMenuState.h"}},
    {"menus", "options", {"OptionsState.h"}},
    // Services of the shell that reach later floors: the player holders, video on focus loss, the
    // presence functions offered to scripts.
    {"shell", "controls", {"PlayerSettings.h"}},
    {"shell", "cutscenes", {"FlxVideo.h"}},
    {"shell", "script", {"KovarLua.h"}},
    // The frame-rate counter lives on the game object.
    {"shell", "app", {"Main.h"}},
    {"options", "app", {"Main.h"}},
};

int floorOf(const std::string& folder) {
    auto it = std::find(FLOORS.begin(), FLOORS.end(), folder);
    return it == FLOORS.end() ? -1 : int(it - FLOORS.begin());
}

bool allowed(const std::string& from, const std::string& to, const std::string& header) {
    if (from == to || floorOf(to) < floorOf(from)) return true;
    return std::any_of(UPWARD.begin(), UPWARD.end(), [&](const Upward& u) {
        return u.from == from && u.to == to && u.headers.count(header) > 0;
    });
}

TEST(IncludeRules, EveryIncludeBetweenGameFoldersIsInTheTable) {
    const fs::path source = fs::path(TALVI_SOURCE_DIR) / "source";
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<std::string> faults;
    int crossings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const auto rel = fs::relative(entry.path(), source);
        const std::string from = rel.begin()->string();
        if (!rel.has_parent_path() || floorOf(from) < 0) {
            faults.push_back(rel.string() + ": not in a known folder");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const fs::path target = m[1].str();
            const std::string to = target.begin()->string();
            if (to == "engine") continue;
            if (!target.has_parent_path()) {
                // A bare name is the file's own neighbour, or a header left at the root.
                if (!fs::exists(entry.path().parent_path() / target))
                    faults.push_back(rel.string() + ":" + std::to_string(n) + ": \"" + target.string() +
                                     "\" does not name its folder");
                continue;
            }
            if (floorOf(to) < 0) {
                faults.push_back(rel.string() + ":" + std::to_string(n) + ": unknown folder \"" + to + "\"");
                continue;
            }
            if (to != from) ++crossings;
            if (!allowed(from, to, target.filename().string()))
                faults.push_back(rel.string() + ":" + std::to_string(n) + ": " + from + " may not include " +
                                 target.string());
        }
    }
    EXPECT_GT(crossings, 0) << "no include between folders found under " << source;
    for (const auto& f : faults)
        ADD_FAILURE() << f;
}

TEST(IncludeRules, TheTableNamesKnownFoldersGoingUp) {
    for (const auto& u : UPWARD) {
        EXPECT_GE(floorOf(u.from), 0) << u.from;
        EXPECT_GT(floorOf(u.to), floorOf(u.from)) << u.from << " -> " << u.to << " is not upward";
        for (const auto& h : u.headers)
            EXPECT_TRUE(fs::exists(fs::path(TALVI_SOURCE_DIR) / "source" / u.to / h)) << u.to << "/" << h;
    }
}

} // namespace
