#pragma once
#include "engine/core/SnapshotBuffers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A list of listeners. Dispatch walks a snapshot, so listeners may add or remove listeners (themselves
// included) while it runs; a listener removed during a dispatch is not called after its removal.
template <class... Args> class FlxTypedSignal {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned;

    Id add(Handler h) { return addImpl(std::move(h), false); }
    Id addOnce(Handler h) { return addImpl(std::move(h), true); }
    void remove(Id id) {
        for (auto& s : slots_)
            if (s->id == id) s->alive = false;
        std::erase_if(slots_, [](auto& s) { return !s->alive; });
    }
    void removeAll() {
        for (auto& s : slots_)
            s->alive = false;
        slots_.clear();
    }
    bool empty() const { return slots_.empty(); }

    void dispatch(Args... args) {
        // The snapshot holds each slot, so a handler that removes itself stays alive while it runs.
        walks_.walk(slots_, [&](const std::shared_ptr<Slot>& s) {
            if (!s->alive) return;
            if (s->once) remove(s->id);
            s->handler(args...);
        });
    }

  private:
    struct Slot {
        Id id;
        Handler handler;
        bool once;
        bool alive = true;
    };
    Id addImpl(Handler h, bool once) {
        auto s = std::make_shared<Slot>(Slot{++next_, std::move(h), once});
        slots_.push_back(s);
        return s->id;
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    talvi::SnapshotBuffers<std::shared_ptr<Slot>> walks_;
    Id next_ = 0;
};

using FlxSignal = FlxTypedSignal<>;
