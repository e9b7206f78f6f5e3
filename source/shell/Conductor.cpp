/*
 * Keeps the song clock's tempo with its beat and step lengths in milliseconds, lists where a chart
 * changes tempo, and names a hit by its timing. All state is static and shared. changeBPM sets the
 * tempo and both lengths together, so tempo changes should go through it. mapBPMChanges only
 * replaces the list of changes and leaves the running tempo alone, though it falls back on that
 * tempo when the chart has none.
 */
#include "shell/Conductor.h"

#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"

#include <cmath>

double Conductor::bpm = 100;
double Conductor::crochet = 60.0 / 100 * 1000;
double Conductor::stepCrochet = 60.0 / 100 * 1000 / 4;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
// From the default so that no other translation unit's initialiser is relied on.
double Conductor::safeZoneOffset = ClientPrefs::DEFAULT_SAFE_FRAMES / 60.0 * 1000;
std::vector<TempoChangeEntry> Conductor::bpmChangeMap;

void Conductor::resetToDefaults() {
    changeBPM(100);
    songPosition = 0;
    lastSongPos = 0;
    offset = 0;
    // Ten frames at 60 per second make about 166.67 ms. The player's own safeFrames setting is not
    // read here.
    safeZoneOffset = ClientPrefs::DEFAULT_SAFE_FRAMES / 60.0 * 1000;
    bpmChangeMap.clear();
}

void Conductor::changeBPM(double newBpm) {
    // A tempo that is not positive would make every length infinite and freeze the steps.
    if (!(newBpm > 0) || !std::isfinite(newBpm)) {
        // NaN lands here too, because NaN > 0 is false. The old tempo and lengths stay in force.
        talvi::trace("ignored a tempo of " + talvi::Dynamic(newBpm).toString() + " bpm");
        return;
    }
    bpm = newBpm;
    // At 150 bpm a beat lasts 400 ms and a step, a quarter of it, 100 ms.
    crochet = 60 / newBpm * 1000;
    stepCrochet = 60 / newBpm * 1000 * 0.25;
}

namespace {
std::string mapText(const std::vector<TempoChangeEntry>& map) {
    std::string out = "[";
    for (size_t i = 0; i < map.size(); ++i) {
        if (i) out += ",";
        out += "{stepTime: " + talvi::Dynamic(map[i].stepTime).toString() +
               ", songTime: " + talvi::Dynamic(map[i].songTime).toString() +
               ", bpm: " + talvi::Dynamic(map[i].bpm).toString() + "}";
    }
    return out + "]";
}
} // namespace

void Conductor::mapBPMChanges(const talvi::Dynamic& song) {
    // Filled apart from bpmChangeMap, so the old list stays whole until the entire chart has been
    // read.
    std::vector<TempoChangeEntry> map;
    const auto& songBpm = song.get("bpm");
    double curBPM = songBpm.asFloat();
    if (!songBpm.isNumber() || !(curBPM > 0) || !std::isfinite(curBPM)) {
        // Times are counted at the clock's tempo instead, the one changeBPM kept for such a chart.
        talvi::trace("the chart has no positive bpm; counting at " + talvi::Dynamic(bpm).toString());
        curBPM = bpm;
    }
    // 64 bits: a section may claim 2147483647 steps, and the sum of a few would wrap an int.
    int64_t totalSteps = 0;
    double totalPos = 0;
    for (const auto& section : song.get("notes").elements()) {
        const auto& changeBpm = section.get("changeBPM");
        // Handled before this section's length is added, so an entry marks the section's start and
        // the new tempo already counts for its steps.
        if (changeBpm.asBool()) {
            const auto& secBpm = section.get("bpm");
            // A change without a usable tempo would make every later time infinite: it is ignored.
            if (!secBpm.isNumber() || !(secBpm.asFloat() > 0) || !std::isfinite(secBpm.asFloat())) {
                talvi::trace("ignored a tempo change without a positive bpm at step " +
                             std::to_string(totalSteps));
            } else if (secBpm.asFloat() != curBPM) {
                // Only a real difference adds an entry. The starting tempo is never listed, so a
                // song with a steady tempo leaves the map empty.
                curBPM = secBpm.asFloat();
                map.push_back({int(std::min<int64_t>(totalSteps, INT32_MAX)), totalPos, curBPM});
            }
        }
        int steps = section.get("lengthInSteps").asInt();
        totalSteps += steps;
        // With 16 steps at 100 bpm this adds 150 * 16 = 2400 ms; a change to 150 bpm in the next
        // section is then stored as step 16, time 2400.
        totalPos += (60 / curBPM * 1000 * 0.25) * steps;
    }
    bpmChangeMap = std::move(map);
    talvi::trace("new BPM map BUDDY " + mapText(bpmChangeMap));
}

std::string Conductor::judgeNote(const talvi::Dynamic&, double diff) {
    const std::pair<int, const char*> windows[] = {{ClientPrefs::sickWindow, "sick"},
                                                   {ClientPrefs::goodWindow, "good"},
                                                   {ClientPrefs::badWindow, "bad"}};
    // The first window that fits wins, so they must run from narrow to wide, and each limit is
    // inclusive. With 45, 90 and 135, a diff of 45 is "sick" and 46 is "good". The sign is not
    // removed here: a negative diff would pass the first window, so pass the absolute distance.
    for (const auto& [window, name] : windows)
        if (diff <= window) return name;
    return "shit";
}

void TempoChangeEntry::registerType(talvi::TypeBuilder<TempoChangeEntry>& type) {
    type.name("TempoChangeEntry")
        .field("stepTime", &TempoChangeEntry::stepTime)
        .field("songTime", &TempoChangeEntry::songTime)
        .field("bpm", &TempoChangeEntry::bpm);
}

// A call by name may leave out judgeNote's arguments; it then gets a null note, which is ignored,
// and a diff of 0.
void Conductor::registerType(talvi::TypeBuilder<Conductor>& type) {
    type.name("Conductor")
        .staticField("bpm", &bpm)
        .staticField("crochet", &crochet)
        .staticField("stepCrochet", &stepCrochet)
        .staticField("songPosition", &songPosition)
        .staticField("lastSongPos", &lastSongPos)
        .staticField("offset", &offset)
        .staticField("safeZoneOffset", &safeZoneOffset)
        .staticField("bpmChangeMap", &bpmChangeMap)
        .staticMethod("changeBPM", &changeBPM, talvi::args("newBpm"))
        .staticMethod("mapBPMChanges", &mapBPMChanges, talvi::args("song"))
        .staticMethod("judgeNote", &judgeNote, talvi::args("note", "diff"),
                      talvi::defaults(talvi::Dynamic(), 0.0));
}
