// The play-test's player side: the note keys polled once a frame, hits and misses, the rating and
// combo pop-ups, splashes and the player's receptors.
#include "editors/EditorPlayState.h"

#include "content/Note.h"
#include "content/NoteSplash.h"
#include "content/StrumNote.h"
#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "play/NoteField.h"
#include "play/PlayState.h"
#include "play/RatingPopUp.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cmath>

namespace editors {

// The 8 ms shift moves the centre of the window to 8 ms after the note's time. With a safeZone of
// 160 and a note at 1000, presses from 968 to 1048 are "sick"; one at 960 gives 48, above 40, and
// is "good". The comparisons are strict, so a press exactly on a limit gets the better rating.
std::string EditorPlayState::ratingOf(double strumTime, double at, double safeZone) {
    const double d = std::fabs(strumTime - at + 8);
    if (d > 0.75 * safeZone) return "shit";
    if (d > 0.5 * safeZone) return "bad";
    if (d > 0.25 * safeZone) return "good";
    return "sick";
}

// Notes down when the key went down and leaves the judging to keyShit. Auto-repeat is ignored, as
// it would overwrite the real press time while a key is held. A key bound to several lanes stamps
// each of them.
void EditorPlayState::onKeyDown(const talvi::KeyboardEvent& event) {
    if (event.repeat) return;
    static const char* const names[4] = {"note_left", "note_down", "note_up", "note_right"};
    for (int lane = 0; lane < 4; ++lane) {
        auto it = ClientPrefs::keyBinds.find(names[lane]);
        if (it == ClientPrefs::keyBinds.end()) continue;
        for (int key : ClientPrefs::copyKey(it->second))
            if (key == event.keyCode) pressClock_[lane] = event.time;
    }
}

// A negative stamp means no key event came in for the lane since the last poll; the frame's own
// song position stands in for it. The conversion relies on the mark keyShit makes before it judges
// anything.
double EditorPlayState::pressTime(int lane) const {
    const double at = pressClock_[lane];
    return at < 0 ? Conductor::songPosition : songClock_.timeAt(at);
}

// Works in a fixed order: read the controls, mark the clock, take held sustains, judge new
// presses, animate the receptors, clear the press times. With no player controls every flag stays
// false and nothing is hit.
void EditorPlayState::keyShit() {
    bool held[4] = {}, pressed[4] = {}, released[4] = {};
    if (PlayerSettings::player1 && PlayerSettings::player1->controls) {
        const auto& c = *PlayerSettings::player1->controls;
        held[0] = c.NOTE_LEFT(), held[1] = c.NOTE_DOWN(), held[2] = c.NOTE_UP(), held[3] = c.NOTE_RIGHT();
        pressed[0] = c.NOTE_LEFT_P(), pressed[1] = c.NOTE_DOWN_P(), pressed[2] = c.NOTE_UP_P(),
        pressed[3] = c.NOTE_RIGHT_P();
        released[0] = c.NOTE_LEFT_R(), released[1] = c.NOTE_DOWN_R(), released[2] = c.NOTE_UP_R(),
        released[3] = c.NOTE_RIGHT_R();
    }
    const bool anyHeld = held[0] || held[1] || held[2] || held[3];
    const bool anyPressed = pressed[0] || pressed[1] || pressed[2] || pressed[3];

    // The play-test counts its own frames: the clock stands at this one, the keys went down earlier.
    if (auto* app = talvi::Application::current())
        songClock_.mark(Conductor::songPosition, app->clock().now());
    if (generatedMusic) {
        walk_.assign(notes->members.begin(), notes->members.end());
        // Sustain pieces need a held lane, not a fresh press. goodNoteHit marks them and leaves
        // them in the group, and updateNote retires them once they scroll off. The range test on
        // noteData has to stand before held is indexed with it.
        for (const auto& n : walk_)
            if (n && n->alive && n->exists && n->isSustainNote && n->noteData >= 0 && n->noteData < 4 &&
                held[n->noteData] && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit)
                goodNoteHit(n);
        for (auto& n : walk_)
            n.reset();

        // One flag for the lanes of a frame: a lane with candidates makes later empty presses miss.
        bool canMiss = !ClientPrefs::ghostTapping;
        if (anyPressed || anyHeld) {
            // Lanes go from left to right, and that order decides the misses. With ghost tapping
            // on, lanes 0 and 2 pressed and candidates in lane 1 alone, the press in lane 0 is
            // free, lane 1 raises the flag even if it is not pressed, and the press in lane 2 is a
            // miss.
            for (int i = 0; anyPressed && i < 4; ++i) {
                if (notefield::flaggedCandidates(notes->members, i, candidates_)) {
                    canMiss = true;
                    if (pressed[i]) {
                        // Must be set before the notes are taken: goodNoteHit leads to popUpScore,
                        // which rates the hit by judgeAt_.
                        judgeAt_ = pressTime(i);
                        // Of the two actions, the first scores a note as a hit; the second removes
                        // one without counting a hit or a miss.
                        notefield::takeStacked(
                            candidates_, taken_, [](const Note& n) { return n.strumTime; },
                            [this](const Ptr<Note>& n) { goodNoteHit(n); },
                            [this](const Ptr<Note>& n) { retire(n); }, 10);
                    }
                } else if (canMiss && pressed[i]) {
                    noteMiss(i);
                }
            }
            for (auto& n : candidates_)
                n.reset();
            for (auto& n : taken_)
                n.reset();
        }
    }

    // Runs after the judging so that a receptor just set to "confirm" by a hit is not put back to
    // "pressed". Receptors with an ID outside 0 to 3 are skipped because the ID indexes the flag
    // arrays.
    for (const auto& strum : playerStrums->members) {
        if (!strum || strum->ID < 0 || strum->ID > 3) continue;
        if (pressed[strum->ID] && strum->animation.name() != "confirm") {
            strum->playAnim("pressed");
            strum->resetAnim = 0;
        }
        if (released[strum->ID]) {
            strum->playAnim("static");
            strum->resetAnim = 0;
        }
    }
    // Cleared at every poll, judged or not, so that an old stamp cannot be taken for the time of a
    // later press.
    for (double& at : pressClock_)
        at = -1;
}

void EditorPlayState::goodNoteHit(const Ptr<Note>& note) {
    if (note->wasGoodHit) return;
    // noteMiss resets the combo, plays the sound and mutes the vocals; taking the miss back leaves
    // songMisses as it was. wasGoodHit is still set, so a held sustain of this type does not hurt
    // again on the next frame.
    if (note->noteType() && *note->noteType() == "Hurt Note") {
        noteMiss(note->noteData);
        --songMisses;
        if (!note->isSustainNote && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
        note->wasGoodHit = true;
        setVocalsVolume(0);
        if (!note->isSustainNote) retire(note);
        return;
    }
    // Sustain pieces light the receptor and bring the vocals back, but give no rating, combo or
    // hit. The combo stops at 9999.
    if (!note->isSustainNote) {
        popUpScore(note);
        combo = std::min(combo + 1, 9999);
        ++songHits;
    }
    const int id = int(std::fabs(double(note->noteData)));
    for (const auto& strum : playerStrums->members)
        if (strum && strum->ID == id) strum->playAnim("confirm", true);
    note->wasGoodHit = true;
    setVocalsVolume(1);
    // Comes last because the note is destroyed here and the lines above still read it.
    if (!note->isSustainNote) retire(note);
}

// The direction is ignored: a miss costs the same in every lane. The sound is picked at random
// from missnote1 to missnote3, at a volume between 0.1 and 0.2.
void EditorPlayState::noteMiss(int) {
    ++songMisses;
    combo = 0;
    FlxG::sound.play(Paths::sound("missnote" + std::to_string(FlxG::random.int_(1, 3))),
                     FlxG::random.float_(0.1, 0.2));
    setVocalsVolume(0);
}

void EditorPlayState::popUpScore(const Ptr<Note>& note) {
    setVocalsVolume(1);
    // Rated by the time the key went down, not by the time of the frame that noticed it, so a low
    // frame rate does not worsen the rating.
    const std::string rating = ratingOf(note->strumTime, judgeAt_, Conductor::safeZoneOffset);
    if (rating == "sick" && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);
    // The splash and the vocals are dealt with before this exit, so they work without the pop-ups.
    if (!popUps_) return;
    RatingPopUp::Style style;
    style.anchorX = COMBO_X;
    style.pixel = PlayState::isPixelStage;
    style.pixelZoom = PlayState::daPixelZoom;
    style.pixelJudgementScale = 0.7;
    style.hidden = ClientPrefs::hideHud;
    style.antialiasing = ClientPrefs::globalAntialiasing;
    style.crochet = Conductor::crochet;
    popUps_->show(rating, combo, style);
}

// The splash is placed at the lane's receptor, not at the note, which may be some way off it when
// hit. Here the lane is a position in playerStrums, whereas goodNoteHit looks receptors up by ID.
void EditorPlayState::spawnNoteSplashOnNote(const Ptr<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note || !playerStrums) return;
    const int lane = note->noteData;
    if (lane < 0 || lane >= playerStrums->length()) return;
    if (const auto& strum = playerStrums->members[size_t(lane)])
        spawnNoteSplash(strum->x, strum->y, lane, note);
}

// The note is optional and is lent as a raw pointer, null when the caller gives none.
void EditorPlayState::spawnNoteSplash(double x, double y, int data, const Ptr<Note>& note) {
    if (grpNoteSplashes) notefield::spawnSplash(*grpNoteSplashes, x, y, data, note.get());
}

} // namespace editors
