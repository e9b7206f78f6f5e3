// The Section tab: the shown section's length and flags, and copying, pasting, clearing and
// mirroring section entries.
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/Conductor.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace {
// Shows the current section's length and flags, and edits its entries as a block. The widgets are
// filled from the section when the tab is built and again by updateSectionUI(); their changes go
// back through getEvent(). Copying remembers both the entries and the section they came from,
// because pasting moves their times by the distance between the two sections. The block edits
// change the section's list and then redraw the grid, and they leave the chart alone when a
// section they need is missing.
int stepsOf(const Dynamic& section) {
    return section.get("lengthInSteps").asInt();
}
} // namespace

void ChartingState::addSectionUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Section";
    const Dynamic sec = section(curSection);

    // Moves in steps of 4, a quarter note when a step is a sixteenth, within 0 to 999 and without
    // decimals.
    stepperLength = std::make_shared<FlxUINumericStepper>(10, 10, 4, 0, 0, 999, 0);
    stepperLength->setValue(sec.get("lengthInSteps").asFloat());
    stepperLength->name = "section_length";

    // The label matters beyond display: getEvent() recognises these boxes by it, not by the name
    // set here. The field is the section key that gives the starting state.
    auto box = [&](double x, double y, const char* label, const char* name, const char* field) {
        auto b = std::make_shared<FlxUICheckBox>(x, y, "", "", label, 100);
        b->name = name;
        b->setChecked(sec.get(field).asBool());
        return b;
    };
    check_mustHitSection = box(10, 30, "Must hit section", "check_mustHit", "mustHitSection");
    check_gfSection = box(130, 30, "GF section", "check_gf", "gfSection");
    check_altAnim = box(10, 60, "Alt Animation", "check_altAnim", "altAnim");
    check_changeBPM = box(10, 90, "Change BPM", "check_changeBPM", "changeBPM");

    stepperSectionBPM = std::make_shared<FlxUINumericStepper>(10, 110, 1, Conductor::bpm, 0, 999, 1);
    // A section without its own tempo shows the running one instead of whatever its bpm field
    // holds.
    stepperSectionBPM->setValue(check_changeBPM->getChecked() ? sec.get("bpm").asFloat() : Conductor::bpm);
    stepperSectionBPM->name = "section_bpm";

    auto copyButton = std::make_shared<FlxButton>(10, 150, "Copy Section", [this] { copySection(); });
    auto pasteButton = std::make_shared<FlxButton>(10, 180, "Paste Section", [this] { pasteSection(); });
    auto clearSectionButton = std::make_shared<FlxButton>(10, 210, "Clear", [this] { clearSection(); });
    auto swapSectionButton = std::make_shared<FlxButton>(10, 240, "Swap section", [this] { swapSection(); });
    copyLastStepper_ = std::make_shared<FlxUINumericStepper>(110, 276, 1, 1, -999, 999, 0);
    auto copyLastButton = std::make_shared<FlxButton>(10, 270, "Copy last section", [this] {
        // The offset is read when the button is pressed, and cut to a whole number of sections.
        copyLastSection(int(std::trunc(copyLastStepper_->getValue())));
    });
    copyLastButton->setGraphicSize(80, 30);
    copyLastButton->updateHitbox();

    tab->add(stepperLength);
    tab->add(stepperSectionBPM);
    tab->add(check_mustHitSection);
    tab->add(check_gfSection);
    tab->add(check_altAnim);
    tab->add(check_changeBPM);
    tab->add(copyButton);
    tab->add(pasteButton);
    tab->add(clearSectionButton);
    tab->add(swapSectionButton);
    tab->add(copyLastStepper_);
    tab->add(copyLastButton);
    UI_box->addGroup(tab);
}

// Brings the widgets in line with the current section. The heads are updated even when there is no
// section object or the tab is not built.
void ChartingState::updateSectionUI() {
    const Dynamic sec = section(curSection);
    if (sec.isObject() && stepperLength) {
        stepperLength->setValue(sec.get("lengthInSteps").asFloat());
        check_mustHitSection->setChecked(sec.get("mustHitSection").asBool());
        check_gfSection->setChecked(sec.get("gfSection").asBool());
        check_altAnim->setChecked(sec.get("altAnim").asBool());
        check_changeBPM->setChecked(sec.get("changeBPM").asBool());
        stepperSectionBPM->setValue(sec.get("bpm").asFloat());
    }
    updateHeads();
}

void ChartingState::copySection() {
    notesCopied = Dynamic::array();
    // Kept beside the entries because pasteSection() needs the source position to work out the
    // time shift.
    sectionToCopy = curSection;
    for (const Dynamic& e : sectionNotes(curSection).elements())
        notesCopied.push(e);
}

void ChartingState::pasteSection() {
    Dynamic target = sectionNotes(curSection);
    // Two cases stop here before anything is written: nothing was copied, or the section has no
    // list to take entries. The trace tells them apart.
    if (!notesCopied.isArray() || target.isNull()) {
        talvi::trace(notesCopied.isArray() ? "Paste Section: this section cannot hold entries"
                                           : "Paste Section: nothing has been copied");
        return;
    }
    // Entry times count from the start of the song, so they must move with the section. From
    // section 2 to 5 with 16 steps of 100 ms the shift is 3 * 16 * 100 = 4800 ms; pasting into an
    // earlier section gives a negative shift.
    const double shift =
        Conductor::stepCrochet * double((curSection - sectionToCopy) * stepsOf(section(curSection)));
    talvi::trace("Time to add: " + talvi::floatToString(shift));
    for (const Dynamic& e : notesCopied.elements()) {
        if (!e.isArray()) continue;
        // A new array is built per entry, so the shifted time does not touch the clipboard and the
        // same copy can be pasted again.
        Dynamic copy = Dynamic::array({e.at(0).asFloat() + shift, e.at(1), e.at(2), e.at(3)});
        // The fifth slot is an event's second value. It is added only when present, which keeps
        // notes at four slots.
        if (!e.at(4).isNull()) copy.push(e.at(4));
        target.push(copy);
    }
    updateGrid();
}

void ChartingState::clearSection() {
    Dynamic sec = section(curSection);
    if (!sec.isObject()) return;
    // The selection must go before the list does; otherwise the tabs would keep editing an entry
    // that is no longer in the chart.
    for (const Dynamic& e : sec.get("sectionNotes").elements())
        if (e.sameRef(curSelectedNote)) curSelectedNote = Dynamic();
    sec.set("sectionNotes", Dynamic::array());
    updateGrid();
}

// Swaps the two halves of the eight lanes in place: lane 1 becomes 5, and lane 6 becomes (6 + 4) %
// 8 = 2. Events have no such lane and are passed over.
void ChartingState::swapSection() {
    Dynamic list = sectionNotes(curSection);
    for (Dynamic& e : list.elements()) {
        if (!e.isArray() || !Song::isNoteEntry(e)) continue;
        const Dynamic& lane = e.at(1);
        // Whole lanes stay ints; other numbers take the fmod route, which keeps a fraction.
        if (lane.isInt())
            e.set(1, Dynamic((lane.asInt() + 4) % 8));
        else
            e.set(1, Dynamic(std::fmod(lane.asFloat() + 4, 8)));
    }
    updateGrid();
}

void ChartingState::copyLastSection(int offset) {
    // Taking the larger value keeps the source from going below 0. In section 0 with offset 1 the
    // target becomes section 1 and the source 0. A negative offset copies from a later section: at
    // 3 with -2 the source is 5.
    const int target = std::max(curSection, offset);
    const int source = target - offset;
    Dynamic from = sectionNotes(source), to = sectionNotes(target);
    if (from.isNull() || to.isNull()) {
        talvi::trace("Copy last section: the chart has no section " +
                     std::to_string(from.isNull() ? source : target));
        return;
    }
    // The sign follows the offset: 1 with 16 steps of 100 ms moves the copies 1600 ms later, -2
    // moves them 3200 ms earlier.
    const double shift = Conductor::stepCrochet * double(offset * stepsOf(section(target)));
    // Counted first: with offset 0 the section copies onto itself and would grow under the walk.
    const size_t count = from.size();
    for (size_t i = 0; i < count; ++i) {
        // Held by value, because with offset 0 the push below goes into this very list and could
        // move the element a reference points to.
        const Dynamic e = from.at(i);
        if (!e.isArray()) continue;
        Dynamic copy = Dynamic::array({e.at(0).asFloat() + shift, e.at(1), e.at(2), e.at(3)});
        const Dynamic& lane = e.at(1);
        if (lane.isNumber() && lane.asFloat() < 0) copy.push(e.at(4));
        to.push(copy);
    }
    updateGrid();
}
