#pragma once
// The chart turned into head notes and held pieces: the one walk both play screens use. What the
// screens differ in is the policy.
#include "engine/dyn/Dynamic.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Note;

namespace notefield {

struct BuildPolicy {
    // Entries before it are left out whole (the play-test starts mid-song); unset keeps every one.
    std::optional<double> startAt;
    double speed = 1; // the scroll speed, rounded and made safe: the first piece lies a step / speed late
    // Where the instrumental ends, in chart ms; 0 or less: a second past the chart's last entry.
    double songEnd = 0;
    bool middleScroll = false; // the opponent's lanes moved out to the sides
    // Entries that are no notes (chart events); null drops them.
    std::function<void(const talvi::Dynamic&)> onEvent;
};

struct BuiltNotes {
    std::vector<std::shared_ptr<Note>> notes;      // heads and pieces, stably sorted by strum time
    std::vector<std::optional<std::string>> types; // the heads' note types, each once, as first met
    double lastEntry = 0;                          // the latest entry time of the chart, events too
    bool cutHold = false;                          // a hold reached past the song's end plus a step
};

// A hold never builds a piece past the song's end plus one step: a corrupt sustain length must
// not build millions of sprites.
BuiltNotes buildNotes(const talvi::Dynamic& chart, const BuildPolicy& policy);

} // namespace notefield
