#pragma once
#include "engine/core/FlxSignal.h"
#include "engine/core/SnapshotBuffers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

union SDL_Event;
class FlxBasic;

namespace talvi {

// Listeners run by ascending order number, so modules need not be set up in any particular order.
template <class... Args> class OrderedHooks {
  public:
    using Fn = std::function<void(Args...)>;
    void add(int order, Fn fn) {
        const auto at = std::upper_bound(orders_.begin(), orders_.end(), order) - orders_.begin();
        orders_.insert(orders_.begin() + at, order);
        fns_.insert(fns_.begin() + at, std::make_shared<const Fn>(std::move(fn)));
    }
    // Hooks added or cleared while it runs take effect from the next run.
    void run(Args... args) {
        walks_.walk(fns_, [&](const std::shared_ptr<const Fn>& fn) { (*fn)(args...); });
    }
    void clear() {
        orders_.clear();
        fns_.clear();
    }

  private:
    std::vector<int> orders_; // ascending, beside the functions they order
    std::vector<std::shared_ptr<const Fn>> fns_;
    SnapshotBuffers<std::shared_ptr<const Fn>> walks_;
};

// Order numbers of the engine's own hooks: one number per module, the same in every hook list it
// joins, so the frame runs input, actions, timers, tweens, sound, then cameras and overlays.
// Hooks of equal number run in the order they were added.
namespace hookOrder {
constexpr int INPUT = 0;    // key, mouse and gamepad state
constexpr int ACTIONS = 5;  // action sets read the fresh key state
constexpr int TIMERS = 10;  // before the tweens a timer may start
constexpr int CAMERAS = 10; // postUpdate, preDraw, postDraw and the switch's camera reset
constexpr int TWEENS = 20;
constexpr int GRAPHICS = 20;    // the graphics cache is dropped at a switch
constexpr int SOUND = 30;       // sounds update after the tweens that fade them
constexpr int MAIN_THREAD = 50; // helper threads' results land after the frame's input
constexpr int SOUND_BATCH = 90; // sounds started in one update start together after it
constexpr int OVERLAYS = 100;   // drawn above the cameras (the frame counter)
} // namespace hookOrder

// Where engine modules (input, sound, tweens, cameras, graphics cache) plug into the frame.
// Reached through engineHooks() so modules may register from static initialisers.
struct EngineHooks {
    OrderedHooks<> frameStart;            // before events are polled (input rolls its frame state)
    OrderedHooks<const SDL_Event&> event; // each polled or injected event
    OrderedHooks<> switchStart;           // a switch begins, before the old state is destroyed
    OrderedHooks<> stateSwitch;           // a switch is performed, before the new state's create
    OrderedHooks<> stateCreated;          // the new state's create has run
    OrderedHooks<double> preUpdate;       // actions, timers, tweens, sound
    OrderedHooks<double> postUpdate;      // cameras, then the sound batch ends
    OrderedHooks<> preDraw;               // cameras clear
    OrderedHooks<> postDraw;              // cameras show, then overlays such as the frame counter
    OrderedHooks<> focusLost, focusGained;
    OrderedHooks<int, int> resized; // window resized (device pixels)
    FlxSignal subStateOpened;       // an overlay opened that holds its parent's update
};

EngineHooks& engineHooks();

// Destroys the object at the end of the current frame (never inside a callback or an update walk).
// Outside a running game it is destroyed by the next flush.
void deferDestroy(std::shared_ptr<FlxBasic> obj);
void flushDeferredDestroys();

} // namespace talvi
