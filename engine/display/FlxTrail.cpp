/*
 * Records snapshots of a target sprite in update and replays them in draw through one private
 * ghost sprite, posed anew for each copy. The target is held weakly, so both steps do nothing once
 * it is gone or destroyed.
 */
#include "engine/display/FlxTrail.h"

FlxTrail::FlxTrail(std::shared_ptr<FlxSprite> t, int length_, int delay_, double alpha_, double diff_)
    : target(t), length(length_), delay(std::max(1, delay_)), alpha(alpha_), diff(diff_),
      ghost_(std::make_shared<FlxSprite>()) {}

void FlxTrail::resetTrail() {
    records_.clear();
    counter_ = 0;
}

void FlxTrail::update(double) {
    auto t = target.lock();
    if (!t || t->isDestroyed()) return;
    if (++counter_ < delay) return;
    counter_ = 0;
    t->syncFrame();
    // The ghost gets only a frame index, not the animation, so the animation's own flip is folded
    // in here; two flips cancel out.
    records_.push_front(
        {t->x, t->y, t->angle, t->scale, t->offset, t->origin, t->scrollFactor, t->animation.getFrameIndex(),
         t->flipX != (t->animation.curAnim && t->animation.curAnim->flipX), t->flipY, t->color});
    // A loop, because length is public and may shrink by several between updates.
    while (int(records_.size()) > std::max(0, length))
        records_.pop_back();
}

void FlxTrail::draw() {
    auto t = target.lock();
    if (!t || t->isDestroyed() || !t->frames()) return;
    if (ghost_->frames() != t->frames()) ghost_->setFrames(t->frames());
    ghost_->cameras = t->cameras;
    ghost_->antialiasing = t->antialiasing;
    ghost_->blend = t->blend;
    ghost_->shader = t->shader;
    // Oldest first, so the newest copy lies on top.
    for (int i = int(records_.size()) - 1; i >= 0; --i) {
        const Record& r = records_[size_t(i)];
        // With the default 0.4 and 0.05, i = 7 draws at 0.05 and i = 8 reaches 0, so eight of ten
        // records show.
        double a = alpha - diff * i;
        if (a <= 0) continue;
        ghost_->animation.setFrameIndex(r.frame);
        ghost_->syncFrame();
        ghost_->x = r.x;
        ghost_->y = r.y;
        ghost_->angle = r.angle;
        ghost_->scale = r.scale;
        ghost_->offset = r.offset;
        ghost_->origin = r.origin;
        ghost_->scrollFactor = r.scrollFactor;
        ghost_->flipX = r.flipX;
        ghost_->flipY = r.flipY;
        ghost_->color = r.color;
        ghost_->alpha = a;
        ghost_->draw();
    }
}

void FlxTrail::destroy() {
    if (destroyed_) return;
    records_.clear();
    ghost_->destroy();
    FlxBasic::destroy();
}
