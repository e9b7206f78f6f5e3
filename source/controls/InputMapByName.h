#pragma once
// By-name helpers of the input mapping classes.
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/Reflectable.h"

#include <memory>

namespace talvi::inputmap {

// References hold their objects weakly, so an object made by a by-name constructor would be gone
// before the caller could use it: such objects are kept for the rest of the run.
template <class T> Dynamic keepCreated(std::shared_ptr<T> object) {
    static std::vector<std::shared_ptr<Reflectable>> kept;
    kept.push_back(object);
    return Dynamic(object);
}

// The engine object behind a whole-object reference, also when its class registers no type (the
// engine's actions and action inputs). Member references give null.
template <class T> std::shared_ptr<T> objectOf(const Dynamic& v) {
    if (auto typed = v.asObject<T>()) return typed;
    const ObjectRef* r = v.refPtr();
    if (!r || !r->ptr || r->isStatic()) return nullptr;
    auto owner = r->owner.lock();
    if (!owner || owner.get() != r->ptr) return nullptr;
    auto* object = dynamic_cast<T*>(static_cast<Reflectable*>(r->ptr));
    return object ? std::shared_ptr<T>(owner, object) : nullptr;
}

} // namespace talvi::inputmap
