// The per-frame play loop: song clock, spawning, the note pass, retirement and chart events.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "play/NoteField.h"
#include "play/PlayRules.h"
#include "play/RatingPopUp.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxMath.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <chrono>
#include <cmath>

namespace {
// The size test has to come first: the subtraction is unsigned and would wrap around for a tail
// longer than s.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) {
    // Searching backwards from position 0 can only match at index 0, so a long string is not
    // scanned.
    return s.rfind(head, 0) == 0;
}
} // namespace

namespace {
// Times the steps of an update for tools; does nothing unless they asked.
struct StepClock {
    // Null when nobody is timing; lap and skip then return without reading the clock.
    double* out;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    // Stores the seconds since the last mark in the slot, replacing what was there, and starts the
    // next interval.
    void lap(int slot) {
        if (!out) return;
        const auto now = std::chrono::steady_clock::now();
        out[slot] = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    // Moves the mark without storing anything, so the work just done is not charged to the next
    // lap.
    void skip() {
        if (out) last = std::chrono::steady_clock::now();
    }
};
} // namespace

// The order matters: scripts run first, then the song clock moves, and only then are notes
// spawned, placed and judged and events checked, all against the same Conductor::songPosition. The
// slots written are 2 for the scripts, 5 for the base update, 0 for spawning, 1 for the note pass,
// 3 for events and 4 for input; the steps before a skip are in none of them.
void PlayState::update(double elapsed) {
    StepClock clock{stepTimes};
    stageUpdateBeforeScripts(elapsed);
    updateArgs_.resize(1);
    updateArgs_[0] = elapsed;
    callOnLuas("onUpdate", updateArgs_);
    stageUpdateAfterScripts(elapsed);
    clock.lap(2);

    followCameraStep(elapsed);
    clock.skip();
    MusicBeatState::update(elapsed);
    clock.lap(5);
    if (popUps_) popUps_->update(elapsed);
    refreshScoreText();
    pulseBotplayText(elapsed);
    pauseKey();
    chartEditorKey();
    updateIcons(elapsed);
    characterEditorKey();
    songClockStep();
    if (auto* app = talvi::Application::current()) {
        songClock_.follow(startingSong ? nullptr : FlxG::sound.music);
        songClock_.mark(Conductor::songPosition, app->clock().now(), !startingSong || startedCountdown);
    }
    zoomReturn(elapsed);
    resetKey();
    doDeathCheck();
    clock.skip();

    // Spawning and note placement share this one rounded value, so a songSpeed of 2.347 counts as
    // 2.35 in both.
    const double speed = FlxMath::roundDecimal(songSpeed, 2);
    if (!unspawnNotes.empty() && unspawnNotes.front()) {
        size_t taken = 0;
        // Stops at the first note that is null or not yet due, so unspawnNotes must be sorted by
        // strumTime; an early note behind a late one would wait for it.
        while (taken < unspawnNotes.size() && unspawnNotes[taken] &&
               playrules::spawns(unspawnNotes[taken]->strumTime, Conductor::songPosition, speed))
            notes->add(unspawnNotes[taken++]);
        // One erase for all that entered, not one per note.
        if (taken) unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + long(taken));
    }
    clock.lap(0);

    if (generatedMusic) updateNotes(speed);
    clock.lap(1);

    checkEventNote();
    clock.lap(3);

    // A cutscene cuts off only the input and the botplay idle below; notes and events have already
    // been handled, and slot 4 keeps its old value.
    if (inCutscene) return;
    if (!cpuControlled) {
        keyShit();
    } else if (boyfriend) {
        const auto& anim = boyfriend->animation.name();
        // The step length is turned from milliseconds to seconds to match holdTimer: 125 ms with a
        // singDuration of 4 lets a pose last 0.5 s before the dance resumes.
        if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
            startsWith(anim, "sing") && !endsWith(anim, "miss"))
            boyfriend->dance();
    }
    clock.lap(4);
}

void PlayState::updateNotes(double speed) {
    const double bpm = SONG.get("bpm").asFloat();
    notefield::Motion motion;
    motion.songPosition = Conductor::songPosition;
    motion.speed = speed;
    // Milliseconds per beat; 120 bpm gives 500.
    motion.beatLength = 60 / bpm * 1000;
    motion.bpm = bpm;
    motion.downScroll = ClientPrefs::downScroll;
    motion.keSustains = ClientPrefs::keSustains;
    motion.pixelStage = isPixelStage;
    const bool down = motion.downScroll;
    // A snapshot walk of the live members into storage kept between frames.
    noteWalk_.assign(notes->members.begin(), notes->members.end());
    // Retiring a note takes it out of notes->members, which would upset a loop over that list; the
    // copy also keeps each note object alive until the walk ends.
    for (const auto& note : noteWalk_) {
        // A note retired earlier in this walk is left alone.
        if (!note || !note->alive || !note->exists) continue;
        // This tests the y left by earlier placement, since place() runs further down.
        if (note->y > FlxG::height) {
            note->active = note->visible = false;
        } else {
            note->visible = note->active = true;
        }
        const auto& row = note->mustPress ? playerStrums : opponentStrums;
        // Folds any noteData into 0 to 3, negatives included: 6 gives 2, and -1 gives -1, then 3.
        const int lane = ((note->noteData % 4) + 4) % 4;
        if (row && lane < row->length())
            if (const auto& strum = row->members[size_t(lane)]) notefield::place(*note, *strum, motion);

        if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote)
            opponentNoteHit(note);

        // Botplay hits a sustain piece as soon as canBeHit allows, but an ordinary note only once
        // the song reaches its strumTime.
        if (note->mustPress && cpuControlled && note->alive) {
            if (note->isSustainNote) {
                if (note->canBeHit) goodNoteHit(note);
            } else if (Conductor::songPosition >= note->strumTime) {
                goodNoteHit(note);
            }
        }
        // The hit handlers above may have killed the note; going on would retire it a second time.
        if (!note->alive || !note->exists) continue;

        // Past the bottom edge when scrolling down, wholly above the top when scrolling up: a note
        // 100 high goes once y is below -100.
        const bool gone = down ? note->y > FlxG::height : note->y < -note->height;
        if (gone || (ClientPrefs::keSustains && note->isSustainNote && note->wasGoodHit)) {
            // The miss is reported before retireNote destroys the note. Ignored notes, botplay and
            // a song that is ending retire without one.
            if (note->mustPress && !cpuControlled && !note->ignoreNote && !endingSong &&
                (note->tooLate || !note->wasGoodHit))
                noteMiss(note);
            retireNote(note);
        }
    }
    // Drop the walk's hold on retired notes.
    for (auto& n : noteWalk_)
        n.reset();
}

void PlayState::songFinished() {
    ++finishSongCalls;
    finishSong();
}

// The reference is still used after the removal, so the caller's pointer must live outside
// notes->members, as the one in noteWalk_ does.
void PlayState::retireNote(const Ptr<Note>& note) {
    note->active = note->visible = false;
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

// Fires events from the front while they are due, so eventNotes must be in time order. An event at
// 5000 with an early trigger of 280 fires once the song reaches 4720.
void PlayState::checkEventNote() {
    while (!eventNotes.empty()) {
        const auto e = eventNotes.front();
        const double early = eventNoteEarlyTrigger(e);
        const auto t = e.at(0);
        if ((t.isNull() ? 0.0 : t.asFloat()) - early > Conductor::songPosition) break;
        auto text = [](const talvi::Dynamic& v) { return v.isNull() ? std::string() : v.toString(); };
        const auto name = text(e.at(2)), value1 = text(e.at(3)), value2 = text(e.at(4));
        // Taken off the list before it is triggered, so code run by the event does not find it
        // still waiting; the strings above are already copies.
        eventNotes.erase(eventNotes.begin());
        triggerEventNote(name, value1, value2);
    }
}
