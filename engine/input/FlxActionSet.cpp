/*
 * Updates actions from the top down: updateAll() goes through the registered managers, each
 * manager through its sets, and each active set through its digital and then its analog actions.
 * An action's callback can add or remove entries at any of these levels, so the updates go through
 * SnapshotBuffers walks instead of plain loops. The lists share ownership, and one action may
 * belong to several sets.
 */
#include "engine/input/FlxActionSet.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>

namespace {
// Refuses null and any pointer already in the list, so an entry added this way is updated once per
// pass.
template <class V, class T> bool addUnique(V& v, const T& item) {
    if (!item || std::find(v.begin(), v.end(), item) != v.end()) return false;
    v.push_back(item);
    return true;
}
// Erasing keeps the order of the others, which is also their update order.
template <class V, class T> bool removeOne(V& v, const T& item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}
std::vector<std::shared_ptr<FlxActionManager>>& inputManagers() {
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static std::vector<std::shared_ptr<FlxActionManager>> m;
    return m;
}
} // namespace

FlxActionSet::FlxActionSet(std::string name_, std::vector<std::shared_ptr<FlxActionDigital>> digital,
                           std::vector<std::shared_ptr<FlxActionAnalog>> analog)
    : name(std::move(name_)) {
    // Going through add() drops nulls and repeats from the given lists.
    for (auto& a : digital)
        add(a);
    for (auto& a : analog)
        add(a);
}

bool FlxActionSet::add(const std::shared_ptr<FlxActionDigital>& action) {
    return addUnique(digitalActions, action);
}
bool FlxActionSet::add(const std::shared_ptr<FlxActionAnalog>& action) {
    return addUnique(analogActions, action);
}

bool FlxActionSet::remove(const std::shared_ptr<FlxActionDigital>& action, bool destroy) {
    bool removed = removeOne(digitalActions, action);
    // An action that was not in this set is left alone, even with destroy asked for.
    if (removed && destroy) action->destroy();
    return removed;
}

bool FlxActionSet::remove(const std::shared_ptr<FlxActionAnalog>& action, bool destroy) {
    bool removed = removeOne(analogActions, action);
    if (removed && destroy) action->destroy();
    return removed;
}

void FlxActionSet::update() {
    // Read once per update: a callback that sets active to false takes effect at the next one.
    if (!active) return;
    // Callbacks may change the set.
    digitalWalks_.walk(digitalActions, [](const auto& a) { a->update(); });
    analogWalks_.walk(analogActions, [](const auto& a) { a->update(); });
}

// Destroying an action clears its inputs, so another set sharing that object is left with an
// action that has none.
void FlxActionSet::destroy() {
    for (auto& a : digitalActions)
        a->destroy();
    for (auto& a : analogActions)
        a->destroy();
    digitalActions.clear();
    analogActions.clear();
}

bool FlxActionManager::addSet(const std::shared_ptr<FlxActionSet>& set) {
    return addUnique(sets, set);
}
bool FlxActionManager::removeSet(const std::shared_ptr<FlxActionSet>& set) {
    return removeOne(sets, set);
}

void FlxActionManager::update() {
    walks_.walk(sets, [](const auto& s) { s->update(); });
}

// The list keeps a manager alive until removeFromInputs(). Registering it twice still gives one
// update per frame.
void FlxActionManager::addToInputs(const std::shared_ptr<FlxActionManager>& manager) {
    addUnique(inputManagers(), manager);
}

void FlxActionManager::removeFromInputs(const std::shared_ptr<FlxActionManager>& manager) {
    removeOne(inputManagers(), manager);
}

void FlxActionManager::updateAll() {
    static talvi::SnapshotBuffers<std::shared_ptr<FlxActionManager>> walks;
    walks.walk(inputManagers(), [](const auto& m) { m->update(); });
}

namespace {
using Args = std::span<const talvi::Dynamic>;
} // namespace

// add and remove are overloaded, so these wrappers choose the overload from the argument's runtime
// type.
void FlxActionSet::registerType(talvi::TypeBuilder<FlxActionSet>& t) {
    t.name("flixel.input.actions.FlxActionSet")
        .field("name", &FlxActionSet::name)
        .field("digitalActions", &FlxActionSet::digitalActions)
        .field("analogActions", &FlxActionSet::analogActions)
        .field("active", &FlxActionSet::active)
        .method("add",
                [](FlxActionSet& s, Args args) -> talvi::Dynamic {
                    if (args.empty()) return false;
                    if (auto d = args[0].asObject<FlxActionDigital>()) return s.add(d);
                    if (auto a = args[0].asObject<FlxActionAnalog>()) return s.add(a);
                    // An argument that is neither kind of action is refused with false, not an
                    // error.
                    return false;
                })
        .method("remove",
                [](FlxActionSet& s, Args args) -> talvi::Dynamic {
                    if (args.empty()) return false;
                    // A missing second argument means false, as in the C++ default.
                    bool destroy = args.size() > 1 && args[1].asBool();
                    if (auto d = args[0].asObject<FlxActionDigital>()) return s.remove(d, destroy);
                    if (auto a = args[0].asObject<FlxActionAnalog>()) return s.remove(a, destroy);
                    return false;
                })
        .method("update", &FlxActionSet::update)
        .method("destroy", &FlxActionSet::destroy);
}

// Registers what acts on one manager; the static functions for the engine's list are not among
// them.
void FlxActionManager::registerType(talvi::TypeBuilder<FlxActionManager>& t) {
    t.name("flixel.input.actions.FlxActionManager")
        .field("sets", &FlxActionManager::sets)
        .method("addSet", &FlxActionManager::addSet)
        .method("removeSet", &FlxActionManager::removeSet)
        .method("update", &FlxActionManager::update);
}
