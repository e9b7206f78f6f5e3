/*
 * Plays a sprite's named animations, which are lists of frame numbers into the sprite's frames.
 * The definitions either belong to the controller or come from a shared set, and then an animation
 * object is made only when a name is played or asked for. One that is played straight from the set
 * is loose: curAnim holds it, but anims_ does not list it. Adding or removing an animation first
 * detaches the controller from the set, copying its definitions, so other users of the set see no
 * change. update advances the current animation and then runs the callbacks.
 */
#include "engine/display/FlxAnimationController.h"

#include "engine/display/FlxSprite.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>
#include <cctype>

namespace {

// The number that ends a frame name (before an image extension), -1 when it ends in no digits.
long long trailingNumber(const std::string& name, size_t from) {
    // With the prefix "idle", the name "idle0012.png" loses its extension, the scan back stops at
    // the prefix and the result is 12.
    size_t end = name.size();
    if (end >= from + 4 && name.compare(end - 4, 4, ".png") == 0) end -= 4;
    size_t start = end;
    while (start > from && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    if (start == end) return -1;
    // At most 18 digits are read, because that many always fit a long long and stoll throws on
    // overflow.
    return std::stoll(name.substr(start, std::min<size_t>(end - start, 18)));
}

bool allDigits(const std::string& s) {
    // all_of is true for an empty string, so that case is ruled out first.
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::shared_ptr<FlxAnimation> make(const FlxAnimationSet::Definition& d) {
    return std::make_shared<FlxAnimation>(d.name, d.frames, d.frameRate, d.looped, d.flipX, d.flipY);
}

bool sameAs(const FlxAnimation& a, const FlxAnimationSet::Definition& d) {
    // A definition has no loop point, so an animation whose loop point was changed cannot be made
    // again from the set and must not count as the same.
    return a.name == d.name && a.frames == d.frames && a.frameRate == d.frameRate && a.looped == d.looped &&
           a.flipX == d.flipX && a.flipY == d.flipY && a.loopPoint == 0;
}

} // namespace

const FlxAnimationSet::Definition* FlxAnimationSet::find(const std::string& name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &defs_[size_t(i)];
}

int FlxAnimationSet::indexOf(const std::string& name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<FlxAnimation> FlxAnimationController::find(const std::string& name) const {
    auto it = anims_.find(name);
    if (it != anims_.end()) return it->second;
    if (!shared_) return nullptr;
    // The loose animation is the one being shown. A second object made from the set would take the
    // caller's changes without showing them.
    if (playingLoose() && curAnim->name == name) return curAnim;
    const auto* d = shared_->find(name);
    if (!d) return nullptr;
    // Listed from now on, so changes made through the returned object last.
    return anims_[name] = make(*d);
}

// Lists the loose animation under its name, so its state outlives its time as curAnim. It must run
// while curAnim still points to it. An entry already listed under that name is kept.
void FlxAnimationController::settleLoose() {
    if (playingLoose()) anims_.emplace(curAnim->name, curAnim);
    loose_ = nullptr;
}

void FlxAnimationController::detach() {
    if (!shared_) return;
    settleLoose();
    // Moved out first: the controller no longer counts as sharing, while the local pointer keeps
    // the definitions alive for the loop.
    auto set = std::move(shared_);
    order_.clear();
    for (const auto& d : set->defs_) {
        // An animation already made keeps its object and state; only the others are made from
        // their definitions.
        if (!anims_.count(d.name)) anims_[d.name] = make(d);
        order_.push_back(d.name);
    }
}

void FlxAnimationController::release(const std::shared_ptr<FlxAnimation>& anim) {
    // The current animation is never dropped, so start calls this after curAnim has changed.
    if (!shared_ || !anim || anim == curAnim) return;
    auto it = anims_.find(anim->name);
    // Held here, by the caller and by nobody else; a later play starts it afresh anyway.
    if (it == anims_.end() || it->second != anim || anim.use_count() > 2) return;
    const auto* d = shared_->find(anim->name);
    if (d && sameAs(*anim, *d)) anims_.erase(it);
}

std::shared_ptr<const FlxAnimationSet> FlxAnimationController::share() {
    // With no animation listed here, the set in use is handed on as it is and no new one is built.
    if (shared_ && anims_.empty()) return shared_;
    detach();
    auto set = std::make_shared<FlxAnimationSet>();
    for (const auto& name : order_) {
        const auto& a = *anims_[name];
        // Definitions go in the order the animations were added, which is the order playAt's index
        // counts in.
        set->defs_.push_back({a.name, a.frames, a.frameRate, a.looped, a.flipX, a.flipY});
    }
    shared_ = set;
    order_.clear();
    // Animations never played and unchanged are the set's now; the others keep their own state.
    for (auto it = anims_.begin(); it != anims_.end();) {
        const auto* d = set->find(it->first);
        // A use count of 1 means that only the map holds the object, so nobody can be left with a
        // stale one when it is made again.
        if (it->second != curAnim && it->second.use_count() == 1 && d && sameAs(*it->second, *d) &&
            it->second->finished && it->second->curFrame == 0)
            it = anims_.erase(it);
        else
            ++it;
    }
    return set;
}

void FlxAnimationController::useShared(std::shared_ptr<const FlxAnimationSet> set) {
    // Must come first, since it also clears shared_. The current animation goes with the old ones
    // and the frame returns to 0.
    destroyAnimations();
    shared_ = std::move(set);
}

int FlxAnimationController::numFrames() const {
    auto f = sprite_ ? sprite_->frames() : nullptr;
    return f ? f->numFrames() : 0;
}

void FlxAnimationController::added(const std::string& name, std::vector<int> frames, double frameRate,
                                   bool looped, bool flipX, bool flipY) {
    // Without any usable frame nothing is added, and an earlier animation of this name stays.
    if (frames.empty()) return;
    detach();
    auto a = std::make_shared<FlxAnimation>(name, std::move(frames), frameRate, looped, flipX, flipY);
    // Adding a name again replaces the animation but keeps its place in the order. If the old one
    // is playing, curAnim holds it until the next play.
    if (!anims_.count(name)) order_.push_back(name);
    anims_[name] = a;
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    // Frame numbers the sprite lacks are left out: on 3 frames, 0, 5, 2 becomes 0, 2. Without a
    // sprite or frames the count is 0 and nothing is added.
    int n = numFrames();
    std::vector<int> kept;
    for (int f : frames)
        if (f >= 0 && f < n) kept.push_back(f);
    added(name, std::move(kept), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
    auto f = sprite_ ? sprite_->frames() : nullptr;
    if (!f) return;
    struct Found {
        long long number;
        int index;
    };
    std::vector<Found> found;
    for (int i = 0; i < f->numFrames(); ++i) {
        const auto& fn = f->frames[size_t(i)].name;
        // Longer names match too: the prefix "walk" also takes "walkBack0001".
        if (fn.compare(0, prefix.size(), prefix) == 0 && fn.size() >= prefix.size())
            found.push_back({trailingNumber(fn, prefix.size()), i});
    }
    // Sorts by value, so walk2 comes before walk10. Frames without a number have -1 and come
    // first, and the stable sort keeps equal numbers in atlas order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.number < b.number; });
    std::vector<int> frames;
    for (auto& x : found)
        frames.push_back(x.index);
    added(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix,
                                          double frameRate, bool looped, bool flipX, bool flipY) {
    auto f = sprite_ ? sprite_->frames() : nullptr;
    if (!f) return;
    std::map<long long, int> byNumber; // first frame in atlas order for each number
    for (int i = 0; i < f->numFrames(); ++i) {
        const auto& fn = f->frames[size_t(i)].name;
        // Keeps prefix and postfix from overlapping in a short name, and the unsigned subtraction
        // below from wrapping around.
        if (fn.size() < prefix.size() + postfix.size()) continue;
        if (fn.compare(0, prefix.size(), prefix) != 0) continue;
        if (fn.compare(fn.size() - postfix.size(), postfix.size(), postfix) != 0) continue;
        std::string mid = fn.substr(prefix.size(), fn.size() - prefix.size() - postfix.size());
        // What is left between prefix and postfix must be a plain number, again short enough for
        // stoll.
        if (!allDigits(mid) || mid.size() > 18) continue;
        byNumber.emplace(std::stoll(mid), i);
    }
    std::vector<int> frames;
    // The order and repeats of the indices are kept, and numbers with no frame are skipped. Values
    // are compared, so index 3 finds "0003" as well as "3".
    for (int idx : indices)
        if (auto it = byNumber.find(idx); it != byNumber.end()) frames.push_back(it->second);
    added(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
    // A listed animation comes before the set's definition because it may have been changed. An
    // unknown name does nothing, and the current animation goes on.
    if (auto it = anims_.find(name); it != anims_.end())
        return start(it->second, false, force, reversed, frame);
    if (!shared_) return;
    // Passing the same object lets an unforced play carry on; a newly made one would start over.
    if (playingLoose() && curAnim->name == name) return start(curAnim, true, force, reversed, frame);
    if (const auto* d = shared_->find(name)) start(make(*d), true, force, reversed, frame);
}

void FlxAnimationController::playAt(int index, bool force, bool reversed, int frame) {
    // The index counts the set's definitions, so without a shared set this does nothing.
    if (!shared_ || index < 0 || size_t(index) >= shared_->defs_.size()) return;
    const auto& d = shared_->defs_[size_t(index)];
    if (!anims_.empty())
        if (auto it = anims_.find(d.name); it != anims_.end())
            return start(it->second, false, force, reversed, frame);
    if (playingLoose() && curAnim->name == d.name) return start(curAnim, true, force, reversed, frame);
    start(make(d), true, force, reversed, frame);
}

void FlxAnimationController::start(std::shared_ptr<FlxAnimation> anim, bool loose, bool force, bool reversed,
                                   int frame) {
    // An unforced play of the animation already running only resumes it, at the frame it has
    // reached. One that has finished starts again.
    if (!force && curAnim && curAnim == anim && !curAnim->finished) {
        curAnim->paused = false;
        return;
    }
    if (curAnim != anim) {
        // A loose animation nobody else holds and still as its set has it would only be listed here to
        // be dropped again by release below: dropped at once (a note's hold piece switching to the
        // piece after it does this).
        const FlxAnimationSet::Definition* d = nullptr;
        if (shared_ && playingLoose() && curAnim.use_count() == 1 && (d = shared_->find(curAnim->name)) &&
            sameAs(*curAnim, *d))
            loose_ = nullptr;
        else
            settleLoose();
    }
    auto before = std::move(curAnim);
    curAnim = std::move(anim);
    // Marks the new animation as loose; the old mark was cleared above, when the animation
    // changed.
    if (loose) loose_ = curAnim.get();
    // At this point a listed animation that nobody else holds has two owners, the map and
    // `before`, which is the count release allows.
    if (before != curAnim) release(before);
    curAnim->play(force, reversed, frame);
    // Makes the next update report the frame even if its number equals the last one reported.
    lastReported_ = -1;
    // An animation without frames is finished as soon as it is played. It is reported here because
    // update never advances a finished one.
    if (curAnim->finished && finishCallback) finishCallback(curAnim->name);
}

void FlxAnimationController::stop() {
    if (curAnim) curAnim->stop();
}
void FlxAnimationController::pause() {
    if (curAnim) curAnim->pause();
}
void FlxAnimationController::resume() {
    if (curAnim) curAnim->resume();
}
void FlxAnimationController::reset() {
    if (!curAnim) return;
    // play goes to the first frame in playing order and stop then holds it there; with 4 frames
    // reversed, that is curFrame 3.
    curAnim->play(true, curAnim->reversed, 0);
    curAnim->stop();
}
void FlxAnimationController::finish() {
    if (curAnim) curAnim->finish();
}

std::shared_ptr<FlxAnimation> FlxAnimationController::getByName(const std::string& name) const {
    // Made from the shared set on first ask, then kept: the same object every time.
    return find(name);
}

bool FlxAnimationController::exists(const std::string& name) const {
    // Only looks, and makes no animation object, unlike getByName.
    return anims_.count(name) != 0 || (shared_ && shared_->find(name));
}

void FlxAnimationController::remove(const std::string& name) {
    // Also lists a loose current animation, so the lookup below finds it.
    detach();
    auto it = anims_.find(name);
    if (it == anims_.end()) return;
    if (curAnim == it->second) {
        // Keeps the frame on show after the animation is gone. The index is -1 for an animation
        // without frames, hence the lower bound of 0.
        frameIndex_ = std::max(0, curAnim->frameIndex());
        curAnim = nullptr;
    }
    anims_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

std::vector<std::string> FlxAnimationController::getNameList() const {
    // While a set is shared order_ is empty, and the names come from the set.
    if (!shared_) return order_;
    std::vector<std::string> names;
    for (const auto& d : shared_->definitions())
        names.push_back(d.name);
    return names;
}

void FlxAnimationController::destroyAnimations() {
    shared_ = nullptr;
    loose_ = nullptr;
    anims_.clear();
    order_.clear();
    curAnim = nullptr;
    frameIndex_ = 0;
    lastReported_ = -1;
}

int FlxAnimationController::getFrameIndex() const {
    // The current animation decides the frame; the stored index counts only when there is none or
    // it has no frames.
    if (curAnim && !curAnim->frames.empty()) return curAnim->frameIndex();
    return frameIndex_;
}

void FlxAnimationController::setFrameIndex(int index) {
    // Done before curAnim is cleared, so a loose animation keeps its state for a later lookup.
    settleLoose();
    if (curAnim) {
        curAnim->stop();
        curAnim = nullptr;
    }
    // Clamped to the sprite's frames, and 0 when it has none.
    frameIndex_ = std::clamp(index, 0, std::max(0, numFrames() - 1));
}

void FlxAnimationController::setFrameName(const std::string& frameName) {
    auto f = sprite_ ? sprite_->frames() : nullptr;
    if (!f) return;
    int i = f->indexOf(frameName);
    if (i >= 0) setFrameIndex(i);
}

void FlxAnimationController::update(double elapsed) {
    if (!curAnim) return;
    auto anim = curAnim; // a callback may replace it
    bool ended = anim->update(elapsed);
    // Reports at most one frame per update: a long step that passes several frames reports only
    // the one it ends on.
    if (callback && anim->curFrame != lastReported_) {
        // Stored before the callback, because a play from inside it sets -1 and that must stand.
        lastReported_ = anim->curFrame;
        callback(anim->name, anim->curFrame, anim->frameIndex());
    }
    // Comes after the frame report, so the last frame is reported before the end.
    if (ended && finishCallback) finishCallback(anim->name);
}

void FlxAnimationController::registerType(talvi::TypeBuilder<FlxAnimationController>& t) {
    using C = FlxAnimationController;
    // Writing frameIndex goes through setFrameIndex, so it also stops the current animation.
    t.name("flixel.animation.FlxAnimationController")
        .field("curAnim", &C::curAnim)
        .property("name", &C::name)
        .property("finished", &C::finished)
        .property("paused", &C::paused)
        .property("numFrames", &C::numFrames)
        .property("frameIndex", &C::getFrameIndex, &C::setFrameIndex)
        .method("play", &C::play, talvi::args("name", "force", "reversed", "frame"),
                talvi::defaults(false, false, 0))
        .method("addByPrefix", &C::addByPrefix,
                talvi::args("name", "prefix", "frameRate", "looped", "flipX", "flipY"),
                talvi::defaults(30.0, true, false, false))
        .method("addByIndices", &C::addByIndices,
                talvi::args("name", "prefix", "indices", "postfix", "frameRate", "looped", "flipX", "flipY"),
                talvi::defaults(30.0, true, false, false))
        .method("add", &C::add, talvi::args("name", "frames", "frameRate", "looped", "flipX", "flipY"),
                talvi::defaults(30.0, true, false, false))
        .method("exists", &C::exists)
        .method("getByName", &C::getByName)
        .method("remove", &C::remove)
        .method("stop", &C::stop)
        .method("pause", &C::pause)
        .method("resume", &C::resume)
        .method("reset", &C::reset)
        .method("finish", &C::finish);
}
