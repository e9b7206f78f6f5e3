#include "engine/input/FlxActionSet.h"

#include <algorithm>

namespace {
template <class V, class T> bool addUnique(V& v, const T& item) {
    if (!item || std::find(v.begin(), v.end(), item) != v.end()) return false;
    v.push_back(item);
    return true;
}
template <class V, class T> bool removeOne(V& v, const T& item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}
std::vector<std::shared_ptr<FlxActionManager>>& inputManagers() {
    static std::vector<std::shared_ptr<FlxActionManager>> m;
    return m;
}
} // namespace

FlxActionSet::FlxActionSet(std::string name_, std::vector<std::shared_ptr<FlxActionDigital>> digital,
                           std::vector<std::shared_ptr<FlxActionAnalog>> analog)
    : name(std::move(name_)) {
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
    if (removed && destroy) action->destroy();
    return removed;
}

bool FlxActionSet::remove(const std::shared_ptr<FlxActionAnalog>& action, bool destroy) {
    bool removed = removeOne(analogActions, action);
    if (removed && destroy) action->destroy();
    return removed;
}

void FlxActionSet::update() {
    if (!active) return;
    auto digital = digitalActions; // callbacks may change the set
    for (auto& a : digital)
        a->update();
    auto analog = analogActions;
    for (auto& a : analog)
        a->update();
}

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
    auto snapshot = sets;
    for (auto& s : snapshot)
        s->update();
}

void FlxActionManager::addToInputs(const std::shared_ptr<FlxActionManager>& manager) {
    addUnique(inputManagers(), manager);
}

void FlxActionManager::removeFromInputs(const std::shared_ptr<FlxActionManager>& manager) {
    removeOne(inputManagers(), manager);
}

void FlxActionManager::updateAll() {
    auto snapshot = inputManagers();
    for (auto& m : snapshot)
        m->update();
}
