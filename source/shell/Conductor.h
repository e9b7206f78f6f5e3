#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <string>
#include <vector>

// One tempo change of the current chart.
struct TempoChangeEntry {
    int stepTime = 0;    // step at which the tempo starts
    double songTime = 0; // milliseconds at which it starts
    double bpm = 0;      // the new tempo

    TALVI_REFLECT_STRUCT(TempoChangeEntry)
};

// The song clock: static only. Screens write songPosition from their music each frame.
class Conductor {
  public:
    static double bpm;
    static double crochet;     // milliseconds per beat
    static double stepCrochet; // milliseconds per step
    static double songPosition;
    static double lastSongPos;
    static double offset;
    static double safeZoneOffset;
    static std::vector<TempoChangeEntry> bpmChangeMap;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    static void changeBPM(double newBpm);
    // Rebuilds bpmChangeMap from the chart's sections ("bpm", "notes": changeBPM, bpm, lengthInSteps).
    static void mapBPMChanges(const talvi::Dynamic& song);
    // "sick", "good", "bad" or "shit" for a timing difference; the note plays no part.
    static std::string judgeNote(const talvi::Dynamic& note = {}, double diff = 0);

    static void registerType(talvi::TypeBuilder<Conductor>& type);
};
