#include "engine/sys/MainThreadQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace talvi {

namespace {
struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
};
// Never destroyed: a dialog thread may still post while the process exits.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}
} // namespace

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(queue().mutex);
        queue().tasks.push_back(std::move(task));
    }
    queue().posted.notify_all();
}

int MainThreadQueue::pump() {
    std::unique_lock lock(queue().mutex);
    if (queue().tasks.empty()) return 0; // an empty deque allocates: an idle frame builds none
    std::deque<std::function<void()>> batch;
    batch.swap(queue().tasks);
    lock.unlock();
    // Tasks posted while these run wait for the next pump.
    for (auto& t : batch)
        t();
    return int(batch.size());
}

bool MainThreadQueue::empty() {
    std::lock_guard lock(queue().mutex);
    return queue().tasks.empty();
}

} // namespace talvi

namespace talvi {
bool MainThreadQueue::waitForTask(double seconds) {
    std::unique_lock lock(queue().mutex);
    return queue().posted.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [] { return !queue().tasks.empty(); });
}
} // namespace talvi
