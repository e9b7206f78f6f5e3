#pragma once
// Names shared by the art and audio halves of the content generator: songs,
// their folders and tempos, the weeks that hold them and the difficulties.
#include <array>
#include <string_view>

namespace content::names {

// The game keys several behaviours on song folder names: "tutorial" gets the
// tutorial camera zooms, "harkun" the school intro with its text dialogue box
// (and the "school" stage from the built-in song table). The three songs of
// week1 are the ones the week editor's default week lists.
struct Song {
    std::string_view name;     // display name, the chart's "song"
    std::string_view folder;   // lower case, blanks turned into "-"
    double bpm;                // starting tempo
    double changeBpm;          // tempo from section changeAt on; 0 for none
    int changeAt;              // section index where changeBpm starts
    std::string_view week;     // week file name holding the song
    std::string_view opponent; // chart player2, also the free-play icon
    std::string_view player;   // chart player1
    std::string_view gf;       // chart player3
    std::string_view stage;    // chart stage
    bool pixel;                // pixel-art song: "-pixel" countdown, pixel UI
};

inline constexpr std::array<Song, 5> songs{{
    {"Tutorial", "tutorial", 100, 0, 0, "tutorial", "gf", "bf", "gf", "stage", false},
    {"Sidestep", "sidestep", 112, 0, 0, "week1", "dad", "bf", "gf", "stage", false},
    {"Groove", "groove", 128, 0, 0, "week1", "dad", "bf", "gf", "stage", false},
    {"Night Duel", "night-duel", 140, 160, 24, "week1", "dad", "bf", "gf", "stage", false},
    {"Harkun", "harkun", 144, 0, 0, "week6", "harkun", "bf-pixel", "gf-pixel", "school", true},
}};

struct Week {
    std::string_view file;                      // weeks/<file>.json
    std::string_view storyName;                 // title in the story menu
    std::string_view weekName;                  // name in the score-reset dialog
    std::string_view background;                // menubackgrounds/menu_<background>
    std::string_view before;                    // week to finish first; "" for none
    std::array<std::string_view, 3> characters; // menu characters: opponent, player, gf ("" hides)
    bool startUnlocked;
};

// In weekList.txt order.
inline constexpr std::array<Week, 3> weeks{{
    {"tutorial", "First Steps", "Tutorial", "stage", "", {"", "bf", "gf"}, true},
    {"week1", "Night Duel", "Week 1", "stage", "tutorial", {"dad", "bf", "gf"}, true},
    {"week6", "Frost School", "Week 6", "school", "week1", {"harkun", "bf", "gf"}, false},
}};

// Difficulty names and chart file suffixes; "Normal" is the default and has none.
inline constexpr std::array<std::string_view, 3> difficulties{"Easy", "Normal", "Hard"};
inline constexpr std::array<std::string_view, 3> difficultySuffixes{"-easy", "", "-hard"};

// Song folder names the game itself keys behaviour on (stage choice for charts without a stage,
// story intros, camera choreography by step, achievements). Only "tutorial" and "harkun" are ours;
// the others are free for mods that want those behaviours.
inline constexpr std::array<std::string_view, 27> gameKeyedSongs{
    "tutorial", "harkun",      "briars",      "brambles",    "creepers",   "dusk",        "ghoul",
    "striker",  "strobe",      "philly",      "metro-night", "turbo",      "velvet-road", "overpass",
    "cinnamon", "cider",       "frost-haunt", "virus",       "earthquake", "fresher",     "reboop",
    "rap-king", "bittersweet", "nightfall",   "blam",        "shacklesz",  "loaded"};
// Weeks with a no-miss achievement: "tutorial", "week1" (also "week2", "week3", not in the pack).

// Characters the charts name (art makes a character file, sheet and icon for each).
inline constexpr std::array<std::string_view, 6> chartCharacters{"bf",     "gf",       "dad",
                                                                 "harkun", "bf-pixel", "gf-pixel"};

} // namespace content::names
