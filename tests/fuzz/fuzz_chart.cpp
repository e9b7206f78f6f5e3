// A chart file through Song.loadFromJson (with its stage lookup) and the tempo map.
#include "FuzzWorkDir.h"
#include "content/Song.h"
#include "shell/Conductor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterWorkDir();
    fuzz::write("assets/data/fuzz/fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        talvi::Dynamic chart = Song::loadFromJson("fuzz", "fuzz");
        Conductor::mapBPMChanges(chart);
        for (const auto& entry : Conductor::bpmChangeMap)
            if (!(entry.songTime >= 0)) std::abort(); // a tempo change never lands before the song
        (void)Song::eventEntries(chart, false);
    } catch (const ChartLoadError&) {
    }
    return 0;
}
