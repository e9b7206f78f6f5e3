#pragma once
#include <functional>

namespace talvi {

// Work handed from other threads (file dialogs) to the main thread. The game runs pump() once per
// frame, between frames, so results never arrive inside an update or a draw.
class MainThreadQueue {
  public:
    static void post(std::function<void()> task); // any thread
    static int pump();                            // main thread; runs what was queued, returns the count
    static bool empty();
    // Blocks until a task is queued or the time runs out (tests waiting for a worker thread).
    static bool waitForTask(double seconds);
};

} // namespace talvi
