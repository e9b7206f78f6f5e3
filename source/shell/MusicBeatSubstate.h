#pragma once
#include "engine/core/FlxSubState.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>

class Controls;

// Base of every overlay: its own steps and beats from the song clock (see MusicBeatState::stepAt).
class MusicBeatSubstate : public FlxSubState {
    TALVI_REFLECT(MusicBeatSubstate, FlxSubState)
  public:
    MusicBeatSubstate() = default;

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    std::shared_ptr<Controls> get_controls() const;

    void update(double elapsed) override;
    void updateCurStep();
    // Reachable by name; update does not call it.
    void stepHit();
    virtual void beatHit() {}
};
