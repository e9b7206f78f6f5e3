#pragma once
#include "engine/core/SnapshotBuffers.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace talvi {

// The members a manager runs each frame (tweens, timers, a script's tagged objects), in the order
// they joined. Members may join, leave or be cancelled from inside a walk over the list, their own
// callbacks included: a walk goes over a snapshot and skips whoever left since it began; whoever
// joins during a walk is first walked the next time.
template <class T> class ActiveList {
  public:
    // False when the member is in already (it keeps its place).
    bool add(std::shared_ptr<T> member) {
        if (!member || !in_.insert(member.get()).second) return false;
        members_.push_back(std::move(member));
        return true;
    }
    // False when it was not in.
    bool remove(const T& member) {
        if (!in_.erase(&member)) return false;
        std::erase_if(members_, [&](const std::shared_ptr<T>& m) { return m.get() == &member; });
        return true;
    }
    bool contains(const T& member) const { return in_.contains(&member); }
    size_t size() const { return members_.size(); }

    // Calls fn(const std::shared_ptr<T>&) on every member that is still in when its turn comes.
    template <class F> void forEach(F&& fn) const {
        walks_.walk(members_, [&](const std::shared_ptr<T>& m) {
            if (contains(*m)) fn(m);
        });
    }
    // Empties the list and hands over what was in it, in order.
    std::vector<std::shared_ptr<T>> takeAll() {
        in_.clear();
        return std::exchange(members_, {});
    }

  private:
    std::vector<std::shared_ptr<T>> members_;
    std::unordered_set<const T*> in_;
    mutable SnapshotBuffers<std::shared_ptr<T>> walks_;
};

} // namespace talvi
