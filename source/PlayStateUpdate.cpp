// The per-frame play loop: song clock, spawning, the note pass, retirement and chart events.
#include "PlayState.h"

#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Note.h"
#include "PlayRules.h"
#include "StrumNote.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxMath.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <cmath>

namespace {
// The size test comes first because the unsigned subtraction would wrap on a shorter string and
// compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}
} // namespace

// The order matters: the song clock moves first, so spawning, note positions and events all work
// from this frame's time. Key input comes last and sees notes already placed and retired.
void PlayState::update(double elapsed) {
    stageUpdateBeforeScripts(elapsed);
    callOnLuas("onUpdate", {elapsed});
    stageUpdateAfterScripts(elapsed);

    MusicBeatState::update(elapsed);

    if (scoreTxt) {
        auto text =
            playrules::scoreText(songScore, songMisses, ratingName, ratingPercent, ratingFC.value_or(""));
        // The text is set only when it differs, which spares rebuilding it each frame.
        if (scoreTxt->text() != text) scoreTxt->setText(text);
    }
    if (health > 2) health = 2;

    if (startingSong) {
        if (startedCountdown) {
            // The countdown runs on negative song time in milliseconds, so a frame of 0.016
            // seconds adds 16, and the song starts on reaching zero.
            Conductor::songPosition += FlxG::elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
    } else {
        Conductor::songPosition += FlxG::elapsed * 1000;
        // Once the music plays it is the clock; the resync keeps the vocals on it.
        if (FlxG::sound.music && FlxG::sound.music->playing())
            Conductor::songPosition = FlxG::sound.music->getTime();
    }

    doDeathCheck();

    // Spawning and positioning share this rounded speed, so 2.346 counts as 2.35 in both.
    const double speed = FlxMath::roundDecimal(songSpeed, 2);
    // Stops at the first note not yet due, so unspawnNotes must be sorted by strum time. Several
    // notes may spawn in one frame.
    while (!unspawnNotes.empty() && unspawnNotes.front() &&
           playrules::spawns(unspawnNotes.front()->strumTime, Conductor::songPosition, speed)) {
        notes->add(unspawnNotes.front());
        unspawnNotes.erase(unspawnNotes.begin());
    }

    if (generatedMusic) updateNotes(speed);

    checkEventNote();

    // A cutscene holds back only input and the autoplay idle; the clock, notes and events above
    // have already run.
    if (inCutscene) return;
    if (!cpuControlled) {
        keyShit();
    } else if (boyfriend) {
        const auto anim = boyfriend->animation.name();
        // stepCrochet is in milliseconds and holdTimer in seconds. With a step of 150 and
        // singDuration 4, the pose is held for 0.6 seconds.
        if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
            startsWith(anim, "sing") && !endsWith(anim, "miss"))
            boyfriend->dance();
    }
}

void PlayState::updateNotes(double speed) {
    const double bpm = SONG.get("bpm").asFloat();
    // Milliseconds per beat: 120 bpm gives 500.
    const double beatLength = 60 / bpm * 1000;
    const bool down = ClientPrefs::downScroll;
    notes->forEachAlive([&](const Ptr<Note>& note) {
        // A note retired earlier in this walk is left alone.
        if (!note->alive || !note->exists) return;
        if (note->y > FlxG::height) {
            note->active = note->visible = false;
        } else {
            note->visible = note->active = true;
        }
        const auto& row = note->mustPress ? playerStrums : opponentStrums;
        // The remainder of a negative number is negative in C++, so 4 is added and the remainder
        // taken again: -1 becomes lane 3, and 5 becomes lane 1.
        const int lane = ((note->noteData % 4) + 4) % 4;
        // Without a matching strum the note keeps its position, but the hit and retirement checks
        // below still apply.
        Ptr<StrumNote> strum = row && lane < row->length() ? row->members[size_t(lane)] : nullptr;
        if (strum) {
            const double strumX = strum->x + note->offsetX;
            const double strumY = strum->y + note->offsetY;
            const double strumAngle = strum->angle + note->offsetAngle;
            const double strumAlpha = strum->alpha * note->multAlpha;
            const double centre = strumY + Note::swagWidth / 2;
            if (note->copyX) note->x = strumX;
            if (note->copyAngle) note->angle = strumAngle;
            if (note->copyAlpha) note->alpha = strumAlpha;
            if (note->copyY) {
                note->y = playrules::noteY(strumY, Conductor::songPosition, note->strumTime, speed, down);
                auto prev = note->prevNote();
                const bool clips =
                    (note->mustPress || !note->ignoreNote) &&
                    (!note->mustPress || note->wasGoodHit || (prev && prev->wasGoodHit && !note->canBeHit));
                if (down && note->isSustainNote && !ClientPrefs::keSustains) {
                    note->y += playrules::downScrollSustainShift(
                        speed, beatLength, bpm, endsWith(note->animation.name(), "end"), isPixelStage);
                    if (clips && note->y - note->offset.y * note->scale.y + note->height >= centre) {
                        FlxRect r(0, 0, note->frameWidth, note->frameHeight);
                        // Turns the screen distance to the centre into frame pixels and keeps that
                        // much of the frame's end. With centre 300, y 280, scale 2 and a frame
                        // height of 40, the height is 10 and r.y is 30.
                        r.height = (centre - note->y) / note->scale.y;
                        r.y = note->frameHeight - r.height;
                        note->clipRect = r;
                    }
                } else if (!down && !ClientPrefs::keSustains && note->isSustainNote && clips &&
                           note->y + note->offset.y * note->scale.y <= centre) {
                    FlxRect r(0, 0, note->width / note->scale.x, note->height / note->scale.y);
                    // Here the start of the piece is cut. With centre 300, y 280, scale 2 and
                    // height 80, r.y is 10 and 30 of the 40 frame pixels remain.
                    r.y = (centre - note->y) / note->scale.y;
                    r.height -= r.y;
                    note->clipRect = r;
                }
            }
        }

        if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote)
            opponentNoteHit(note);

        // Autoplay takes held pieces as soon as they can be hit, but waits for the exact strum
        // time on other notes.
        if (note->mustPress && cpuControlled && note->alive) {
            if (note->isSustainNote) {
                if (note->canBeHit) goodNoteHit(note);
            } else if (Conductor::songPosition >= note->strumTime) {
                goodNoteHit(note);
            }
        }
        // The hit handlers may have retired the note, and it must not be retired twice.
        if (!note->alive || !note->exists) return;

        // Scrolling down, a note is gone below the bottom edge; scrolling up, once it is wholly
        // above the top, so a height of 112 means y under -112.
        const bool gone = down ? note->y > FlxG::height : note->y < -note->height;
        // With keSustains on, held pieces are not clipped, so a hit one is removed at once.
        if (gone || (ClientPrefs::keSustains && note->isSustainNote && note->wasGoodHit)) {
            if (note->mustPress && !cpuControlled && !note->ignoreNote && !endingSong &&
                (note->tooLate || !note->wasGoodHit))
                noteMiss(note);
            retireNote(note);
        }
    });
}

// kill clears the alive and exists flags that updateNotes tests, so the walk skips a retired note.
// The note leaves the group before destroy, so the group never holds a destroyed one.
void PlayState::retireNote(const Ptr<Note>& note) {
    note->active = note->visible = false;
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

// Fires events in order and stops at the first not yet due, so eventNotes must be sorted by
// trigger time. An event at 5000 with an early trigger of 280 fires from 4720 on. A null time
// counts as 0.
void PlayState::checkEventNote() {
    while (!eventNotes.empty()) {
        const auto e = eventNotes.front();
        const double early = eventNoteEarlyTrigger(e);
        const auto t = e.at(0);
        if ((t.isNull() ? 0.0 : t.asFloat()) - early > Conductor::songPosition) break;
        auto text = [](const talvi::Dynamic& v) { return v.isNull() ? std::string() : v.toString(); };
        const auto name = text(e.at(2)), value1 = text(e.at(3)), value2 = text(e.at(4));
        // The event leaves the queue before it is triggered, so a handler that looks at eventNotes
        // no longer finds it there.
        eventNotes.erase(eventNotes.begin());
        triggerEventNote(name, value1, value2);
    }
}
