// The play-test's frame: lead-in and song start, the clock, notes entering and moving, the opponent's
// hits, notes that scroll off, vocal resynchronisation and the focus handlers.
#include "editors/EditorPlayState.h"

#include "content/Note.h"
#include "content/StrumNote.h"
#include "play/NoteField.h"
#include "play/PlayRules.h"
#include "play/PlayState.h"
#include "play/RatingPopUp.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cmath>

namespace editors {

namespace {
// Shorter strings are turned down before the compare, because size() - 3 is unsigned and would
// wrap around for them.
bool endsWithEnd(const std::string& s) {
    return s.size() >= 3 && s.compare(s.size() - 3, 3, "end") == 0;
}
} // namespace

// The order of the steps matters: the song position moves first, then notes enter and are placed
// by it, and keyShit comes after so that presses are judged against notes already moved this
// frame. Asking to leave with ESC does not cut the frame short; the rest still runs.
void EditorPlayState::update(double elapsed) {
    if (FlxG::keys.justPressed(FlxKey::ESCAPE)) {
        if (FlxG::sound.music) FlxG::sound.music->pause();
        if (vocals) vocals->pause();
        leave();
    }

    // During the lead-in the position is worked out from the countdown, not summed. With startPos
    // 8000 and 500 ms left, a frame of 0.016 s leaves 484 and puts the song at 7516. Once the
    // countdown drops below zero, startSong clears the flag and later frames add their elapsed
    // time instead.
    if (startingSong) {
        timerToStart -= elapsed * 1000;
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        Conductor::songPosition += elapsed * 1000;
    }

    const double speed = roundedSpeed();
    if (!unspawnNotes.empty()) {
        const double lookAhead = playrules::spawnWindow(speed);
        // Stops at the first note still too far ahead, so unspawnNotes must stay in strumTime
        // order or an early note would wait behind a late one. The notes taken are counted and
        // erased in one go, which shifts the rest of the vector once instead of once per note.
        size_t taken = 0;
        while (taken < unspawnNotes.size() &&
               unspawnNotes[taken]->strumTime - Conductor::songPosition < lookAhead)
            notes->add(unspawnNotes[taken++]);
        if (taken) unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + long(taken));
    }

    if (generatedMusic) {
        // A bpm of 150 gives 60 / 150 * 1000 = 400 ms a beat. Zero, negative and non-finite values
        // fail the test below, so the division never sees them.
        const double bpm = PlayState::SONG.get("bpm").asFloat();
        // The chart's own tempo; one the clock cannot use leaves the current beat.
        const double beatLength = std::isfinite(bpm) && bpm > 0 ? 60 / bpm * 1000 : Conductor::crochet;
        // A copy is walked because updateNote can retire notes, which takes them out of
        // notes->members in the middle of the loop. The alive and exists tests skip twins retired
        // earlier in the same walk.
        walk_.assign(notes->members.begin(), notes->members.end());
        for (const auto& note : walk_)
            if (note && note->alive && note->exists) updateNote(note, speed, beatLength);
        // Lets go of the shared pointers so that the snapshot does not keep retired notes in
        // memory.
        for (auto& n : walk_)
            n.reset();
    }

    keyShit();

    scoreTxt->setText("Hits: " + talvi::intToString(songHits) +
                      " | Misses: " + talvi::intToString(songMisses));
    beatTxt->setText("Beat: " + talvi::intToString(curBeat));
    stepTxt->setText("Step: " + talvi::intToString(curStep));

    MusicBeatState::update(elapsed);
    if (popUps_) popUps_->update(elapsed);
}

// Sets visibility, places the note on its receptor, plays the opponent's hit, then checks whether
// the note has left the screen. Placement has to come before that last check, which reads the y
// just set. The opponent branch returns after retiring a note, since the code below would go on
// using a destroyed one.
void EditorPlayState::updateNote(const Ptr<Note>& note, double speed, double beatLength) {
    // With middle scroll the opponent's notes are hidden but stay active, and they still reach the
    // hit code below, so the vocals and receptors keep responding to them.
    if (!note->mustPress && ClientPrefs::middleScroll) {
        note->active = true;
        note->visible = false;
    } else if (note->y > FlxG::height) {
        note->active = note->visible = false;
    } else {
        note->visible = note->active = true;
    }

    const auto& row = note->mustPress ? playerStrums : opponentStrums;
    const int lane = note->noteData;
    if (row && lane >= 0 && lane < row->length())
        if (const auto& strum = row->members[size_t(lane)]) {
            notefield::Motion m;
            m.songPosition = Conductor::songPosition;
            m.speed = speed;
            m.beatLength = beatLength;
            m.bpm = PlayState::SONG.get("bpm").asFloat();
            m.downScroll = ClientPrefs::downScroll;
            m.pixelStage = PlayState::isPixelStage;
            m.copyAngleAlpha = false;
            notefield::place(*note, *strum, m);
        }

    // hitByOpponent makes this run once per note. That matters for sustain pieces, which stay in
    // the group after their hit until they scroll off; other notes are retired at once.
    if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote) {
        if (PlayState::SONG.get("needsVoices").asBool()) setVocalsVolume(1);
        const double glow = note->isSustainNote && !endsWithEnd(note->animation.name()) ? 0.3 : 0.15;
        StrumPlayAnim(true, int(std::fabs(double(note->noteData))) % 4, glow);
        note->hitByOpponent = true;
        if (!note->isSustainNote) {
            retire(note);
            return;
        }
    }

    // Notes leave past the edge they scroll toward: with downscroll they arrive from above the top.
    const bool gone = ClientPrefs::downScroll ? note->y > FlxG::height : note->y < -note->height;
    if (!gone) return;
    // A sustain piece that was hit and is not too late skips this block and just leaves. For the
    // others one miss is counted per stack: notes at 1000 and 1004 ms in the same lane cost one
    // miss, while a gap of 10 ms or more makes two.
    if (note->mustPress && (note->tooLate || !note->wasGoodHit)) {
        // Duplicates stacked on a missed note leave with it, uncounted.
        std::vector<Ptr<Note>> twins;
        for (const auto& other : notes->members)
            if (other && other != note && other->alive && other->exists &&
                other->noteData == note->noteData && other->isSustainNote == note->isSustainNote &&
                std::fabs(other->strumTime - note->strumTime) < 10)
                twins.push_back(other);
        // Retiring waits until the search is over, because it changes the notes->members being
        // searched.
        for (const auto& t : twins)
            retire(t);
        if (!note->ignoreNote) {
            ++songMisses;
            setVocalsVolume(0);
        }
    }
    retire(note);
}

// The group lets go of the note before it is destroyed, so it never holds a dead one. Pass a
// pointer held outside notes->members, as the walks do: a reference into that vector would change
// under this method once remove runs.
void EditorPlayState::retire(const Ptr<Note>& note) {
    // Destroyed once: a note met again in a walk's snapshot is left alone.
    if (note->isDestroyed()) return;
    note->active = note->visible = false;
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

void EditorPlayState::setVocalsVolume(double v) {
    if (vocals) vocals->setVolume(v);
}

// Clearing startingSong hands the song position over from the countdown to the frame time in
// update. Music and vocals are both set to startPos so that they begin together.
void EditorPlayState::startSong() {
    startingSong = false;
    if (auto& music = FlxG::sound.music) {
        music->setTime(startPos);
        music->play();
        music->setVolume(1);
    }
    vocals->setVolume(1);
    vocals->setTime(startPos);
    vocals->play();
}

void EditorPlayState::StrumPlayAnim(bool isDad, int id, double time) {
    const auto& group = isDad ? strumLineNotes : playerStrums;
    if (!group || id < 0 || id >= group->length()) return;
    if (const auto& strum = group->members[size_t(id)]) {
        strum->playAnim("confirm", true);
        strum->resetAnim = time;
    }
}

// The music is the reference: the song position is read from it, and the vocals are then moved to
// that same time. Pausing the vocals first keeps them from running on while they are repositioned.
void EditorPlayState::resyncVocals() {
    vocals->pause();
    auto& music = FlxG::sound.music;
    if (!music) return;
    music->play();
    Conductor::songPosition = music->getTime();
    vocals->setTime(Conductor::songPosition);
    vocals->play();
}

void EditorPlayState::stepHit() {
    MusicBeatState::stepHit();
    auto& music = FlxG::sound.music;
    // Small differences are left alone, since each correction interrupts the vocals. With the song
    // position at 5000 ms, music at 5015 passes and music at 5025 triggers a resync.
    if (music && std::fabs(music->getTime() - Conductor::songPosition) > 20) resyncVocals();
}

void EditorPlayState::beatHit() {
    MusicBeatState::beatHit();
    if (!generatedMusic || !notes) return;
    const bool down = ClientPrefs::downScroll;
    // Members are drawn in order, so this puts the notes nearest the edge they scroll toward last,
    // on top of those behind them. Empty slots sort to the end, which keeps the comparison
    // consistent when the group has gaps. The stable sort stops notes at equal height from
    // swapping places every beat.
    std::stable_sort(notes->members.begin(), notes->members.end(), [down](const auto& a, const auto& b) {
        if (!a || !b) return bool(a) && !b;
        return down ? a->y < b->y : a->y > b->y;
    });
}

void EditorPlayState::onFocusLost() {
    if (vocals) vocals->pause();
    MusicBeatState::onFocusLost();
}

void EditorPlayState::onFocus() {
    if (vocals) vocals->play();
    MusicBeatState::onFocus();
}

} // namespace editors
