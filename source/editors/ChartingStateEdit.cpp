// Editing the chart: adding, deleting and selecting entries, sustains, keyboard toggles and sections.
#include "content/Note.h"
#include "content/StrumNote.h"
#include "editors/ChartingState.h"
#include "editors/ChartingStateRules.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUIInputText.h"
#include "shell/Conductor.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace {
// What identifies a drawn note's entry: its time and its chart lane.
struct SpriteKey {
    double time;
    int lane;
};

// Both numbers are compared exactly, with no tolerance, so a sprite finds its entry only while it
// carries the very time the chart stores. drawableEntry runs first, so the two reads below it see
// numeric, finite fields.
bool matches(const Dynamic& entry, const SpriteKey& key) {
    return talvi::chart::drawableEntry(entry) && entry.at(0).asFloat() == key.time &&
           entry.at(1).asFloat() == key.lane;
}
} // namespace

// Notes under the mouse win over empty cells: with CONTROL each hit note is passed to selectNote,
// otherwise to deleteNote. Only a click that hits no note can reach addNote. The held shared
// pointers keep the sprites readable after a refresh has dropped them from the group.
void ChartingState::clickGrid() {
    FlxPoint mouse = FlxG::mouse.getWorldPosition();
    // Keys first: every delete or select refreshes the grid and replaces the sprites walked here.
    std::vector<std::shared_ptr<Note>> hit;
    for (auto& n : std::vector(curRenderedNotes->members))
        if (n && n->alive && n->exists && FlxG::mouse.overlaps(*n)) hit.push_back(n);
    if (!hit.empty()) {
        bool control = FlxG::keys.pressed(FlxKey::CONTROL);
        for (auto& n : hit) {
            if (control) {
                selectNote(n);
            } else {
                talvi::trace("tryin to delete note...");
                deleteNote(n);
            }
        }
        return;
    }
    // Only the current section's own rows accept a new note, so a section of 12 steps ignores
    // clicks on the rows drawn below step 12.
    int len = talvi::chart::drawnLength(section(curSection));
    if (gridBG && talvi::chart::insideGrid(int(std::floor(mouse.x)), int(std::floor(mouse.y)), gridBG->x,
                                           gridBG->width, gridBG->y, len, zoom(), GRID_SIZE))
        addNote();
}

// Each argument left out is taken from the editor: the time from the cursor cell, the lane from
// the mouse, the type from currentType. A given strum is an absolute song time, since the section
// start is added only to the cursor's time. getStrumTime gets false because the grid's height
// already contains the zoom.
void ChartingState::addNote(std::optional<double> strum, std::optional<int> data, std::optional<int> type) {
    double time = strum ? *strum : getStrumTime(dummyArrow->y, false) + sectionStartTime();
    int lane = data ? *data : talvi::chart::laneAt(FlxG::mouse.getWorldPosition().x, GRID_SIZE);
    int noteType = type ? *type : currentType;
    Dynamic s = section(curSection);
    if (!s.isObject()) {
        talvi::trace("Section " + std::to_string(curSection) + " is not a section record; nothing is added");
        return;
    }
    // A missing list is created, but a value of another kind is left untouched and the add is
    // refused. The local list shares the section's array, so the pushes below reach the chart.
    if (s.get("sectionNotes").isNull()) s.set("sectionNotes", Dynamic::array());
    Dynamic list = s.get("sectionNotes");
    if (!list.isArray()) {
        talvi::trace("Section " + std::to_string(curSection) + " holds no list of entries; nothing is added");
        return;
    }
    auto typeName = [&]() -> Dynamic {
        auto it = noteTypeIntMap.find(noteType);
        return it == noteTypeIntMap.end() ? Dynamic() : Dynamic(it->second);
    };
    // Lanes from 0 up store time, lane, sustain and type. Lane -1, the event column, stores time,
    // lane, event name and two values, so index 2 means something different in each kind.
    if (lane > -1) {
        list.push(Dynamic::array({time, lane, 0, typeName()}));
    } else {
        // An id that doesn't parse or is negative falls back to the first event, and an index past
        // the end of eventStuff gives an empty name.
        size_t index = 0;
        if (eventDropDown)
            if (auto n = talvi::parseInt(eventDropDown->getSelectedId()); n && *n >= 0) index = size_t(*n);
        std::string name = index < eventStuff.size() ? eventStuff[index][0] : "";
        list.push(Dynamic::array({time, lane, name, value1InputText ? value1InputText->getText() : "",
                                  value2InputText ? value2InputText->getText() : ""}));
    }
    // Taken before the mirrored note is pushed, so the selection stays on the note that was asked
    // for.
    curSelectedNote = list.at(list.size() - 1);
    // CONTROL also places the note on the other side at the same time: lane 1 gives (1 + 4) % 8 =
    // 5, and lane 6 gives 2. Events have no mirror.
    if (FlxG::keys.pressed(FlxKey::CONTROL) && lane > -1)
        list.push(Dynamic::array({time, (lane + 4) % 8, 0, typeName()}));
    talvi::trace(std::to_string(lane) + ", " + talvi::floatToString(time) + ", " +
                 std::to_string(curSection));
    if (strumTimeInputText) strumTimeInputText->setText(curSelectedNote.at(0).toString());
    updateGrid();
    updateNoteUI();
}

// Rebuilds the entry's key from the sprite and removes the first match in the current section. One
// call removes at most one entry, so of two entries with the same time and lane the second stays.
void ChartingState::deleteNote(const std::shared_ptr<Note>& note) {
    if (!note) return;
    SpriteKey key{note->strumTime,
                  talvi::chart::entryLane(note->noteData, note->mustPress,
                                          section(curSection).get("mustHitSection").asBool())};
    Dynamic list = sectionNotes(curSection);
    if (auto* items = list.arrayPtr()) {
        for (auto it = items->begin(); it != items->end(); ++it) {
            if (!matches(*it, key)) continue;
            // The selection shares the entry, so without this later edits would go to a record
            // that the chart no longer holds.
            if (it->sameRef(curSelectedNote)) curSelectedNote = Dynamic();
            items->erase(it);
            // erase has invalidated the iterator, so the loop must not go on.
            break;
        }
    }
    updateGrid();
}

// The entry already selected is skipped, so with two entries stacked on the same time and lane, a
// further call moves the selection to the other one. Entries without a third field are passed
// over, and if nothing matches the old selection stays.
void ChartingState::selectNote(const std::shared_ptr<Note>& note) {
    if (note) {
        SpriteKey key{note->strumTime,
                      talvi::chart::entryLane(note->noteData, note->mustPress,
                                              section(curSection).get("mustHitSection").asBool())};
        Dynamic list = sectionNotes(curSection);
        for (const Dynamic& entry : list.elements()) {
            if (entry.sameRef(curSelectedNote) || entry.size() <= 2 || !matches(entry, key)) continue;
            curSelectedNote = entry;
            break;
        }
    }
    updateGrid();
    updateNoteUI();
}

// value is a signed change in ms, not a new length. The result stops at zero: a sustain of 50
// changed by -80 becomes 0.
void ChartingState::changeNoteSustain(double value) {
    if (curSelectedNote.isArray() && !curSelectedNote.at(2).isNull()) {
        double sustain = curSelectedNote.at(2).asFloat() + value;
        curSelectedNote.set(2, std::max(sustain, 0.0));
    }
    updateNoteUI();
    updateGrid();
}

// Works as a toggle for lane d at time cs: a note of that lane under the strum line is deleted,
// and if there is none a new one is added. An index without a receptor goes straight to adding.
void ChartingState::doANoteThing(double cs, int d, int style) {
    bool deleted = false;
    auto receptor = d >= 0 && d < strumLineNotes->length() ? strumLineNotes->members[size_t(d)] : nullptr;
    // Gathered before anything is deleted, because deleteNote refreshes the grid and so changes
    // the member list walked here.
    std::vector<std::shared_ptr<Note>> under;
    if (receptor) {
        bool any = false;
        for (auto& n : curRenderedNotes->members)
            if (n && n->exists && receptor->overlaps(*n)) any = true;
        if (any)
            for (auto& n : curRenderedNotes->members)
                if (n && n->alive && n->exists && n->overlaps(*strumLine) && n->noteData == d % 4)
                    under.push_back(n);
    }
    for (auto& n : under) {
        talvi::trace("tryin to delete note...");
        if (!deleted) deleteNote(n);
        deleted = true;
    }
    if (!deleted) addNote(cs, d, style);
}

// The new section carries the song's tempo, but with changeBPM false that number has no effect on
// section times until the flag is set.
void ChartingState::addSection(int lengthInSteps) {
    Dynamic sec = Dynamic::object({{"gfSection", false},
                                   {"lengthInSteps", lengthInSteps},
                                   {"altAnim", false},
                                   {"typeOfSection", 0},
                                   {"sectionNotes", Dynamic::array()},
                                   {"bpm", _song.get("bpm")},
                                   {"changeBPM", false},
                                   {"mustHitSection", true}});
    Dynamic notes = _song.get("notes");
    if (!notes.isArray()) {
        notes = Dynamic::array();
        _song.set("notes", notes);
    }
    notes.push(sec);
}

// Events are the entries with a negative lane, and they are removed from every section, not only
// the current one. Entries whose lane is not a number are kept.
void ChartingState::clearEvents() {
    Dynamic notes = _song.get("notes");
    for (const Dynamic& sec : notes.elements()) {
        auto* items = sec.get("sectionNotes").arrayPtr();
        if (!sec.isObject() || !items) continue;
        for (auto it = items->begin(); it != items->end();) {
            const Dynamic& lane = it->at(1);
            if (it->isArray() && lane.isNumber() && lane.asFloat() < 0) {
                // A removed selection would take later edits with it.
                if (it->sameRef(curSelectedNote)) curSelectedNote = Dynamic();
                it = items->erase(it);
            } else {
                ++it;
            }
        }
    }
    updateGrid();
}

// Empties the entry lists but keeps the sections themselves, with their lengths and tempo changes.
// The selection is dropped because its entry no longer belongs to the chart.
void ChartingState::clearSong() {
    Dynamic notes = _song.get("notes");
    for (Dynamic& sec : notes.elements())
        if (sec.isObject()) sec.set("sectionNotes", Dynamic::array());
    curSelectedNote = Dynamic();
    updateGrid();
}

// Gives one item per section in chart order, so an item's index is its section's number.
Dynamic ChartingState::getNotes() {
    Dynamic out = Dynamic::array();
    for (const Dynamic& sec : _song.get("notes").elements())
        out.push(sec.get("sectionNotes"));
    return out;
}
