#pragma once
#include "engine/core/SnapshotBuffers.h"

#include <algorithm>
#include <functional>
#include <memory>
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
        if (!member) return false;
        auto at = std::lower_bound(in_.begin(), in_.end(), member.get(), std::less<const T*>{});
        if (at != in_.end() && *at == member.get()) return false;
        in_.insert(at, member.get());
        members_.push_back(std::move(member));
        return true;
    }
    // False when it was not in.
    bool remove(const T& member) { return take(member) != nullptr; }
    // Takes the member out and hands it over; null when it was not in.
    std::shared_ptr<T> take(const T& member) {
        auto at = std::lower_bound(in_.begin(), in_.end(), &member, std::less<const T*>{});
        if (at == in_.end() || *at != &member) return nullptr;
        in_.erase(at);
        auto it = std::find_if(members_.begin(), members_.end(),
                               [&](const std::shared_ptr<T>& m) { return m.get() == &member; });
        std::shared_ptr<T> out = std::move(*it);
        members_.erase(it);
        return out;
    }
    bool contains(const T& member) const {
        return std::binary_search(in_.begin(), in_.end(), &member, std::less<const T*>{});
    }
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
    // Sorted by address: joining and leaving reuse its storage, so a steady frame allocates nothing.
    std::vector<const T*> in_;
    mutable SnapshotBuffers<std::shared_ptr<T>> walks_;
};

} // namespace talvi
