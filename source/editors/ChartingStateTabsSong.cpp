// The Song tab: the song-wide settings, the file buttons, the audio and chart reloads.
#include "content/Song.h"
#include "editors/ChartLists.h"
#include "editors/ChartingState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include <cctype>

using talvi::Dynamic;

namespace {
// Builds the Song tab and carries out its larger actions: reloading audio, removing notes and
// merging an events file into the chart. Most settings go straight into _song, through drop-down
// callbacks here or through getEvent() for the named steppers, while the title is picked up by
// update(). Song titles are turned into folder names by lowering the case and changing spaces to
// dashes, so "My Song" becomes "my-song". The bulk edits work on the section lists in place, so
// they must drop or reload whatever still points at the old entries.
std::string songFolderName(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == ' ') c = '-';
    }
    return out;
}

// A drop-down id back to a list position; a text that is no number reads as 0.
std::string nameAt(const std::vector<std::string>& list, const std::string& id) {
    int i = talvi::parseInt(id).value_or(0);
    // A position outside the list, negative or too high, gives an empty string: with three names,
    // id "2" is the last one and "3" gives "".
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : std::string();
}

std::shared_ptr<FlxText> caption(double x, double y, const std::string& text) {
    return std::make_shared<FlxText>(x, y, 0, text);
}
} // namespace

// Widgets are placed relative to ones made earlier, so moving one shifts those that follow from
// it. They are created first and added to the tab at the end, where the order decides what is
// drawn on top.
void ChartingState::addSongUI() {
    UI_songTitle = std::make_shared<FlxUIInputText>(10, 10, 70, _song.get("song").asString(), 8);
    // The title needs no event of its own, as update() copies the text into the chart. The listing
    // here keeps typed letters from acting as editor keys.
    blockPressWhileTypingOn.push_back(UI_songTitle);

    auto check_voices = std::make_shared<FlxUICheckBox>(10, 25, "", "", "Has voice track", 100);
    check_voices->setChecked(_song.get("needsVoices").asBool());
    // The box stores this callback, so a strong reference to itself would keep it alive for good.
    std::weak_ptr<FlxUICheckBox> voicesRef = check_voices;
    check_voices->callback = [this, voicesRef] {
        if (auto box = voicesRef.lock()) _song.set("needsVoices", box->getChecked());
        talvi::trace("CHECKED!");
    };

    auto saveButton = std::make_shared<FlxButton>(110, 8, "Save", [this] { saveLevel(); });
    // The right-hand column follows from the Save button: x is 110 + 90 = 200, and the four
    // buttons stand at y 8, 38, 68 and 98.
    auto reloadSong = std::make_shared<FlxButton>(saveButton->x + 90, saveButton->y, "Reload Audio",
                                                  [this] { reloadAudio(); });
    auto reloadSongJson = std::make_shared<FlxButton>(reloadSong->x, saveButton->y + 30, "Reload JSON",
                                                      [this] { reloadJson(); });
    auto loadAutosaveBtn = std::make_shared<FlxButton>(reloadSongJson->x, reloadSongJson->y + 30,
                                                       "Load Autosave", [this] { loadAutosave(); });
    auto loadEventJson = std::make_shared<FlxButton>(loadAutosaveBtn->x, loadAutosaveBtn->y + 30,
                                                     "Load Events", [this] { loadEvents(); });
    auto saveEventsBtn =
        std::make_shared<FlxButton>(110, reloadSongJson->y, "Save Events", [this] { saveEvents(); });
    auto clearEventsBtn = std::make_shared<FlxButton>(320, 310, "Clear events", [this] { clearEvents(); });
    auto clearNotesBtn =
        std::make_shared<FlxButton>(320, clearEventsBtn->y + 30, "Clear notes", [this] { clearNotes(); });
    for (auto& red : {clearEventsBtn, clearNotesBtn}) {
        red->color = 0xFF0000;
        red->label->color = 0xFFFFFF;
    }

    auto stepperBPM = std::make_shared<FlxUINumericStepper>(10, 70, 1, 1, 1, 339, 1);
    // Shows the tempo in force at build time. The name set next is what sends later changes to
    // getEvent(), which updates the chart, the map and the Conductor in that order.
    stepperBPM->setValue(Conductor::bpm);
    stepperBPM->name = "song_bpm";
    auto stepperSpeed = std::make_shared<FlxUINumericStepper>(10, stepperBPM->y + 35, 0.1, 1, 0.1, 10, 1);
    stepperSpeed->setValue(_song.get("speed").asFloat());
    stepperSpeed->name = "song_speed";

    const std::vector<std::string> characters =
        talvi::chart::characterList(talvi::chart::listFileLines("characterList"));
    auto characterData = FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true);
    // One builder serves the three character fields. The name list is captured by value, because
    // the callback runs long after this method's local vector is gone.
    auto characterBox = [this, characters, characterData](double x, double y, const char* field) {
        auto box = std::make_shared<FlxUIDropDownMenuCustom>(
            x, y, characterData, [this, characters, field](const std::string& id) {
                _song.set(field, nameAt(characters, id));
                updateHeads();
            });
        // Selected by label from the chart, while a later pick comes back as an id and is turned
        // into a name by nameAt().
        box->setSelectedLabel(_song.get(field).asString());
        // An open list blocks the editor's keys in update(), so each new box has to be registered
        // here.
        blockPressWhileScrolling.push_back(box);
        return box;
    };
    // With the speed stepper at y 105 the three boxes stand at 150, 190 and 230, and the texture
    // fields below follow at 280 and 315.
    auto player1DropDown = characterBox(10, stepperSpeed->y + 45, "player1");
    auto player3DropDown = characterBox(player1DropDown->x, player1DropDown->y + 40, "player3");
    auto player2DropDown = characterBox(player1DropDown->x, player3DropDown->y + 40, "player2");

    const std::vector<std::string> stages = talvi::chart::stageList(talvi::chart::listFileLines("stageList"));
    // Works like the character boxes, with its own copy of the list in the callback, but leaves
    // the heads as they are.
    stageDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        player1DropDown->x + 140, player1DropDown->y,
        FlxUIDropDownMenuCustom::makeStrIdLabelArray(stages, true),
        [this, stages](const std::string& id) { _song.set("stage", nameAt(stages, id)); });
    stageDropDown->setSelectedLabel(_song.get("stage").asString());
    blockPressWhileScrolling.push_back(stageDropDown);

    noteSkinInputText = std::make_shared<FlxUIInputText>(player2DropDown->x, player2DropDown->y + 50, 150,
                                                         PlayState::SONG.get("arrowSkin").asString(), 8);
    blockPressWhileTypingOn.push_back(noteSkinInputText);
    noteSplashesInputText = std::make_shared<FlxUIInputText>(noteSkinInputText->x, noteSkinInputText->y + 35,
                                                             150, _song.get("splashSkin").asString(), 8);
    blockPressWhileTypingOn.push_back(noteSplashesInputText);

    // The note texture takes effect only on this button: getEvent() writes the splash field as it
    // is typed but has no such case for this one. The grid is redrawn after the chart has the new
    // name.
    auto reloadNotesButton = std::make_shared<FlxButton>(
        noteSplashesInputText->x + 5, noteSplashesInputText->y + 20, "Change Notes", [this] {
            _song.set("arrowSkin", noteSkinInputText->getText());
            updateGrid();
        });

    auto tab = std::make_shared<FlxUI>();
    tab->name = "Song";
    tab->add(UI_songTitle);
    tab->add(check_voices);
    tab->add(clearEventsBtn);
    tab->add(clearNotesBtn);
    tab->add(saveButton);
    tab->add(saveEventsBtn);
    tab->add(reloadSong);
    tab->add(reloadSongJson);
    tab->add(loadAutosaveBtn);
    tab->add(loadEventJson);
    tab->add(stepperBPM);
    tab->add(stepperSpeed);
    tab->add(reloadNotesButton);
    tab->add(noteSkinInputText);
    tab->add(noteSplashesInputText);
    tab->add(caption(stepperBPM->x, stepperBPM->y - 15, "Song BPM:"));
    tab->add(caption(stepperSpeed->x, stepperSpeed->y - 15, "Song Speed:"));
    tab->add(caption(player2DropDown->x, player2DropDown->y - 15, "Opponent:"));
    tab->add(caption(player3DropDown->x, player3DropDown->y - 15, "Girlfriend:"));
    tab->add(caption(player1DropDown->x, player1DropDown->y - 15, "Boyfriend:"));
    tab->add(caption(stageDropDown->x, stageDropDown->y - 15, "Stage:"));
    tab->add(caption(noteSkinInputText->x, noteSkinInputText->y - 15, "Note Texture:"));
    tab->add(caption(noteSplashesInputText->x, noteSplashesInputText->y - 15, "Note Splashes Texture:"));
    // The drop-downs go in after the other widgets, the lowest character box first, so that an
    // open list is drawn over what lies beneath it.
    tab->add(player2DropDown);
    tab->add(player3DropDown);
    tab->add(player1DropDown);
    tab->add(stageDropDown);
    UI_box->addGroup(tab);
}

void ChartingState::reloadAudio() {
    // The title box is the source here, not the chart, and without a box the present name stays.
    // It is settled before loadSong() so that the calls below run with the new name in place.
    currentSongName = UI_songTitle ? songFolderName(UI_songTitle->getText()) : currentSongName;
    loadSong();
    loadAudioBuffer();
    updateWaveform();
}

// Removes the notes of the whole chart, not just the current section, and keeps the events stored
// in the same lists.
void ChartingState::clearNotes() {
    for (const Dynamic& sec : _song.get("notes").elements()) {
        // Null when the section has no list. Such a section is skipped, as there is nothing to
        // erase.
        auto* items = sec.get("sectionNotes").arrayPtr();
        if (!sec.isObject() || !items) continue;
        for (auto it = items->begin(); it != items->end();) {
            if (it->isArray() && Song::isNoteEntry(*it)) {
                // Compared before the erase, since afterwards the iterator no longer refers to
                // this entry. A selection left on a removed note would go on being edited.
                if (it->sameRef(curSelectedNote)) curSelectedNote = Dynamic();
                // erase() returns the position after the removed entry, so the iterator advances
                // by itself in the other branch alone; doing both would step over the entry behind
                // each removed note.
                it = items->erase(it);
            } else {
                ++it;
            }
        }
    }
    updateGrid();
}

// Replaces the chart's events with those of the song's events file. What can fail in reading is
// checked before clearEvents(), so a bad file costs the user nothing.
void ChartingState::loadEvents() {
    const std::string name = songFolderName(_song.get("song").asString());
    const std::string key = "data/" + name + "/events.json";
    // Having no events file, neither in the mods nor in the base data, is a normal case and ends
    // without a message. Messages are kept for a file that is there but cannot be used.
    if (!Paths::isFile(Paths::modFolders(key)) && !Paths::isFile(Paths::getPath(key, "TEXT"))) return;
    // Read first: a file that does not load leaves the chart's events where they are.
    Dynamic events;
    try {
        events = Song::loadFromJson("events", name);
    } catch (const ChartLoadError& e) {
        showMessage(std::string("Could not load the events: ") + e.what());
        return;
    }
    const Dynamic& sections = events.get("notes");
    if (!sections.isArray()) {
        showMessage("Could not load the events: " + key + " has no list of sections");
        return;
    }
    clearEvents();
    int skipped = 0;
    for (size_t s = 0; s < sections.size(); ++s) {
        const Dynamic& from = sections.at(s);
        if (!from.isObject()) {
            // A null section is taken as a gap and not counted; any other value that is not an
            // object goes into the skipped total. The entries below follow the same rule.
            if (!from.isNull()) ++skipped;
            continue;
        }
        for (const Dynamic& e : from.get("sectionNotes").elements()) {
            if (e.isNull()) continue;
            if (!e.isArray()) {
                ++skipped;
                continue;
            }
            const Dynamic& lane = e.at(1);
            // A lane of 0 or more marks a note. Notes in the events file are passed over without
            // being counted as unreadable.
            if (!lane.isNumber() || lane.asFloat() >= 0) continue;
            // The chart grows to hold the events of sections it lacks.
            while (sectionCount() <= int(s))
                addSection();
            // Fetched after the chart has grown, so the index exists. For file section 7 and a
            // chart of 4 sections, four are added first, giving indices 0 to 7.
            Dynamic to = sectionNotes(int(s));
            if (to.isNull()) {
                ++skipped;
                continue;
            }
            // Written out as a five-slot array of time, lane, name and two values, so the chart
            // gets its own entry and not the one from the loaded record.
            to.push(Dynamic::array({e.at(0), e.at(1), e.at(2), e.at(3), e.at(4)}));
        }
    }
    if (skipped > 0)
        talvi::trace(key + ": " + std::to_string(skipped) +
                     " sections or entries are not readable and were skipped");
    // Passing the current index keeps the editor at the same section after the events have
    // changed.
    changeSection(curSection, false);
}
