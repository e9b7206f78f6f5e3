#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A chart that cannot be read: no file, not JSON, or no "song" record.
struct ChartLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed shape of one chart section. The game itself keeps sections as parsed records; this class
// is for scripts and reflection.
class Section : public talvi::Reflectable {
    TALVI_REFLECT(Section)

    talvi::Dynamic sectionNotes = talvi::Dynamic::array();
    int lengthInSteps = 16;
    bool gfSection = false;
    int typeOfSection = 0;
    bool mustHitSection = true;

    static int COPYCAT;

    explicit Section(int lengthInSteps = 16);
};

// Typed shape of a chart, and the chart loader. Charts themselves stay parsed records
// (ChartSongRecord) held as Dynamic values.
class Song : public talvi::Reflectable {
    TALVI_REFLECT(Song)

    std::string song;
    std::vector<std::shared_ptr<Section>> notes;
    double bpm = 0;
    bool needsVoices = true;
    std::optional<std::string> arrowSkin; // unset until a script gives one
    std::optional<std::string> splashSkin;
    double speed = 1;
    std::optional<std::string> stage;
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string player3 = "gf";

    Song(std::string song, std::vector<std::shared_ptr<Section>> notes, double bpm);

    // Reads data/<folder>/<jsonInput>.json (both names formatted as song paths), the current mod
    // folder's copy first, then the one under mods/, then the asset. Every load but "events" also
    // picks the stage's asset library for the next switch. Throws ChartLoadError.
    static talvi::Dynamic loadFromJson(const std::string& jsonInput, const std::string& folder = "");
    // The record under "song" with validScore set to true. Throws ChartLoadError.
    static talvi::Dynamic parseJSONshit(const std::string& rawJson);

    // True when an entry of a section is a note (element 1 a number above -1); all others are events.
    static bool isNoteEntry(const talvi::Dynamic& entry);
    // The event entries of every section (element 1 negative or absent), in section order.
    // With onlyNegative, only entries whose element 1 is a negative number (the events file's rule).
    static std::vector<talvi::Dynamic> eventEntries(const talvi::Dynamic& chart, bool onlyNegative = false);
    // The note type of a note entry: a name, or an integer index into the chart editor's list of
    // built-in types ("" outside it or for any other value).
    static std::string noteTypeOf(const talvi::Dynamic& entry);
};
