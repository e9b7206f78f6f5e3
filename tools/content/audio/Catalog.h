#pragma once
// Every sound and music file of the pack with its place under assets/ and its length bounds.
// The generator renders and checks them; the content test checks the written files again.
#include "tools/content/Names.h"
#include "tools/content/Pack.h"

#include <string>
#include <string_view>
#include <vector>

namespace content::audio {

struct Clip {
    std::string name; // key the game asks for (Paths.sound / Paths.music)
    std::string path; // relative to assets/
    double minSec, maxSec;
    bool music = false;
};

inline std::vector<Clip> clips() {
    std::vector<Clip> out;
    auto add = [&](std::string_view dir, std::string_view name, double lo, double hi, bool music = false) {
        out.push_back(
            {std::string(name), std::string(dir) + "/" + std::string(name) + ".ogg", lo, hi, music});
    };
    // Menus and editors play from the root library; gameplay sounds from "shared", which every
    // level's lookup reaches.
    for (auto n : {"scrollMenu", "confirmMenu", "cancelMenu", "achievement", "ChartingTick", "Metronome_Tick",
                   "dialogue", "dialogueClose", "clickText", "plom"})
        add("sounds", n, 0.02, 3.0);
    for (auto n : {"intro3",
                   "intro2",
                   "intro1",
                   "introGo",
                   "intro3-pixel",
                   "intro2-pixel",
                   "intro1-pixel",
                   "introGo-pixel",
                   "missnote1",
                   "missnote2",
                   "missnote3",
                   "hurtacid",
                   "shoot",
                   "ANGRY_TEXT_BOX",
                   "ANGRY",
                   "pixelText",
                   "plom",
                   "GF_1",
                   "GF_2",
                   "GF_3",
                   "GF_4",
                   "Lights_Turn_On",
                   "Lights_Shut_off",
                   "virus",
                   "Harkun_Dies",
                   "carPass0",
                   "carPass1",
                   "dancerdeath",
                   "dvl_loss_sfx",
                   "dvl_loss_sfx-pixel",
                   "trumbo1",
                   "trumbo2",
                   "micthrow",
                   "oops"})
        add("shared/sounds", n, 0.02, 4.0);
    add("shared/sounds", "thunder_1", 1.0, 6.0);
    add("shared/sounds", "thunder_2", 1.0, 6.0);
    add("shared/sounds", "train_passes", 4.8, 9.0); // the train keeps moving until its sound ends
    add("music", "freakyMenu", 20, 90, true);
    add("music", "offsetSong", 10, 60, true);
    for (auto n : {"Hot_Lunch", "gameOver", "gameOver-pixel", "Recess", "RecessScary"})
        add("shared/music", n, 8, 60, true);
    add("shared/music", "gameOverEnd", 2.0, 8.0, true);
    add("shared/music", "gameOverEnd-pixel", 2.0, 8.0, true);
    return out;
}

// Song tracks: songs/<folder>/Inst.ogg and Voices.ogg, 60 to 150 seconds.
inline std::vector<Clip> songClips() {
    std::vector<Clip> out;
    for (const auto& s : names::songs) {
        std::string dir = "songs/" + std::string(s.folder) + "/";
        out.push_back({std::string(s.name), dir + "Inst.ogg", 60, 150, true});
        out.push_back({std::string(s.name), dir + "Voices.ogg", 60, 150, true});
    }
    return out;
}

// The cutscene video the scripts can start with startVideo("talviIntro").
inline constexpr std::string_view kVideoPath = "videos/talviIntro.mp4";

inline std::string chartPath(const names::Song& s, size_t difficulty) {
    return "data/" + std::string(s.folder) + "/" + std::string(s.folder) +
           std::string(names::difficultySuffixes[difficulty]) + ".json";
}

// Weeks, dialogue and the song script that plays the cutscene and the dialogue in story mode.
inline std::vector<std::string> storyPaths() {
    std::vector<std::string> out{"weeks/weekList.txt"};
    for (const auto& w : names::weeks)
        out.push_back("weeks/" + std::string(w.file) + ".json");
    out.push_back("data/harkun/harkunDialogue.txt");
    out.push_back("data/sidestep/dialogue.json");
    out.push_back("data/sidestep/script.lua");
    return out;
}

// Every file the audio generator writes.
inline std::vector<RequiredAsset> audioRows() {
    std::vector<RequiredAsset> out;
    for (const auto& c : clips())
        out.push_back({c.path, {}, 1});
    for (const auto& c : songClips())
        out.push_back({c.path, {}, 1});
    for (const auto& s : names::songs) {
        for (size_t d = 0; d < names::difficulties.size(); ++d)
            out.push_back({chartPath(s, d), {}, 1});
        out.push_back({"data/" + std::string(s.folder) + "/events.json", {}, 1});
    }
    for (const auto& p : storyPaths())
        out.push_back({p, {}, 1});
    out.push_back({std::string(kVideoPath), {}, 1});
    return out;
}

} // namespace content::audio
