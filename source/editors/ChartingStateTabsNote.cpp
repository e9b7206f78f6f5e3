// The Note and Events tabs: the selected entry's sustain, time and type, and the event to place.
#include "content/Song.h"
#include "editors/ChartLists.h"
#include "editors/ChartingState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/Conductor.h"

using talvi::Dynamic;

// Builds the Note and Events tabs and keeps them in step with the selected chart entry. A pick in
// a drop-down writes into curSelectedNote and redraws the grid, typed text and the sustain stepper
// go through getEvent(), and updateNoteUI() carries values the other way, from the entry to the
// widgets. Both kinds of entry are arrays with the time in slot 0 and the lane in slot 1; a note
// then holds sustain and type, an event its name and two values.
void ChartingState::addNoteUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Note";

    // One click is half a step and the limit is 32 steps: with a stepCrochet of 100 ms that is 50
    // ms and 3200 ms. Both are fixed when the tab is built.
    stepperSusLength = std::make_shared<FlxUINumericStepper>(10, 25, Conductor::stepCrochet / 2, 0, 0,
                                                             Conductor::stepCrochet * 32);
    stepperSusLength->name = "note_susLength";

    strumTimeInputText = std::make_shared<FlxUIInputText>(10, 65, 180, "0");
    tab->add(strumTimeInputText);
    // update() holds back the editor's keys while a listed field has focus; a field left out would
    // trigger shortcuts as the user types.
    blockPressWhileTypingOn.push_back(strumTimeInputText);

    std::vector<std::string> labels;
    for (size_t i = 0; i < noteTypeList.size(); ++i) {
        labels.push_back(noteTypeList[i]);
        // The two maps are inverses: name to index for showing a note, index to name for storing a
        // pick.
        noteTypeMap[noteTypeList[i]] = int(i);
        noteTypeIntMap[int(i)] = noteTypeList[i];
    }
    int next = int(noteTypeList.size());
    for (const auto& name : talvi::chart::customNoteTypes(noteTypeList)) {
        // A known name is skipped without using up an index, so a label's position stays equal to
        // its index in the maps. With five built-in types, 0 to 4, the first new one gets 5.
        if (noteTypeMap.count(name)) continue;
        labels.push_back(name);
        noteTypeMap[name] = next;
        noteTypeIntMap[next] = name;
        ++next;
    }
    // Numbers are added after the maps are filled, so the map keys stay bare names. Entry 0 keeps
    // its bare label, and a name X at index 2 reads "2. X", the form updateNoteUI() rebuilds to
    // select it.
    for (size_t i = 1; i < labels.size(); ++i)
        labels[i] = std::to_string(i) + ". " + labels[i];

    noteTypeDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 105, FlxUIDropDownMenuCustom::makeStrIdLabelArray(labels, true), [this](const std::string& id) {
            // Set even when no note is selected, because updateKeys() passes it on for notes
            // placed from the keyboard.
            currentType = talvi::parseInt(id).value_or(0);
            if (curSelectedNote.isArray() && Song::isNoteEntry(curSelectedNote)) {
                auto it = noteTypeIntMap.find(currentType);
                // The chart stores the type's name, not its index, so a different list order does
                // not change saved notes.
                curSelectedNote.set(3, Dynamic(it != noteTypeIntMap.end() ? it->second : std::string()));
                updateGrid();
            }
        });
    blockPressWhileScrolling.push_back(noteTypeDropDown);

    tab->add(std::make_shared<FlxText>(10, 10, 0, "Sustain length:"));
    tab->add(std::make_shared<FlxText>(10, 50, 0, "Strum time (in miliseconds):"));
    tab->add(std::make_shared<FlxText>(10, 90, 0, "Note type:"));
    tab->add(stepperSusLength);
    tab->add(noteTypeDropDown);
    UI_box->addGroup(tab);
}

// Shows the selected entry in the widgets. It returns early when nothing is selected or the Note
// tab is not built yet.
void ChartingState::updateNoteUI() {
    if (!curSelectedNote.isArray() || !stepperSusLength) return;
    const Dynamic& e = curSelectedNote;
    if (Song::isNoteEntry(e)) {
        stepperSusLength->setValue(e.at(2).asFloat());
        if (!e.at(3).isNull()) {
            auto it = noteTypeMap.find(e.at(3).toString());
            // A type name that is not in the map counts as 0, which selects the empty label.
            currentType = it != noteTypeMap.end() ? it->second : 0;
            if (currentType <= 0)
                noteTypeDropDown->setSelectedLabel("");
            else
                noteTypeDropDown->setSelectedLabel(std::to_string(currentType) + ". " +
                                                   noteTypeIntMap[currentType]);
        }
    } else if (eventDropDown) {
        eventDropDown->setSelectedLabel(e.at(2).toString());
        // The label is selected first and its id read back, since the id is the row in eventStuff
        // that holds the description.
        int selected = talvi::parseInt(eventDropDown->getSelectedId()).value_or(0);
        if (selected > 0 && size_t(selected) < eventStuff.size())
            descText->setText(eventStuff[size_t(selected)][1]);
        value1InputText->setText(e.at(3).toString());
        value2InputText->setText(e.at(4).toString());
    }
    // Shared by both kinds of entry, as slot 0 is the time in each.
    strumTimeInputText->setText(e.at(0).toString());
}

// Custom events join eventStuff before the names are collected, because a drop-down id is used as
// an index into that list. The list must hold at least one row: its first one fills descText.
void ChartingState::addEventsUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Events";
    for (auto& ev : talvi::chart::customEvents())
        eventStuff.push_back(ev);

    descText = std::make_shared<FlxText>(20, 200, 0, eventStuff[0][0]);
    std::vector<std::string> names;
    for (const auto& ev : eventStuff)
        names.push_back(ev[0]);

    tab->add(std::make_shared<FlxText>(20, 30, 0, "Event:"));
    eventDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        20, 50, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names, true), [this](const std::string& id) {
            int i = talvi::parseInt(id).value_or(0);
            if (i < 0 || size_t(i) >= eventStuff.size()) return;
            descText->setText(eventStuff[size_t(i)][1]);
            if (curSelectedNote.isArray() && !Song::isNoteEntry(curSelectedNote)) {
                const Dynamic& lane = curSelectedNote.at(1);
                // The name is written only to an entry whose lane is a negative number, the same
                // mark loadEvents() uses to tell events from notes.
                if (lane.isNumber() && lane.asFloat() < 0) {
                    curSelectedNote.set(2, Dynamic(eventStuff[size_t(i)][0]));
                    updateGrid();
                }
            }
        });
    blockPressWhileScrolling.push_back(eventDropDown);

    tab->add(std::make_shared<FlxText>(20, 90, 0, "Value 1:"));
    value1InputText = std::make_shared<FlxUIInputText>(20, 110, 100, "");
    blockPressWhileTypingOn.push_back(value1InputText);
    tab->add(std::make_shared<FlxText>(20, 130, 0, "Value 2:"));
    value2InputText = std::make_shared<FlxUIInputText>(20, 150, 100, "");
    blockPressWhileTypingOn.push_back(value2InputText);

    tab->add(descText);
    tab->add(value1InputText);
    tab->add(value2InputText);
    tab->add(eventDropDown);
    UI_box->addGroup(tab);
}
