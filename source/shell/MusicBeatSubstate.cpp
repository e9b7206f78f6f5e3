/*
 * Keeps an overlay's step and beat in time with the song position. Each update takes a fresh step,
 * derives the beat from it and may fire the beat hook, and only then runs the base update, so the
 * hook sees the new counters.
 */
#include "shell/MusicBeatSubstate.h"

#include "engine/dyn/ArgKinds.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"

#include "controls/PlayerSettings.h"

#include <cmath>

std::shared_ptr<Controls> MusicBeatSubstate::get_controls() const {
    if (PlayerSettings::player1) return PlayerSettings::player1->controls;
    return nullptr;
}

void MusicBeatSubstate::updateCurStep() {
    curStep = MusicBeatState::stepAt(Conductor::songPosition, 0, true);
}

void MusicBeatSubstate::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    // Flooring the real quotient keeps steps below zero in order: step -1 gives beat -1, where
    // integer division would give 0.
    curBeat = int(std::floor(curStep / 4.0));
    // Going from step 7 to 8 fires once; step 0 and frames that stay on one step fire nothing.
    if (oldStep != curStep && curStep > 0 && curStep % 4 == 0) beatHit();
    FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatSubstate::registerType(talvi::TypeBuilder<MusicBeatSubstate>& type) {
    using talvi::Dynamic;
    type.name("MusicBeatSubstate")
        .field("curStep", &MusicBeatSubstate::curStep)
        .field("curBeat", &MusicBeatSubstate::curBeat)
        .field("lastBeat", &MusicBeatSubstate::lastBeat)
        .field("lastStep", &MusicBeatSubstate::lastStep)
        .property("controls", [](MusicBeatSubstate&) { return MusicBeatState::controlsValue(); })
        .method("get_controls", talvi::kinds<>(&MusicBeatState::controlsValue))
        .method("update", &MusicBeatSubstate::update, talvi::args("elapsed"))
        .method("stepHit", &MusicBeatSubstate::stepHit)
        .method("beatHit", &MusicBeatSubstate::beatHit)
        .method("updateCurStep", &MusicBeatSubstate::updateCurStep);
}
