#include "shell/MusicBeatState.h"

#include "cutscenes/FlxVideo.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CustomFadeTransition.h"
#include "shell/SongClock.h"

#include "controls/PlayerSettings.h"

#include <cmath>

bool FlxTransitionableState::skipNextTransIn = false;
bool FlxTransitionableState::skipNextTransOut = false;

void FlxTransitionableState::resetToDefaults() {
    skipNextTransIn = false;
    skipNextTransOut = false;
}

void FlxTransitionableState::registerType(talvi::TypeBuilder<FlxTransitionableState>& type) {
    type.name("FlxTransitionableState")
        .staticField("skipNextTransIn", &skipNextTransIn)
        .staticField("skipNextTransOut", &skipNextTransOut);
}

MusicBeatState::MusicBeatState(talvi::Dynamic transIn, talvi::Dynamic transOut)
    : FlxTransitionableState(std::move(transIn), std::move(transOut)) {}

std::shared_ptr<Controls> MusicBeatState::get_controls() const {
    if (PlayerSettings::player1) return PlayerSettings::player1->controls;
    return nullptr;
}

talvi::Dynamic MusicBeatState::controlsValue() {
    if (PlayerSettings::player1) return talvi::Dynamic(PlayerSettings::player1->controls);
    return {};
}

int MusicBeatState::stepAt(double songPosition, double noteOffset, bool strictlyPast) {
    int step = 0;
    double time = 0;
    for (const auto& e : Conductor::bpmChangeMap) {
        bool reached = strictlyPast ? songPosition > e.songTime : songPosition >= e.songTime;
        if (reached) {
            step = e.stepTime;
            time = e.songTime;
        }
    }
    // A position a script set to NaN counts as step 0 of the entry rather than undefined behaviour.
    return step + talvi::toInt32(std::floor((songPosition - noteOffset - time) / Conductor::stepCrochet));
}

void MusicBeatState::updateCurStep() {
    curStep = stepAt(Conductor::songPosition, talvi::SongClock::offset(), false);
}

void MusicBeatState::updateBeat() {
    curBeat = int(std::floor(curStep / 4.0));
}

void MusicBeatState::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    updateBeat();
    if (oldStep != curStep && curStep > 0) stepHit();
    FlxTransitionableState::update(elapsed);
}

void MusicBeatState::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::create() {
    bool skip = skipNextTransOut;
    FlxTransitionableState::create();
    if (!skip) openSubState(std::make_shared<CustomFadeTransition>(1.0, true));
    skipNextTransOut = false;
}

void MusicBeatState::onFocus() {
    FlxVideo::onFocus();
    FlxTransitionableState::onFocus();
}

void MusicBeatState::onFocusLost() {
    FlxVideo::onFocusLost();
    FlxTransitionableState::onFocusLost();
}

namespace {
std::shared_ptr<FlxState> freshInstance(const std::shared_ptr<FlxState>& current) {
    if (current && current->factory) return current->factory();
    talvi::trace("cannot rebuild the current screen: it was not made with makeState");
    return nullptr;
}
} // namespace

namespace {
// The screen that has a switch on its way; a new screen being current ends it.
std::weak_ptr<FlxState> switchPendingFrom;
} // namespace

void MusicBeatState::switchState(std::shared_ptr<FlxState> nextState) {
    auto current = FlxG::state();
    // Two requests in one frame (BACK and another key) must not race: the first one wins.
    if (current && switchPendingFrom.lock() == current) {
        skipNextTransIn = false;
        talvi::trace("a screen switch is already on its way; this one is ignored");
        return;
    }
    // A switch that cannot happen must not fade the screen to black and leave it there.
    if (!nextState || (nextState == current && !current->factory)) {
        skipNextTransIn = false; // the flag belonged to this switch
        talvi::trace(nextState ? "cannot rebuild the current screen: it was not made with makeState"
                               : "switchState without a screen to switch to; staying");
        return;
    }
    if (skipNextTransIn || !current) {
        skipNextTransIn = false;
        auto target = nextState == current ? freshInstance(current) : nextState;
        if (target) {
            switchPendingFrom = current;
            FlxG::switchState(target);
        }
        return;
    }
    switchPendingFrom = current;
    current->openSubState(std::make_shared<CustomFadeTransition>(0.7, false));
    std::weak_ptr<FlxState> weakCurrent = current;
    bool reenter = nextState == current;
    if (reenter) nextState.reset(); // the screen must not keep itself alive through its own callback
    auto requested = std::make_shared<bool>(false);
    // The fade runs this when it ends and again when it is destroyed: only the first call switches.
    // It lets go of the next screen once used: the callback is a static, and a screen it kept would
    // be destroyed at process exit, after the timers and tweens it still reaches.
    CustomFadeTransition::finishCallback = [weakCurrent, nextState, reenter, requested]() mutable {
        if (*requested) return;
        *requested = true;
        auto target = reenter ? freshInstance(weakCurrent.lock()) : std::move(nextState);
        if (target)
            FlxG::switchState(target);
        else
            switchPendingFrom.reset(); // nothing to switch to: the screen takes requests again
    };
}

void MusicBeatState::resetState() {
    switchState(FlxG::state());
}

std::shared_ptr<MusicBeatState> MusicBeatState::getState() {
    return std::dynamic_pointer_cast<MusicBeatState>(FlxG::state());
}

void MusicBeatState::registerType(talvi::TypeBuilder<MusicBeatState>& type) {
    using talvi::Dynamic;
    using Args = std::span<const Dynamic>;
    type.name("MusicBeatState")
        .field("curStep", &MusicBeatState::curStep)
        .field("curBeat", &MusicBeatState::curBeat)
        .field("lastBeat", &MusicBeatState::lastBeat)
        .field("lastStep", &MusicBeatState::lastStep)
        .property("controls", [](MusicBeatState&) { return MusicBeatState::controlsValue(); })
        .method("get_controls", talvi::kinds<>(&MusicBeatState::controlsValue))
        .method("create", &MusicBeatState::create)
        .method("update", &MusicBeatState::update, talvi::args("elapsed"))
        .method("stepHit", &MusicBeatState::stepHit)
        .method("beatHit", &MusicBeatState::beatHit)
        .method("updateCurStep", &MusicBeatState::updateCurStep)
        .method("updateBeat", &MusicBeatState::updateBeat)
        .method("onFocus", &MusicBeatState::onFocus)
        .method("onFocusLost", &MusicBeatState::onFocusLost)
        .staticMethod("switchState",
                      [](Args a) {
                          if (!a.empty()) switchState(a[0].asObject<FlxState>());
                          return Dynamic();
                      })
        .staticMethod("resetState", &resetState)
        .staticMethod("getState", &getState);
}
