#pragma once
#include "engine/core/FlxSignal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

union SDL_Event;
class FlxBasic;

namespace talvi {

// Listeners run by ascending order number, so modules need not be set up in any particular order.
template <class... Args>
class OrderedHooks {
public:
    void add(int order, std::function<void(Args...)> fn) {
        auto at = std::upper_bound(hooks_.begin(), hooks_.end(), order,
                                   [](int o, const Entry& e) { return o < e.order; });
        hooks_.insert(at, Entry{order, std::move(fn)});
    }
    void run(Args... args) {
        auto snapshot = hooks_;
        for (auto& h : snapshot) h.fn(args...);
    }
    void clear() { hooks_.clear(); }

private:
    struct Entry {
        int order;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> hooks_;
};

// Where engine modules (input, sound, tweens, cameras, graphics cache) plug into the frame.
// Reached through engineHooks() so modules may register from static initialisers.
struct EngineHooks {
    OrderedHooks<> frameStart;                  // before events are polled (input rolls its frame state)
    OrderedHooks<const SDL_Event&> event;       // each polled or injected event
    OrderedHooks<> stateSwitch;                 // a switch is performed, before the new state's create
    OrderedHooks<double> preUpdate;             // timers (10), tweens (20), sound (30)
    OrderedHooks<double> postUpdate;            // cameras (10)
    OrderedHooks<> preDraw;                     // cameras clear (10)
    OrderedHooks<> postDraw;                    // cameras show (10), overlays such as the frame counter (100)
    OrderedHooks<> focusLost, focusGained;
    OrderedHooks<int, int> resized;             // window resized (device pixels)
    FlxSignal subStateOpened;                   // an overlay opened that holds its parent's update
};

EngineHooks& engineHooks();

// Destroys the object at the end of the current frame (never inside a callback or an update walk).
// Outside a running game it is destroyed by the next flush.
void deferDestroy(std::shared_ptr<FlxBasic> obj);
void flushDeferredDestroys();

} // namespace talvi
