#pragma once
#include "engine/core/FlxBasic.h"
#include "engine/core/FlxObject.h"
#include "engine/core/SnapshotBuffers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace talvi {
// While a group that has its own cameras draws, its members without cameras draw on the group's.
struct DrawCameras {
    static const std::vector<std::shared_ptr<FlxCamera>>* inherited;
};

// What every group offers whatever its member type, so code can tell a group from other objects and walk
// its members without knowing T.
class GroupBase : public FlxBasic {
  public:
    virtual int memberCount() const = 0;
    // Null slots included.
    virtual std::shared_ptr<FlxBasic> memberAt(int index) const = 0;
};
} // namespace talvi

// A list of members with null slots (remove without splice leaves one; add fills the first free slot).
// Walks go over a snapshot, so members may be added or removed from inside an update, a draw or a callback.
template <class T> class FlxTypedGroup : public talvi::GroupBase {
    TALVI_REFLECT(FlxTypedGroup, FlxBasic)
    using Ptr = std::shared_ptr<T>;

    explicit FlxTypedGroup(int maxSize_ = 0) : maxSize(maxSize_) {}

    std::vector<Ptr> members;
    int maxSize = 0; // 0 = unlimited

    int length() const { return int(members.size()); }
    int memberCount() const override { return length(); }
    std::shared_ptr<FlxBasic> memberAt(int index) const override {
        if (index < 0 || index >= length()) return nullptr;
        return members[size_t(index)];
    }

    // Ignores null and members already present; returns the object.
    Ptr add(Ptr obj) {
        if (!obj) return obj;
        if (indexOf(obj) >= 0) return obj;
        for (auto& slot : members)
            if (!slot) {
                slot = obj;
                return obj;
            }
        if (maxSize > 0 && int(members.size()) >= maxSize) return obj;
        members.push_back(obj);
        return obj;
    }

    Ptr insert(int position, Ptr obj) {
        if (!obj || indexOf(obj) >= 0) return obj;
        if (position >= 0 && position < length() && !members[position]) {
            members[position] = obj;
            return obj;
        }
        if (maxSize > 0 && int(members.size()) >= maxSize) return obj;
        position = std::clamp(position, 0, length());
        members.insert(members.begin() + position, obj);
        return obj;
    }

    // Never frees the member. Without splice the slot becomes null.
    Ptr remove(Ptr obj, bool splice = false) {
        int i = indexOf(obj);
        if (i < 0) return obj;
        if (splice)
            members.erase(members.begin() + i);
        else
            members[i] = nullptr;
        return obj;
    }

    Ptr replace(Ptr oldObj, Ptr newObj) {
        int i = indexOf(oldObj);
        if (i < 0) return nullptr;
        members[i] = newObj;
        return newObj;
    }

    int indexOf(const Ptr& obj) const {
        if (!obj) return -1;
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i] == obj) return int(i);
        return -1;
    }
    bool contains(const Ptr& obj) const { return indexOf(obj) >= 0; }

    // A dead member revived, else a new one from the factory (added to the group).
    Ptr recycle(const std::function<Ptr()>& factory = nullptr) {
        for (auto& m : members)
            if (m && !m->exists && !m->isDestroyed()) {
                m->revive();
                return m;
            }
        Ptr made = factory ? factory() : makeDefault();
        if (made) add(made);
        return made;
    }

    Ptr getFirstAvailable() const {
        for (auto& m : members)
            if (m && !m->exists) return m;
        return nullptr;
    }
    Ptr getFirstAlive() const {
        for (auto& m : members)
            if (m && m->exists && m->alive) return m;
        return nullptr;
    }
    Ptr getFirstExisting() const {
        for (auto& m : members)
            if (m && m->exists) return m;
        return nullptr;
    }
    int getFirstNull() const {
        for (size_t i = 0; i < members.size(); ++i)
            if (!members[i]) return int(i);
        return -1;
    }
    int countLiving() const {
        int n = 0;
        for (auto& m : members)
            if (m && m->exists && m->alive) ++n;
        return n;
    }

    void forEach(const std::function<void(const Ptr&)>& fn) {
        walkSnapshot([&](const Ptr& m) {
            if (m && !m->isDestroyed()) fn(m);
        });
    }
    void forEachAlive(const std::function<void(const Ptr&)>& fn) {
        walkSnapshot([&](const Ptr& m) {
            if (m && m->exists && m->alive) fn(m);
        });
    }
    void forEachExists(const std::function<void(const Ptr&)>& fn) {
        walkSnapshot([&](const Ptr& m) {
            if (m && m->exists) fn(m);
        });
    }

    // Stable sort; comparator returns <0, 0, >0 as the engine's sort helpers do. Null slots go last.
    void sort(const std::function<int(int order, const Ptr&, const Ptr&)>& cmp, int order = -1) {
        auto before = [&](const Ptr& a, const Ptr& b) {
            if (!a || !b) return bool(a) && !b;
            return cmp(order, a, b) < 0;
        };
        // Groups sorted every beat are nearly in order already: an insertion sort (stable, in place)
        // is one pass and allocates nothing. One far out of order goes on with the library's sort,
        // which gives the same order from the half-sorted list.
        size_t moves = 0;
        const size_t budget = 8 * members.size() + 64;
        for (size_t i = 1; i < members.size(); ++i) {
            if (!before(members[i], members[i - 1])) continue;
            Ptr moving = std::move(members[i]);
            size_t j = i;
            for (; j > 0 && before(moving, members[j - 1]); --j, ++moves)
                members[j] = std::move(members[j - 1]);
            members[j] = std::move(moving);
            if (moves > budget) {
                std::stable_sort(members.begin(), members.end(), before);
                return;
            }
        }
    }

    void clear() { members.clear(); }

    void kill() override {
        forEach([](const Ptr& m) {
            if (m->exists) m->kill();
        });
        FlxBasic::kill();
    }
    void revive() override {
        forEach([](const Ptr& m) {
            if (!m->exists) m->revive();
        });
        FlxBasic::revive();
    }

    void update(double elapsed) override {
        walkSnapshot([elapsed](const Ptr& m) {
            if (m && m->exists && m->active) m->update(elapsed);
        });
    }

    void draw() override {
        auto saved = talvi::DrawCameras::inherited;
        if (!cameras.empty()) talvi::DrawCameras::inherited = &cameras;
        walkSnapshot([](const Ptr& m) {
            if (m && m->exists && m->visible) m->draw();
        });
        talvi::DrawCameras::inherited = saved;
    }

    void destroy() override {
        if (destroyed_) return;
        auto snapshot = members;
        members.clear();
        for (auto& m : snapshot)
            if (m) m->destroy();
        FlxBasic::destroy();
    }

  private:
    // A snapshot walk over storage kept between frames, so a steady frame copies into it without
    // allocating.
    template <class Fn> void walkSnapshot(Fn&& fn) {
        // A member may drop the last other hold on this group while the walk runs.
        const auto keep = weak_from_this().lock();
        walks_.walk(members, fn);
    }
    talvi::SnapshotBuffers<Ptr> walks_;

    static Ptr makeDefault() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return std::make_shared<T>();
        else
            return nullptr;
    }
};

template <class T> void FlxTypedGroup<T>::registerType(talvi::TypeBuilder<FlxTypedGroup<T>>& t) {
    using G = FlxTypedGroup<T>;
    auto member = [](std::span<const talvi::Dynamic> args, size_t i) {
        return i < args.size() ? args[i].asObject<T>() : nullptr;
    };
    t.name("flixel.group.FlxTypedGroup")
        .flags(talvi::TypeGroup)
        .field("members", &G::members)
        .field("maxSize", &G::maxSize)
        .property("length", &G::length)
        .method("add",
                [member](G& g, std::span<const talvi::Dynamic> a) -> talvi::Dynamic {
                    if (auto m = member(a, 0)) g.add(m);
                    return a.empty() ? talvi::Dynamic() : a[0];
                })
        .method("insert",
                [member](G& g, std::span<const talvi::Dynamic> a) -> talvi::Dynamic {
                    if (auto m = member(a, 1)) g.insert(a[0].asInt(), m);
                    return a.size() > 1 ? a[1] : talvi::Dynamic();
                })
        .method("remove",
                [member](G& g, std::span<const talvi::Dynamic> a) -> talvi::Dynamic {
                    if (auto m = member(a, 0)) g.remove(m, a.size() > 1 && a[1].asBool());
                    return a.empty() ? talvi::Dynamic() : a[0];
                })
        .method("clear", &G::clear)
        .method("countLiving", &G::countLiving);
}

using FlxGroup = FlxTypedGroup<FlxBasic>;

// Sort helpers for FlxTypedGroup::sort.
struct FlxSort {
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;
    static int byValues(int order, double a, double b) {
        if (a < b) return order;
        if (a > b) return -order;
        return 0;
    }
    template <class P> static int byY(int order, const P& a, const P& b) {
        return byValues(order, a->y, b->y);
    }
};
