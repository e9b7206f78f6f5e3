/*
 * Presents a set of sprites as one sprite: the inner group holds the members, while the sprite
 * part carries the position, alpha, colour and other values they share. Those values are plain
 * fields that can be written without notice, so sync() compares them with a stored copy, passes
 * the differences on to the members and then renews the copy. Methods that add, remove or move
 * members call sync() before touching anything, so that a pending change reaches exactly the
 * members it was meant for. Member positions are stored in world pixels, not relative to the
 * group, and the size is worked out from them.
 */
#pragma once
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxSprite.h"

#include <cmath>
#include <limits>

namespace talvi {
// What every sprite group offers whatever its member type. A sprite group is a sprite, not a group.
class SpriteGroupBase : public FlxSprite {
  public:
    using FlxSprite::FlxSprite;
    virtual int memberCount() const = 0;
    // Null for an index out of range, and also for an empty slot, so callers test the result even
    // when index < memberCount().
    virtual std::shared_ptr<FlxSprite> spriteAt(int index) const = 0;
};
} // namespace talvi

// A sprite made of sprites. Members are placed relative to the group: a member added is moved by the
// group's position, and changes of the group's x, y, alpha, angle, color, visible, scrollFactor and cameras
// are passed on to its members (at once through setPosition and screenCenter, otherwise at the next update,
// draw or change of members; sync() applies them at any time). width and height are the bounds of the
// existing members.
template <class T = FlxSprite> class FlxTypedSpriteGroup : public talvi::SpriteGroupBase {
    TALVI_REFLECT(FlxTypedSpriteGroup, FlxSprite)
    using Ptr = std::shared_ptr<T>;

    // remember() takes the starting position as already passed on. Without it the first sync()
    // would see a move from 0, 0 and shift members that preAdd had already placed.
    explicit FlxTypedSpriteGroup(double x_ = 0, double y_ = 0, int maxSize = 0) : group(maxSize) {
        x = x_;
        y = y_;
        remember();
    }

    // Declared before `members`, which refers to the vector inside it.
    FlxTypedGroup<T> group;
    std::vector<Ptr>& members = group.members;

    int length() const { return group.length(); }
    int memberCount() const override { return group.length(); }
    std::shared_ptr<FlxSprite> spriteAt(int index) const override {
        if (index < 0 || index >= group.length()) return nullptr;
        return group.members[size_t(index)];
    }

    Ptr add(Ptr sprite) {
        // Must come before preAdd. Say the group went from x 0 to 100 and a sprite at 10 is added:
        // the older members move now and the new one lands at 110. Were the move still pending,
        // the next sync() would push the new one to 210.
        sync();
        if (!sprite || group.contains(sprite)) return sprite;
        // A full group turns the sprite away before preAdd, so its position and alpha stay as they
        // were. The sprite is returned either way; the result does not tell whether it was added.
        if (group.maxSize > 0 && group.getFirstNull() < 0 && group.length() >= group.maxSize) return sprite;
        preAdd(*sprite);
        group.add(sprite);
        updateBounds();
        return sprite;
    }
    Ptr insert(int position, Ptr sprite) {
        sync();
        if (!sprite || group.contains(sprite)) return sprite;
        preAdd(*sprite);
        group.insert(position, sprite);
        updateBounds();
        return sprite;
    }
    // The member keeps its place on screen: its position becomes relative to nothing again.
    Ptr remove(Ptr sprite, bool splice = false) {
        // Brings the member up to the group's present position first, so that subtracting x and y
        // below takes off exactly what was added. Only the position is undone; alpha, scrollFactor
        // and cameras stay as the group left them.
        sync();
        if (!group.contains(sprite)) return sprite;
        sprite->x -= x;
        sprite->y -= y;
        group.remove(sprite, splice);
        updateBounds();
        return sprite;
    }
    Ptr recycle(const std::function<Ptr()>& factory = nullptr) {
        sync();
        for (auto& m : members)
            if (m && !m->exists && !m->isDestroyed()) {
                // A reused member comes back with the position, alpha and other values it had; the
                // caller sets it up anew.
                m->revive();
                return m;
            }
        // Null when there is no factory and T cannot be made without arguments.
        Ptr made = factory ? factory() : makeDefault();
        if (made) add(made);
        return made;
    }
    void clear() {
        group.clear();
        updateBounds();
    }
    void forEach(const std::function<void(const Ptr&)>& fn) { group.forEach(fn); }
    void forEachAlive(const std::function<void(const Ptr&)>& fn) { group.forEachAlive(fn); }
    void sort(const std::function<int(int, const Ptr&, const Ptr&)>& cmp, int order = -1) {
        group.sort(cmp, order);
    }
    Ptr getFirstAlive() const { return group.getFirstAlive(); }
    int countLiving() const { return group.countLiving(); }

    void setPosition(double nx = 0, double ny = 0) override {
        sync();
        x = nx;
        y = ny;
        // Passes the move on at once: going from x 10 to 30 gives dx 20, and every member shifts
        // by 20.
        sync();
    }
    FlxSprite& screenCenter(FlxAxes axes = FlxAxes::XY) override {
        // Centring uses width and height, so the bounds have to be fresh before the base class
        // reads them; the second sync() then moves the members.
        sync();
        FlxSprite::screenCenter(axes);
        sync();
        return *this;
    }
    void updateHitbox() override {
        sync();
        for (auto& m : members)
            if (m) m->updateHitbox();
        // The group's size follows from its members' new hitboxes, not from a scale or frame of
        // its own.
        updateBounds();
    }

    // Passes pending changes of the group on to its members and refreshes width and height.
    void sync() {
        double dx = x - lastX_, dy = y - lastY_, da = angle - lastAngle_;
        bool alphaChanged = alpha.get() != lastAlpha_, colorChanged = color != lastColor_;
        bool scrollChanged = !(scrollFactor == lastScroll_), camerasChanged = cameras != lastCameras_;
        bool visibleChanged = visible != lastVisible_;
        if (dx != 0 || dy != 0 || da != 0 || alphaChanged || colorChanged || scrollChanged ||
            camerasChanged || visibleChanged) {
            for (auto& m : members) {
                if (!m) continue;
                if (dx != 0 || dy != 0) {
                    // A nested group of any member type is moved through setPosition, which
                    // carries its own members along at once instead of at its next sync().
                    if (auto* g = dynamic_cast<talvi::SpriteGroupBase*>(m.get()))
                        g->setPosition(g->x + dx, g->y + dy);
                    else {
                        m->x += dx;
                        m->y += dy;
                    }
                }
                // Each member turns about its own origin; its position does not swing round the
                // group.
                if (da != 0) m->angle += da;
                // Scaling by new ÷ old keeps the members' relative alphas: a member at 0.4 in a
                // group going from 0.8 to 0.4 ends at 0.2. From 0 there is no ratio to use, so
                // every member takes the group's alpha itself.
                if (alphaChanged)
                    m->alpha = lastAlpha_ > 0 ? m->alpha.get() * alpha.get() / lastAlpha_ : alpha.get();
                // Unlike angle and alpha, these values replace the member's own.
                if (colorChanged) m->color = color;
                if (scrollChanged) m->scrollFactor = scrollFactor;
                if (camerasChanged) m->cameras = cameras;
            }
            if (visibleChanged) visibilityChanged();
            remember();
        }
        // Runs even when the group itself is unchanged, since members may have moved, resized or
        // stopped existing on their own.
        updateBounds();
    }

    void update(double elapsed) override {
        FlxObject::update(elapsed);
        // Passes on what the base update did to the group before the members run their own update;
        // the bounds are taken after it, once they have moved.
        sync();
        group.update(elapsed);
        updateBounds();
    }
    void draw() override {
        sync();
        // Only the members are drawn; the group shows no frame of its own.
        group.draw();
    }
    void kill() override {
        group.kill();
        FlxBasic::kill();
    }
    void revive() override {
        group.revive();
        FlxBasic::revive();
    }
    void destroy() override {
        if (destroyed_) return;
        group.destroy();
        FlxSprite::destroy();
    }

  protected:
    // A change of the group's visibility; widgets that show only some members override it.
    virtual void visibilityChanged() {
        // Called by sync() before remember(), while the change still counts as pending. An
        // override must not call sync(), or a method that does, because it would end up here again
        // without end.
        for (auto& m : members)
            if (m) m->visible = visible;
    }

  private:
    // Fits a new member to the group: position is added, alpha multiplied, scrollFactor replaced.
    // Cameras are handed over only when the group has some, so a member's own choice survives
    // otherwise. Angle, color and visible are left alone until the group's next change of them.
    void preAdd(T& s) {
        s.x += x;
        s.y += y;
        s.alpha = s.alpha.get() * alpha.get();
        s.scrollFactor = scrollFactor;
        if (!cameras.empty()) s.cameras = cameras;
    }
    // Has to copy every value sync() compares. One left out would look changed at every call; for
    // x that would move the members again each frame.
    void remember() {
        lastX_ = x;
        lastY_ = y;
        lastAngle_ = angle;
        lastAlpha_ = alpha.get();
        lastColor_ = color;
        lastVisible_ = visible;
        lastScroll_ = scrollFactor;
        lastCameras_ = cameras;
    }
    void updateBounds() {
        // Starting from infinities lets the first member set all four limits, and with no existing
        // member the tests below give 0. Members spanning 10 to 30 and 50 to 80 give width 70. The
        // group's x and y are not changed.
        double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
        for (auto& m : members) {
            if (!m || !m->exists) continue;
            minX = std::min(minX, m->x);
            minY = std::min(minY, m->y);
            maxX = std::max(maxX, m->x + m->width);
            maxY = std::max(maxY, m->y + m->height);
        }
        width = maxX > minX ? maxX - minX : 0;
        height = maxY > minY ? maxY - minY : 0;
    }
    static Ptr makeDefault() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return std::make_shared<T>();
        else
            return nullptr;
    }

    // The values the members have already received, written by remember() and compared in sync().
    double lastX_ = 0, lastY_ = 0, lastAngle_ = 0, lastAlpha_ = 1;
    uint32_t lastColor_ = 0xFFFFFF;
    bool lastVisible_ = true;
    FlxPoint lastScroll_{1, 1};
    std::vector<std::shared_ptr<FlxCamera>> lastCameras_;
};

template <class T> void FlxTypedSpriteGroup<T>::registerType(talvi::TypeBuilder<FlxTypedSpriteGroup<T>>& t) {
    using G = FlxTypedSpriteGroup<T>;
    t.name("flixel.group.FlxTypedSpriteGroup")
        .flags(talvi::TypeSpriteGroup)
        .property("members", [](G& g) -> std::vector<Ptr>& { return g.group.members; })
        .property("length", &G::length)
        .method("add",
                [](G& g, std::span<const talvi::Dynamic> a) -> talvi::Dynamic {
                    // An argument that yields no T is skipped, yet still handed back, just as the
                    // C++ add returns a sprite it turned away.
                    if (!a.empty())
                        if (auto m = a[0].asObject<T>()) g.add(m);
                    return a.empty() ? talvi::Dynamic() : a[0];
                })
        .method("remove",
                [](G& g, std::span<const talvi::Dynamic> a) -> talvi::Dynamic {
                    if (!a.empty())
                        if (auto m = a[0].asObject<T>()) g.remove(m, a.size() > 1 && a[1].asBool());
                    return a.empty() ? talvi::Dynamic() : a[0];
                })
        .method("sync", &G::sync);
}

using FlxSpriteGroup = FlxTypedSpriteGroup<FlxSprite>;
