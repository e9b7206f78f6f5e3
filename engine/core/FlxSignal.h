#pragma once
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
        auto snapshot = slots_;
        for (auto& s : snapshot) {
            if (!s->alive) continue;
            if (s->once) remove(s->id);
            auto h = s->handler; // keep the handler alive even if it removes itself
            h(args...);
        }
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
    Id next_ = 0;
};

using FlxSignal = FlxTypedSignal<>;
