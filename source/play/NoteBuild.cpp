/*
 * Walks the chart twice: first to find its latest entry time, then to build a head note and its
 * held pieces for each note entry. Each new note is given the one built before it, across entries
 * and lanes. The list is sorted by strum time only at the end, so those links follow build order.
 */
#include "play/NoteBuild.h"

#include "content/Note.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace notefield {

namespace {
// By name, or by index into the chart editor's list; past the list the note has no type.
std::optional<std::string> typeOf(const Dynamic& value) {
    if (value.isString()) return *value.stringPtr();
    const auto& list = ChartingState::noteTypeList;
    const int i = talvi::toInt32(value.asFloat());
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)];
    return std::nullopt;
}

// Moves a note from the base lanes to its side. With a width of 1280, player notes move by 640;
// under middle scroll, opponent lanes 0 and 1 move by 310 and lanes 2 and 3 by 310 + 640 + 25 =
// 975.
void shiftSideways(Note& n, bool middleScroll) {
    if (n.mustPress)
        n.x += FlxG::width / 2.0;
    else if (middleScroll) {
        n.x += 310;
        if (n.noteData > 1) n.x += FlxG::width / 2.0 + 25;
    }
}
} // namespace

BuiltNotes buildNotes(const Dynamic& chart, const BuildPolicy& policy) {
    BuiltNotes out;
    for (const Dynamic& section : chart.get("notes").elements())
        for (const Dynamic& entry : section.get("sectionNotes").elements())
            out.lastEntry = std::max(out.lastEntry, entry[0].asFloat());
    const double step = Conductor::stepCrochet;
    // With no song end, a last entry at 60000 and a step of 100, the limit is 60000 + 1000 + 100 =
    // 61100. This is why the last entry must be known before building starts.
    const double holdLimit = (policy.songEnd > 0 ? policy.songEnd : out.lastEntry + 1000) + step;
    auto& notes = out.notes;

    for (const Dynamic& section : chart.get("notes").elements()) {
        const bool mustHit = section.get("mustHitSection").asBool();
        for (const Dynamic& entry : section.get("sectionNotes").elements()) {
            if (!Song::isNoteEntry(entry)) {
                // Handed over before the start time is checked, so events ahead of startAt still
                // reach the callback.
                if (policy.onEvent) policy.onEvent(entry);
                continue;
            }
            const double time = entry[0].asFloat();
            // Written as a negated comparison so that a time that is not a number is dropped too.
            if (policy.startAt && !(time >= *policy.startAt)) continue;
            const double rawLane = entry[1].asFloat();
            const int lane = int(std::fmod(rawLane, 4.0));
            // Lanes above 3 belong to the other side of the section: raw lane 6 in a must-hit
            // section becomes lane 2 of the opponent.
            const bool player = rawLane > 3 ? !mustHit : mustHit;

            auto head = std::make_shared<Note>(time, lane, notes.empty() ? nullptr : notes.back());
            head->mustPress = player;
            head->sustainLength = entry[2].asFloat();
            head->set_noteType(typeOf(entry[3]));
            head->scrollFactor.set(0, 0);
            notes.push_back(head);

            const double steps = std::floor(head->sustainLength / step);
            // A step of zero makes the quotient infinite or not a number, and no pieces are built.
            if (std::isfinite(steps) && steps > 0) {
                // The end is inclusive: a length of 450 with a step of 100 gives 4 steps and 5
                // pieces. The cap keeps the conversion to int in range.
                for (int k = 0; k <= int(std::min(steps, 1e7)); ++k) {
                    const double at = time + step * k + step / policy.speed;
                    if (at > holdLimit) {
                        out.cutHold = true;
                        break;
                    }
                    auto piece = std::make_shared<Note>(at, lane, notes.back(), true);
                    piece->mustPress = player;
                    piece->set_noteType(head->noteType());
                    piece->scrollFactor.set(0, 0);
                    notes.push_back(piece);
                    shiftSideways(*piece, policy.middleScroll);
                }
            }
            shiftSideways(*head, policy.middleScroll);
            if (std::find(out.types.begin(), out.types.end(), head->noteType()) == out.types.end())
                out.types.push_back(head->noteType());
        }
    }
    // Stable, so notes with equal times keep the order in which they were built.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; });
    return out;
}

} // namespace notefield
