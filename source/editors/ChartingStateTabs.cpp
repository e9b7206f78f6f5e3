// The widget events of the tab pages: check boxes by label, steppers by name, inputs by identity.
// Buttons and drop-downs act through their own callbacks (ChartingStateTabs*.cpp).
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "shell/Conductor.h"

#include <cmath>

using talvi::Dynamic;

// Turns the widget events of the tab pages into writes on the chart. The event id picks the
// branch: check boxes are told apart by their label, steppers by the name given when the tab was
// built, and text inputs by comparing pointers. Edits that change what the grid shows end in
// updateGrid(), and tempo edits write the chart before the BPM map is rebuilt from it. An event
// that matches nothing here falls through without effect.
void ChartingState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const Dynamic&,
                             const std::vector<Dynamic>&) {
    // Looked up anew per event, since curSection moves. It may be no object, so the branches that
    // write to it test it first, while song-wide edits go on without it.
    Dynamic sec = section(curSection);
    if (id == FlxUICheckBox::CLICK_EVENT) {
        auto box = std::dynamic_pointer_cast<FlxUICheckBox>(sender);
        if (!box || !sec.isObject()) return;
        const std::string label = box->getLabelText();
        const bool on = box->getChecked();
        if (label == "Alt Animation") {
            sec.set("altAnim", on);
        } else if (label == "Change BPM") {
            sec.set("changeBPM", on);
            // The step read-out runs on the map: a stale one would count steps at the old tempo.
            Conductor::mapBPMChanges(_song);
        } else if (label == "GF section" || label == "Must hit section") {
            sec.set(label == "GF section" ? "gfSection" : "mustHitSection", on);
            updateGrid();
            updateHeads();
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        auto stepper = std::dynamic_pointer_cast<FlxUINumericStepper>(sender);
        if (!stepper) return;
        const std::string& name = stepper->name;
        const double v = stepper->getValue();
        if (name == "section_length") {
            if (!sec.isObject()) return;
            // The stepper works in doubles; the field is stored as a whole number, so 16.0 becomes
            // 16, and stepsOf() reads it back as an int.
            sec.set("lengthInSteps", Dynamic(int(std::trunc(v))));
            updateGrid();
        } else if (name == "song_speed") {
            _song.set("speed", v);
        } else if (name == "song_bpm") {
            // update() writes tempBpm back into the chart on its way through a frame, so a tempo
            // set in the chart alone would be undone at once.
            tempBpm = v;
            // The map is built from the chart's tempo, so the chart takes it first.
            _song.set("bpm", v);
            Conductor::mapBPMChanges(_song);
            Conductor::changeBPM(v);
        } else if (name == "note_susLength") {
            if (curSelectedNote.isArray() && Song::isNoteEntry(curSelectedNote)) {
                // Slot 2 is the sustain of a note but the name of an event, hence the isNoteEntry
                // test before a number goes in.
                curSelectedNote.set(size_t(2), Dynamic(v));
                updateGrid();
            } else {
                stepper->setValue(0);
            }
        } else if (name == "section_bpm") {
            if (!sec.isObject()) return;
            sec.set("bpm", v);
            Conductor::mapBPMChanges(_song);
            updateGrid();
        } else if (name == "inst_volume") {
            if (FlxG::sound.music) FlxG::sound.music->setVolume(v);
        } else if (name == "voices_volume") {
            if (vocals) vocals->setVolume(v);
        }
    } else if (id == FlxUIInputText::CHANGE_EVENT) {
        auto input = std::dynamic_pointer_cast<FlxUIInputText>(sender);
        if (!input) return;
        if (input == noteSplashesInputText) {
            // Handled before the selection test, because the splash texture belongs to the song
            // and needs no selected entry.
            _song.set("splashSkin", input->getText());
            return;
        }
        if (!curSelectedNote.isArray()) return;
        const bool event = !Song::isNoteEntry(curSelectedNote);
        if (input == value1InputText || input == value2InputText) {
            if (!event) return;
            // An event keeps its two values in slots 3 and 4. Slot 3 of a note is its type, which
            // is why notes were turned away above.
            curSelectedNote.set(size_t(input == value1InputText ? 3 : 4), Dynamic(input->getText()));
            updateGrid();
        } else if (input == strumTimeInputText) {
            double t = talvi::parseFloat(input->getText());
            // Text that parses to no number is stored as time 0, so NaN does not get into the
            // chart.
            curSelectedNote.set(size_t(0), Dynamic(std::isnan(t) ? 0.0 : t));
            updateGrid();
        }
    }
}
