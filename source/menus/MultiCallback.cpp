/*
 * Tracks callbacks by a numbered id that moves from unfired to fired, and runs the final callback
 * when the count of remaining ones drops to zero.
 */
#include "menus/MultiCallback.h"

#include "engine/sys/Trace.h"

MultiCallback::MultiCallback(std::function<void()> callback_, std::optional<std::string> logId_)
    : callback(std::move(callback_)), logId(std::move(logId_)) {}

std::function<void()> MultiCallback::add(const std::string& id) {
    // The running number keeps equal names apart: adding "a" twice gives "0:a" and "1:a".
    std::string fullId = std::to_string(length) + ":" + id;
    ++length;
    ++numRemaining;
    std::function<void()> fn = [this, fullId] { fire(fullId); };
    unfired[fullId] = fn;
    return fn;
}

void MultiCallback::fire(const std::string& fullId) {
    auto it = unfired.find(fullId);
    if (it == unfired.end()) {
        log("already fired " + fullId);
        return;
    }
    // The bookkeeping is finished before the final callback runs, so that callback may add a new
    // batch.
    unfired.erase(it);
    fired.push_back(fullId);
    --numRemaining;
    log("fired " + fullId + ", " + std::to_string(numRemaining) + " remaining");
    if (numRemaining == 0) {
        log("all callbacks fired");
        // A missing final callback is skipped rather than called.
        if (callback) callback();
    }
}

// The ids come in the map's text order, so "10:a" stands before "2:a".
std::vector<std::string> MultiCallback::getUnfired() const {
    std::vector<std::string> out;
    for (const auto& [id, fn] : unfired)
        out.push_back(id);
    return out;
}

void MultiCallback::log(const std::string& msg) const {
    if (logId) talvi::traceAt("source/LoadingState", 315, *logId + ": " + msg);
}
