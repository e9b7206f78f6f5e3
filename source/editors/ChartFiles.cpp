/*
 * Turns a song record into the name and contents of its chart and events files; nothing is written
 * to disk here. The functions share no state and only read the song. The chart form wraps the
 * record as it stands, while the events form builds a new one that keeps the event entries alone.
 */
#include "editors/ChartFiles.h"

#include <algorithm>
#include <cctype>

namespace talvi::chart {

// "Dad Battle" becomes "dad-battle.json". The cast matters because tolower is undefined for
// negative char values, which bytes above 127 can be.
std::string chartFileName(const Dynamic& song) {
    std::string name = song.get("song").asString();
    for (char& c : name) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == ' ') c = '-';
    }
    return name + ".json";
}

Dynamic chartFile(const Dynamic& song) {
    return Dynamic::object({{"song", song}});
}

Dynamic eventsFile(const Dynamic& song, int* skipped) {
    int bad = 0;
    Dynamic sections = Dynamic::array();
    const Dynamic& notes = song.get("notes");
    const size_t count = notes.isArray() ? notes.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const Dynamic& sec = notes.at(i);
        // A null section is dropped silently, while another value that is not a record adds to the
        // count. The same split is used for entries below.
        if (sec.isNull()) continue;
        if (!sec.isObject()) {
            ++bad;
            continue;
        }
        Dynamic events = Dynamic::array();
        const Dynamic& entries = sec.get("sectionNotes");
        for (const Dynamic& e : entries.elements()) {
            if (e.isNull()) continue;
            if (!e.isArray()) {
                ++bad;
                continue;
            }
            const Dynamic& lane = e.at(1);
            // A negative number in second place marks an event: [1200, -1, ...] is kept, and
            // [1200, 3, 0] is left out as a note.
            if (lane.isNumber() && lane.asFloat() < 0) events.push(e);
        }
        // Added even when no events were found, so empty sections keep their place in the
        // sequence.
        sections.push(Dynamic::object({{"gfSection", false},
                                       {"lengthInSteps", 16},
                                       {"altAnim", false},
                                       {"typeOfSection", 0},
                                       {"sectionNotes", events},
                                       {"bpm", 0},
                                       {"changeBPM", false},
                                       {"mustHitSection", false}}));
    }
    if (skipped) *skipped = bad;
    Dynamic record = Dynamic::object({{"speed", song.get("speed")},
                                      {"stage", song.get("stage")},
                                      {"player1", song.get("player1")},
                                      {"player2", song.get("player2")},
                                      {"player3", song.get("player3")},
                                      {"notes", sections},
                                      {"splashSkin", song.get("splashSkin")},
                                      {"validScore", false},
                                      {"bpm", song.get("bpm")},
                                      {"arrowSkin", song.get("arrowSkin")},
                                      {"needsVoices", song.get("needsVoices")},
                                      {"song", song.get("song")}});
    return Dynamic::object({{"song", record}});
}

} // namespace talvi::chart
