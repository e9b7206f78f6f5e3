/*
 * Runs a screen and its overlay. Opening and closing only record a request, and tryUpdate carries
 * it out between the state's own update and the overlay's. An overlay is itself a state, so
 * updating, drawing and destroying pass down a chain of nested overlays.
 */
#include "engine/core/FlxState.h"

#include "engine/core/EngineHooks.h"
#include "engine/core/FlxSubState.h"

void FlxState::openSubState(std::shared_ptr<FlxSubState> sub) {
    // A second request before the swap replaces this one.
    requestedSubState_ = std::move(sub);
    requestSubStateReset_ = true;
}

void FlxState::closeSubState() {
    requestedSubState_ = nullptr;
    requestSubStateReset_ = true;
}

void FlxState::resetSubState() {
    // Cleared before the new overlay starts, so a request made in its create or openCallback
    // survives until the next update.
    requestSubStateReset_ = false;
    if (subState) {
        // The local reference keeps the overlay alive through its callback. Because subState is
        // already null, a close() called from there does nothing.
        auto old = subState;
        subState = nullptr;
        if (old->closeCallback) old->closeCallback();
        if (destroySubStates) talvi::deferDestroy(old);
    }
    subState = std::move(requestedSubState_);
    requestedSubState_ = nullptr;
    if (subState) {
        // Set before create, so the new overlay can already reach its parent or close itself
        // there.
        subState->parent_ = std::static_pointer_cast<FlxState>(shared_from_this());
        if (!persistentUpdate) talvi::engineHooks().subStateOpened.dispatch();
        // An overlay opened again skips create, but openCallback runs at each opening.
        if (!subState->created_) {
            subState->created_ = true;
            subState->create();
        }
        if (subState->openCallback) subState->openCallback();
    }
}

void FlxState::tryUpdate(double elapsed) {
    if (isDestroyed()) return;
    if (persistentUpdate || !subState) update(elapsed);
    // Coming after update, this lets an overlay requested there open and get its first update in
    // the same call.
    if (requestSubStateReset_) resetSubState();
    if (subState) subState->tryUpdate(elapsed);
}

void FlxState::draw() {
    if (persistentDraw || !subState) FlxGroup::draw();
    if (subState && subState->exists && subState->visible) subState->draw();
}

void FlxState::destroy() {
    if (isDestroyed()) return;
    if (subState) {
        auto s = subState;
        subState = nullptr;
        s->destroy();
    }
    requestedSubState_ = nullptr;
    FlxGroup::destroy();
}

void FlxState::registerType(talvi::TypeBuilder<FlxState>& t) {
    t.name("flixel.FlxState")
        .flags(talvi::TypeGroup)
        .field("members", &FlxState::members)
        .property("length", &FlxState::length)
        .field("persistentUpdate", &FlxState::persistentUpdate)
        .field("persistentDraw", &FlxState::persistentDraw)
        .field("destroySubStates", &FlxState::destroySubStates)
        .field("bgColor", &FlxState::bgColor)
        .field("subState", &FlxState::subState)
        .method("add",
                [](FlxState& s, std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
                    if (args.empty()) return {};
                    auto obj = args[0].asObject<FlxBasic>();
                    if (obj) s.add(obj);
                    // The argument is handed back even when it gave no object and nothing was
                    // added.
                    return args[0];
                })
        .method("remove",
                [](FlxState& s, std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
                    if (args.empty()) return {};
                    auto obj = args[0].asObject<FlxBasic>();
                    if (obj) s.remove(obj, args.size() > 1 && args[1].asBool());
                    return args[0];
                })
        .method("closeSubState", &FlxState::closeSubState);
}
