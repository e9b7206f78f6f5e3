// Presses and releases by key event, held sustain pieces once per frame.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "play/NoteField.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <algorithm>
#include <cmath>

namespace {
// The wasGoodHit test keeps a sustain piece that stays in the list from being hit again on the
// next frame of the same hold.
bool hittable(const Note& n) {
    return n.canBeHit && n.mustPress && !n.tooLate && !n.wasGoodHit;
}
} // namespace

// Returns the lane whose bindings contain the key; if two lanes share a key, the lower one wins. A
// key of -1 is refused first, so it cannot match an empty binding stored as -1.
int PlayState::getKeyFromEvent(int key) {
    if (key == -1) return -1;
    for (size_t lane = 0; lane < keysArray.size(); ++lane)
        for (int k : keysArray[lane])
            if (k == key) return int(lane);
    return -1;
}

void PlayState::onKeyPress(const talvi::KeyboardEvent& event) {
    const int key = getKeyFromEvent(event.keyCode);
    // The justPressed test drops events for a key that is merely being held.
    if (cpuControlled || paused || key < 0 || !FlxG::keys.justPressed(event.keyCode)) return;

    if (!(boyfriend && boyfriend->stunned) && generatedMusic && !endingSong) {
        const double lastTime = Conductor::songPosition;
        // The position is moved to the moment of the key event while the press is judged, because
        // popUpScore measures against it. With the frame at 10000, the event at 9992 and a note at
        // 9990, the distance is 2 instead of 10. It must be put back afterwards, or the rest of
        // the frame would run on the earlier time.
        Conductor::songPosition = songPositionAt(event.time);
        pressLane(key, Conductor::songPosition);
        if (keysPressed.size() <= size_t(key)) keysPressed.resize(size_t(key) + 1, false);
        keysPressed[size_t(key)] = true;
        Conductor::songPosition = lastTime;
    }

    // The receptor and the script call react even when the press was not judged, as when boyfriend
    // is stunned.
    if (playerStrums && key < playerStrums->length()) {
        auto strum = playerStrums->members[size_t(key)];
        // A hit in pressLane has already started "confirm", which must not be replaced by
        // "pressed".
        if (strum && strum->animation.name() != "confirm") {
            strum->playAnim("pressed");
            strum->resetAnim = 0;
        }
    }
    callOnLuas("onKeyPress", {key});
}

void PlayState::onKeyRelease(const talvi::KeyboardEvent& event) {
    const int key = getKeyFromEvent(event.keyCode);
    if (cpuControlled || paused || key < 0) return;
    if (playerStrums && key < playerStrums->length()) {
        if (auto strum = playerStrums->members[size_t(key)]) {
            strum->playAnim("static");
            strum->resetAnim = 0;
        }
    }
    callOnLuas("onKeyRelease", {key});
}

void PlayState::keyShit() {
    bool held[4] = {false, false, false, false};
    if (PlayerSettings::player1 && PlayerSettings::player1->controls) {
        const auto& c = *PlayerSettings::player1->controls;
        held[0] = c.NOTE_LEFT();
        held[1] = c.NOTE_DOWN();
        held[2] = c.NOTE_UP();
        held[3] = c.NOTE_RIGHT();
    }
    if ((boyfriend && boyfriend->stunned) || !generatedMusic) return;

    const bool any = held[0] || held[1] || held[2] || held[3];
    if (any) {
        // Hits run scripts and retire notes, which can change the live list, so the walk goes over
        // a copy. The copy also keeps its notes alive until the loop ends.
        noteWalk_.assign(notes->members.begin(), notes->members.end());
        for (const auto& n : noteWalk_)
            if (n && n->exists && n->alive && n->isSustainNote && n->noteData >= 0 && n->noteData < 4 &&
                held[n->noteData] && hittable(*n))
                goodNoteHit(n);
        // Dropping the pointers lets retired notes go, while the vector keeps its room for the
        // next frame.
        for (auto& n : noteWalk_)
            n.reset();
    }

    // A held key keeps the singing pose, except once the song is ending.
    if (any && !endingSong) return;
    if (boyfriend) {
        const std::string& anim = boyfriend->animation.name();
        const bool miss = anim.size() >= 4 && anim.compare(anim.size() - 4, 4, "miss") == 0;
        // singDuration counts steps, and the factor turns milliseconds into seconds: with steps of
        // 150 ms and a duration of 4, the pose ends after 0.6 s. Miss animations are left to play
        // out.
        if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
            anim.rfind("sing", 0) == 0 && !miss)
            boyfriend->dance();
    }
}

double PlayState::songPositionAt(double clockSeconds) const {
    return songClock_.timeAt(clockSeconds);
}

void PlayState::pressLane(int key, double at) {
    // With ghost tapping on, an empty press costs nothing unless pressCandidates reports that it
    // should count as a miss.
    bool canMiss = !ClientPrefs::ghostTapping;
    if (notefield::pressCandidates(notes->members, key, at, Conductor::safeZoneOffset, pressCandidates_))
        canMiss = true;
    if (!pressCandidates_.empty()) {
        notefield::takeStacked(
            pressCandidates_, pressTaken_, [](const Note& n) { return n.strumTime; },
            [this](const Ptr<Note>& n) { goodNoteHit(n); },
            [this](const Ptr<Note>& n) {
                // An earlier hit in the same press, or a script it called, may already have
                // destroyed this note.
                if (!n->isDestroyed()) retireNote(n);
            });
    } else if (canMiss) {
        noteMissPress(key);
        callOnLuas("noteMissPress", {key});
    }
    for (auto& n : pressCandidates_)
        n.reset();
    for (auto& n : pressTaken_)
        n.reset();
}

// Looks the control up by name through reflection; a value that is not a bool reads as false.
bool PlayState::getControl(const std::string& key) {
    if (!PlayerSettings::player1 || !PlayerSettings::player1->controls) return false;
    const auto v = talvi::getField(talvi::Dynamic(PlayerSettings::player1->controls), key);
    return v.isBool() && v.asBool();
}
