/*
 * Holds the process-wide hook table and a queue of objects awaiting destruction, whose shared
 * pointers keep them alive until a flush.
 */
#include "engine/core/EngineHooks.h"

#include "engine/core/FlxBasic.h"

namespace talvi {

EngineHooks& engineHooks() {
    static EngineHooks hooks;
    return hooks;
}

namespace {
std::vector<std::shared_ptr<FlxBasic>>& graveyard() {
    static std::vector<std::shared_ptr<FlxBasic>> g;
    return g;
}
} // namespace

void deferDestroy(std::shared_ptr<FlxBasic> obj) {
    if (obj) graveyard().push_back(std::move(obj));
}

void flushDeferredDestroys() {
    // Destroying may defer more; loop until quiet.
    while (!graveyard().empty()) {
        // Moved out first, because destroy() may queue more objects, which would invalidate a loop
        // over the queue itself.
        auto batch = std::move(graveyard());
        graveyard().clear();
        for (auto& o : batch)
            o->destroy();
    }
}

} // namespace talvi
