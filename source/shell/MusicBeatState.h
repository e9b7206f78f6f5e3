#pragma once
#include "engine/dyn/TypeInfo.h"
#include "shell/FlxTransitionableState.h"

#include <memory>

class Controls;

// Base of every screen: steps and beats from the song clock, the stepHit/beatHit hooks, the first
// player's controls, and screen changes through the fade transition.
class MusicBeatState : public FlxTransitionableState {
    TALVI_REFLECT(MusicBeatState, FlxTransitionableState)
  public:
    explicit MusicBeatState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    std::shared_ptr<Controls> get_controls() const;
    // The same as a by-name value (null until the player holders exist).
    static talvi::Dynamic controlsValue();

    void create() override;
    void update(double elapsed) override;
    void onFocus() override;
    void onFocusLost() override;

    void updateCurStep();
    void updateBeat();
    virtual void stepHit();
    virtual void beatHit() {}

    static void switchState(std::shared_ptr<FlxState> nextState);
    static void resetState();
    static std::shared_ptr<MusicBeatState> getState();

    // The step at the song clock: a screen takes a tempo change from its exact time on and subtracts
    // the note offset; an overlay takes it only once strictly past and does not.
    static int stepAt(double songPosition, double noteOffset, bool strictlyPast);
};
