#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Hands out named one-shot callbacks and runs a final one each time every callback handed out has
// fired. A callback added after that starts a new batch.
class MultiCallback {
  public:
    explicit MultiCallback(std::function<void()> callback, std::optional<std::string> logId = std::nullopt);

    std::function<void()> callback;
    std::optional<std::string> logId; // none: no log lines
    int length = 0;                   // handed out so far; also the number in front of each id
    int numRemaining = 0;
    std::map<std::string, std::function<void()>> unfired;
    std::vector<std::string> fired;

    // The returned function is bound to this object, which must outlive it.
    std::function<void()> add(const std::string& id = "untitled");
    std::vector<std::string> getFired() const { return fired; }
    std::vector<std::string> getUnfired() const;
    void log(const std::string& msg) const;

  private:
    void fire(const std::string& fullId);
};
