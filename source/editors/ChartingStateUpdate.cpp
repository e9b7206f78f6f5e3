// The editor's frame: mouse and keys, playback and scrolling, the strum line, ticks and the read-out.
#include "content/Note.h"
#include "content/StageData.h"
#include "content/StrumNote.h"
#include "editors/ChartingState.h"
#include "editors/ChartingStateRules.h"
#include "editors/EditorPlayState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxMath.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/LoadingState.h"
#include "menus/TitleState.h"
#include "play/PlayState.h"
#include "shell/AttachedSprite.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using talvi::Dynamic;

namespace {
// Runs one frame of the editor. The music's time drives it: it becomes the song position, places
// the strum line and decides when the section changes. Mouse and keys follow, and since keys can
// seek, the position is taken again before the read-out, note ticks and metronome use it. Ticks
// compare this position with the one stored at the end of the last full frame, so that value must
// be updated after them. Once a key leaves the screen, later frames run nothing but the base
// update.
bool checked(const std::shared_ptr<FlxUICheckBox>& box) {
    return box && box->getChecked();
}
// The digit row's 1 to 8: the eight columns of keyboard placement.
const int kDigits[8] = {FlxKey::ONE,  FlxKey::TWO, FlxKey::THREE, FlxKey::FOUR,
                        FlxKey::FIVE, FlxKey::SIX, FlxKey::SEVEN, FlxKey::EIGHT};
} // namespace

void ChartingState::update(double elapsed) {
    // Set by leaveTo(). From then on the chart has been handed over, so no further edit, key or
    // section change may happen while the switch is pending.
    if (left_) {
        MusicBeatState::update(elapsed);
        return;
    }
    curStep = recalculateSteps();
    // The time is brought into range before it is read, so the song position and the strum line do
    // not start from a value outside the song.
    keepMusicInRange();
    Conductor::songPosition = musicTime();
    // The title box wins over the chart on each pass, so code that renames the song must change
    // the box as well.
    if (UI_songTitle) _song.set("song", UI_songTitle->getText());
    placeStrumLine();

    if (!checked(disableAutoScrolling) && gridBG) {
        // Halfway down the grid background is the point of moving on: with a height of 1280 the
        // next section opens once the line passes 640. Going back needs y below -10, a margin that
        // keeps a line resting near the top from flipping sections.
        if (strumLine->y > gridBG->height / 2) {
            talvi::trace(std::to_string(curStep));
            talvi::trace(std::to_string(
                int64_t(talvi::chart::clampedInt(section(curSection).get("lengthInSteps").asFloat())) *
                (curSection + 1)));
            talvi::trace("DUMBSHIT");
            // At the last section a new one is appended first, so that changeSection() has
            // somewhere to go.
            if (curSection + 1 >= sectionCount()) addSection();
            changeSection(curSection + 1, false);
        } else if (strumLine->y < -10) {
            changeSection(curSection - 1, false);
        }
    }

    // Mouse, then whether the keys are the editor's this frame.
    if (FlxG::mouse.justPressed()) clickGrid();
    FlxPoint mouse = FlxG::mouse.getWorldPosition();
    if (gridBG && talvi::chart::insideGrid(
                      int(std::floor(mouse.x)), int(std::floor(mouse.y)), gridBG->x, gridBG->width, gridBG->y,
                      talvi::chart::drawnLength(section(curSection)), zoom(), GRID_SIZE)) {
        dummyArrow->visible = true;
        dummyArrow->x = talvi::chart::cellCoord(std::floor(mouse.x), GRID_SIZE);
        // The marker snaps to a cell in both directions; holding Shift frees the vertical one, for
        // times between grid rows.
        dummyArrow->y = FlxG::keys.pressed(FlxKey::SHIFT)
                            ? std::floor(mouse.y)
                            : talvi::chart::cellCoord(std::floor(mouse.y), GRID_SIZE);
    } else {
        dummyArrow->visible = false;
    }
    // Collects two reasons to withhold the editor's keys: a focused text field, or an open
    // drop-down. It is worked out once, before the keys are read, and keeps its value for the rest
    // of the frame.
    bool blocked = false;
    for (auto& input : blockPressWhileTypingOn)
        if (input && input->getHasFocus()) blocked = true;
    if (blocked) {
        // Typing must not change the volume either, so its keys are emptied while a field has
        // focus and restored from TitleState otherwise. An open drop-down leaves them working.
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
    } else {
        FlxG::sound.muteKeys = TitleState::muteKeys;
        FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
        FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
        for (auto& list : blockPressWhileScrolling)
            if (list && list->dropPanel && list->dropPanel->visible) blocked = true;
    }

    if (!blocked && updateKeys(elapsed)) {
        MusicBeatState::update(elapsed);
        return;
    }
    // Enter ends typing here. As blocked still holds for this frame, the same press does not also
    // reach updateKeys(), where Enter leaves the editor.
    if (blocked && FlxG::keys.justPressed(FlxKey::ENTER))
        for (auto& input : blockPressWhileTypingOn)
            if (input && input->getHasFocus()) input->setHasFocus(false);

    // tempBpm is the lasting copy of the song tempo, so a new value has to be put there too or it
    // is overwritten here.
    _song.set("bpm", tempBpm);
    quant->visible = vortex;
    strumLineNotes->visible = vortex;

    // Repeated because the keys above may have moved the music. Without it the line, the read-out
    // and the ticks would lag a frame behind the seek.
    keepMusicInRange();
    Conductor::songPosition = musicTime();
    placeStrumLine();
    bool musicPlaying = FlxG::sound.music && FlxG::sound.music->playing();
    for (auto& r : strumLineNotes->members)
        if (r) r->alpha = musicPlaying ? 1 : 0.35;

    double length = FlxG::sound.music ? FlxG::sound.music->length() : 0;
    // Times are kept in milliseconds and shown in seconds with two decimals: 83456 reads as 83.46.
    // Without music the length shows as 0.
    bpmTxt->setText(talvi::floatToString(FlxMath::roundDecimal(Conductor::songPosition / 1000, 2)) + " / " +
                    talvi::floatToString(FlxMath::roundDecimal(length / 1000, 2)) +
                    "\nSection: " + std::to_string(curSection) + "\n\nBeat: " + std::to_string(curBeat) +
                    "\n\nStep: " + std::to_string(curStep));

    playTicks(elapsed);
    // The metronome asks whether a beat lies between the last and the present position, so a
    // position that has not moved gives no tick.
    if (checked(metronome) && lastConductorPos != Conductor::songPosition && metronomeStepper &&
        talvi::chart::metronomeTicks(lastConductorPos, Conductor::songPosition, metronomeStepper->getValue(),
                                     metronomeOffsetStepper ? metronomeOffsetStepper->getValue() : 0))
        FlxG::sound.play(Paths::sound("Metronome_Tick"));
    // Stored after both tick checks. Set any earlier, the span between the two positions would be
    // empty and nothing would sound.
    lastConductorPos = Conductor::songPosition;
    MusicBeatState::update(elapsed);
}

// The keys of an unblocked frame; true when the screen is being left (nothing more this frame).
bool ChartingState::updateKeys(double elapsed) {
    auto& keys = FlxG::keys;
    const bool shift = keys.pressed(FlxKey::SHIFT), control = keys.pressed(FlxKey::CONTROL);
    if (keys.justPressed(FlxKey::ESCAPE)) {
        leaveTo(true);
        return true;
    }
    if (keys.justPressed(FlxKey::ENTER)) {
        leaveTo(false);
        return true;
    }
    // Lanes above -1 are notes. Events hold a name where a note has its sustain, so E and Q must
    // not reach them.
    if (curSelectedNote.isArray() && curSelectedNote.at(1).asFloat() > -1) {
        if (keys.justPressed(FlxKey::E)) changeNoteSustain(Conductor::stepCrochet);
        if (keys.justPressed(FlxKey::Q)) changeNoteSustain(-Conductor::stepCrochet);
    }
    if (keys.justPressed(FlxKey::Z) && curZoom > 0) {
        --curZoom;
        updateZoom();
    }
    // Together with the test for Z this keeps curZoom a valid index into zoomList.
    if (keys.justPressed(FlxKey::X) && curZoom < int(zoomList.size()) - 1) {
        ++curZoom;
        updateZoom();
    }
    if (keys.justPressed(FlxKey::TAB))
        UI_box->setSelectedTab(talvi::chart::nextTab(UI_box->getSelectedTab(), shift));
    auto& music = FlxG::sound.music;
    if (keys.justPressed(FlxKey::SPACE) && music) {
        if (music->playing()) {
            music->pause();
            if (vocals) vocals->pause();
        } else {
            if (vocals) {
                vocals->play();
                vocals->pause();
                // The vocals are moved to the music's time before the music starts, so that both
                // run from the same position.
                vocals->setTime(music->getTime());
                vocals->play();
            }
            music->play();
        }
    }
    if (keys.justPressed(FlxKey::R)) resetSection(shift);
    if (FlxG::mouse.wheel != 0 && music) {
        music->pause();
        // One notch is 0.8 of a step, 80 ms when a step lasts 100, and a positive wheel value goes
        // back in time. The music is paused first, then the vocals are brought along.
        music->setTime(music->getTime() - FlxG::mouse.wheel * Conductor::stepCrochet * 0.8);
        syncVocals();
    }
    if ((keys.pressed(FlxKey::W) || keys.pressed(FlxKey::S)) && music) {
        music->pause();
        double amount = talvi::chart::scrollAmount(elapsed, control, shift);
        // The amount comes from the elapsed time because the key is held over many frames. W goes
        // back, S forward, and W wins if both are down.
        music->setTime(music->getTime() + (keys.pressed(FlxKey::W) ? -amount : amount));
        syncVocals();
    }
    const int style = shift ? 3 : currentType;
    // Taken before any Up or Down move, so notes placed during that move land where the line was,
    // not where it goes.
    const double position = Conductor::songPosition;
    if (vortex) {
        for (int k = 0; k < 8; ++k)
            if (keys.justPressed(kDigits[k])) doANoteThing(position, k, style);
        // The index is clamped before use. The value is read ahead of the Left and Right keys, so
        // a new quant counts from the next frame.
        double q = quants[size_t(std::clamp(curQuant, 0, int(quants.size()) - 1))];
        auto grid = talvi::chart::vortexGrid(sectionStartTime(), q, Conductor::stepCrochet);
        if (keys.justPressed(FlxKey::LEFT)) curQuant = std::max(0, curQuant - 1);
        if (keys.justPressed(FlxKey::RIGHT)) curQuant = std::min(int(quants.size()) - 1, curQuant + 1);
        if (keys.justPressed(FlxKey::LEFT) || keys.justPressed(FlxKey::RIGHT))
            quant->animation.play("q", true, false, curQuant);
        if ((keys.justPressed(FlxKey::UP) || keys.justPressed(FlxKey::DOWN)) && music) {
            music->pause();
            updateCurStep();
            double to = talvi::chart::vortexMove(grid, music->getTime(), keys.pressed(FlxKey::UP),
                                                 talvi::chart::vortexSnap(q, Conductor::stepCrochet));
            music->setTime(to);
            syncVocals();
            std::vector<int> held;
            for (int k = 0; k < 8; ++k)
                if (keys.pressed(kDigits[k])) held.push_back(k);
            if (curSelectedNote.isArray() && !held.empty()) {
                for (int k : held)
                    doANoteThing(position, k, style);
                // The stretch follows the keys that are held: a note of another column keeps its length.
                if (curSelectedNote.isArray()) {
                    int lane = curSelectedNote.at(1).asInt();
                    if (std::find(held.begin(), held.end(), lane) != held.end()) {
                        // The length runs from the note to the new position, less one step: a note
                        // at 1000, a move to 1300 and a step of 100 ms give 200. A move back past
                        // the note would be negative and is stored as 0.
                        double sustain =
                            talvi::truncFloat(to - curSelectedNote.at(0).asFloat()) - Conductor::stepCrochet;
                        curSelectedNote.set(2, std::max(0.0, sustain));
                    }
                }
                updateGrid();
            }
        }
    }
    // In vortex mode the arrows already change the quant, so there the section is turned with A
    // and D alone.
    const bool right = (keys.justPressed(FlxKey::RIGHT) && !vortex) || keys.justPressed(FlxKey::D);
    const bool leftKey = (keys.justPressed(FlxKey::LEFT) && !vortex) || keys.justPressed(FlxKey::A);
    if (right) changeSection(talvi::chart::sectionAfterKey(curSection, sectionCount(), true, shift));
    if (leftKey) changeSection(talvi::chart::sectionAfterKey(curSection, sectionCount(), false, shift));
    return false;
}

// Autosaves the chart, hands it to PlayState::SONG and switches screens. The play-test starts at
// the current section; the full song first hides the mouse, stops both sounds and loads the
// stage's directory.
void ChartingState::leaveTo(bool playTest) {
    left_ = true;
    autosaveSong();
    if (playTest) {
        // The play-test reads the same record, so nothing is lost on the way back; the music plays on.
        PlayState::SONG = _song;
        MusicBeatState::switchState(
            LoadingState::getNextState(std::make_shared<editors::EditorPlayState>(sectionStartTime())));
        return;
    }
    FlxG::mouse.setVisible(false);
    PlayState::SONG = _song;
    if (FlxG::sound.music) FlxG::sound.music->stop();
    if (vocals) vocals->stop();
    StageData::loadDirectory(_song);
    MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>()));
}

// Goes through the drawn notes to pulse the selected one, dim those already passed, and sound and
// light up those crossed since the last frame.
void ChartingState::playTicks(double elapsed) {
    // One flag per column of four lets a column sound at most once in a frame, so two notes with
    // noteData 1 and 5 give a single tick.
    std::array<bool, 4> ticked{};
    const bool mustHit = section(curSection).get("mustHitSection").asBool();
    const bool playing = FlxG::sound.music && FlxG::sound.music->playing();
    const bool gf = _song.get("player1").asString() == "gf";
    for (auto& note : std::vector(curRenderedNotes->members)) {
        if (!note || !note->alive || !note->exists) continue;
        note->alpha = 1;
        // Turns the drawn note's column back into the lane its chart entry holds, which depends on
        // the section's mustHitSection. Both the match with the selection and the strum line index
        // need that form.
        const int k = talvi::chart::entryLane(note->noteData, note->mustPress, mustHit);
        if (curSelectedNote.isArray() && curSelectedNote.at(0).asFloat() == note->strumTime &&
            curSelectedNote.at(1).asFloat() == k) {
            colorSine += elapsed;
            // The factor swings between 0.4 and 1.0, so the note pulses through greys from 102 to
            // 255.
            double v = 0.7 + std::sin(std::numbers::pi * colorSine) * 0.3;
            uint32_t c = uint32_t(std::clamp(std::lround(v * 255), 0L, 255L));
            note->color = (c << 16) | (c << 8) | c;
        }
        if (note->strumTime > Conductor::songPosition) continue;
        note->alpha = 0.4;
        // A note counts as crossed when it lies after the last position and not after the present
        // one. Going from 980 to 1000, a note at 1000 ticks now and not again next frame. Paused
        // music and events, with noteData below 0, stay silent.
        if (!(note->strumTime > lastConductorPos) || !playing || note->noteData <= -1) continue;
        const int lane = note->noteData % 4;
        if (ticked[size_t(lane)]) continue;
        if ((checked(playSoundBf) && note->mustPress) || (checked(playSoundDad) && !note->mustPress)) {
            auto tick = FlxG::sound.load(Paths::sound(gf ? "GF_" + std::to_string(lane + 1) : "ChartingTick"),
                                         1, false, nullptr, true);
            tick->setPan(-0.3);
            tick->play();
            ticked[size_t(lane)] = true;
        }
        if (k >= 0 && k < strumLineNotes->length())
            if (auto& r = strumLineNotes->members[size_t(k)]) {
                r->playAnim("confirm", true);
                // The hold time is in seconds: a sustain of 600 ms gives 0.6 + 0.15 = 0.75, and a
                // plain note gets the 0.15 alone.
                r->resetAnim = note->sustainLength / 1000 + 0.15;
            }
    }
}
