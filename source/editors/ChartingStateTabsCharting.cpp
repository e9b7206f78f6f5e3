// The Charting tab: the editor's working switches (waveform, vortex, mutes, ticks, metronome,
// autoscroll, volumes). Only the vortex switch outlives the screen, in the save slot.
#include "editors/ChartingState.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"

using talvi::Dynamic;

// Builds the Charting tab and wires its switches in three ways. Some boxes carry a callback that
// acts at once, the volume steppers carry a name that getEvent() matches, and the rest are plain
// members whose state update() and playTicks() poll while the editor runs. Sound objects may be
// absent, so they are tested before use. The vortex flag is kept in the save data and mirrored in
// a member.
void ChartingState::addChartingUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Charting";
    auto box = [](double x, double y, const char* label, int labelWidth = 100) {
        return std::make_shared<FlxUICheckBox>(x, y, "", "", label, labelWidth);
    };

    waveformEnabled = box(10, 90, "Visible Waveform");
    waveformEnabled->callback = [this] { updateWaveform(); };
    waveformUseInstrumental = box(waveformEnabled->x + 120, waveformEnabled->y, "Waveform for Instrumental");
    waveformUseInstrumental->callback = [this] { updateWaveform(); };

    check_mute_inst = box(10, 310, "Mute Instrumental (in editor)");
    check_mute_inst->callback = [this] {
        if (FlxG::sound.music) FlxG::sound.music->setVolume(check_mute_inst->getChecked() ? 0 : 1);
    };

    // Gives the save slot a value on first use, so the box and the flag below both start from a
    // stored bool rather than null.
    if (FlxG::save.data.get("vortex").isNull()) FlxG::save.data.set("vortex", false);
    check_vortex = box(10, 120, "Vortex Editor (BETA)");
    check_vortex->setChecked(FlxG::save.data.get("vortex").asBool());
    vortex = FlxG::save.data.get("vortex").asBool();
    check_vortex->callback = [this] {
        FlxG::save.data.set("vortex", check_vortex->getChecked());
        // The frame code tests the member, not the save data, so both must change together. The
        // grid layer is rebuilt after the flag is set.
        vortex = FlxG::save.data.get("vortex").asBool();
        reloadGridLayer();
    };

    auto check_mute_vocals = box(check_mute_inst->x + 120, check_mute_inst->y, "Mute Vocals (in editor)");
    // The callback is stored inside the box it reads. A shared_ptr captured there would make the
    // box own itself and it would not be freed; the other boxes are members and are reached
    // through this.
    std::weak_ptr<FlxUICheckBox> vocalsRef = check_mute_vocals;
    check_mute_vocals->callback = [this, vocalsRef] {
        auto b = vocalsRef.lock();
        if (vocals && b) vocals->setVolume(b->getChecked() ? 0 : 1);
    };

    // These boxes need no callback: playTicks() asks for their state when a note is crossed.
    playSoundBf = box(check_mute_inst->x, check_mute_vocals->y + 30, "Play Sound (Boyfriend notes)");
    playSoundDad = box(check_mute_inst->x + 120, playSoundBf->y, "Play Sound (Opponent notes)");
    metronome = box(10, 15, "Metronome Enabled");

    auto label = [&tab](double x, double y, const char* text) {
        // A caption sits 15 pixels above its widget: the stepper at y 55 gets its text at y 40.
        tab->add(std::make_shared<FlxText>(x, y - 15, 0, text));
    };
    // Starts at the song's tempo but is independent of it afterwards. It gets no name here because
    // update() reads the value directly for the metronome.
    metronomeStepper =
        std::make_shared<FlxUINumericStepper>(15, 55, 5, _song.get("bpm").asFloat(), 1, 1500, 1);
    label(metronomeStepper->x, metronomeStepper->y, "BPM:");
    metronomeOffsetStepper = std::make_shared<FlxUINumericStepper>(metronomeStepper->x + 100,
                                                                   metronomeStepper->y, 25, 0, 0, 1000, 1);
    label(metronomeOffsetStepper->x, metronomeOffsetStepper->y, "Offset (ms):");
    // While this is ticked, update() does not change section when the strum line leaves the grid.
    disableAutoScrolling = box(metronome->x + 120, metronome->y, "Disable Autoscroll (Not Recommended)", 120);

    // Runs from 0 to 1 in tenths. With no music loaded the default of 1 stays.
    instVolume = std::make_shared<FlxUINumericStepper>(metronomeStepper->x, 270, 0.1, 1, 0, 1, 1);
    if (FlxG::sound.music) instVolume->setValue(FlxG::sound.music->getVolume());
    // This name is the link to getEvent(); changing it on one side alone disconnects the stepper
    // without an error.
    instVolume->name = "inst_volume";
    label(instVolume->x, instVolume->y, "Inst Volume");
    voicesVolume = std::make_shared<FlxUINumericStepper>(instVolume->x + 100, instVolume->y, 0.1, 1, 0, 1, 1);
    if (vocals) voicesVolume->setValue(vocals->getVolume());
    voicesVolume->name = "voices_volume";
    label(voicesVolume->x, voicesVolume->y, "Voices Volume");

    tab->add(metronome);
    tab->add(disableAutoScrolling);
    tab->add(metronomeStepper);
    tab->add(metronomeOffsetStepper);
    tab->add(waveformEnabled);
    tab->add(waveformUseInstrumental);
    tab->add(instVolume);
    tab->add(voicesVolume);
    tab->add(check_mute_inst);
    tab->add(check_mute_vocals);
    tab->add(check_vortex);
    tab->add(playSoundBf);
    tab->add(playSoundDad);
    UI_box->addGroup(tab);
}
