#pragma once
#include "engine/display/FlxAnimation.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FlxSprite;

// Animations as add, addByPrefix and addByIndices define them, in the order they were added. Sprites
// over the same frames can share one set (the notes of a skin) instead of each holding copies.
class FlxAnimationSet {
  public:
    struct Definition {
        std::string name;
        std::vector<int> frames;
        double frameRate = 30;
        bool looped = true, flipX = false, flipY = false;
    };
    const std::vector<Definition>& definitions() const { return defs_; }
    const Definition* find(const std::string& name) const;
    // Where the definition of that name stands, -1 when none.
    int indexOf(const std::string& name) const;

  private:
    friend class FlxAnimationController;
    std::vector<Definition> defs_;
};

// The animations of one sprite (its `animation` member). Frames are looked up in the sprite's frames
// when an animation is added, so adding needs the frames in place first.
class FlxAnimationController {
    TALVI_REFLECT_STRUCT(FlxAnimationController)
    explicit FlxAnimationController(FlxSprite* sprite) : sprite_(sprite) {}
    FlxAnimationController(const FlxAnimationController&) = delete;
    FlxAnimationController& operator=(const FlxAnimationController&) = delete;

    std::shared_ptr<FlxAnimation> curAnim;
    // Runs with the animation's name when a non-looping animation reaches its end.
    std::function<void(const std::string& name)> finishCallback;
    // Runs with the animation's name, frame number within it and sprite frame index when the frame changes.
    std::function<void(const std::string& name, int frameNumber, int frameIndex)> callback;

    // Frame numbers past the sprite's frames are dropped; an animation left without frames is not added.
    void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Every frame whose name starts with the prefix, ordered by the number after the prefix (atlas order
    // on ties). Not added when no frame matches.
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    // The frames named prefix + number + postfix for each number in order (zero padding allowed);
    // missing numbers are skipped.
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix, double frameRate = 30, bool looped = true,
                      bool flipX = false, bool flipY = false);

    // Unknown names are ignored. Without force, a running unfinished animation of that name is left
    // alone (only resumed if paused); a finished one restarts. A start frame past the end clamps to the last.
    void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    // play by the place of a definition in the shared set (FlxAnimationSet::indexOf), without a
    // lookup by name; ignored without a shared set or out of its range.
    void playAt(int index, bool force = false, bool reversed = false, int frame = 0);
    void stop();
    void pause();
    void resume();
    void reset();  // back to the first frame, stopped
    void finish(); // jump to the end of the current animation

    std::shared_ptr<FlxAnimation> getByName(const std::string& name) const;
    bool exists(const std::string& name) const;
    void remove(const std::string& name);
    std::vector<std::string> getNameList() const;
    void destroyAnimations();

    // The animations defined now, as a set other sprites over the same frames can take with useShared;
    // this controller takes it too. An animation that was played or changed keeps its own state.
    std::shared_ptr<const FlxAnimationSet> share();
    const std::shared_ptr<const FlxAnimationSet>& sharedSet() const { return shared_; }
    // Replaces every animation by a shared set (the frames must be the ones it was made over). Only
    // the animation being played gets an object of its own; adding or removing one copies the set.
    void useShared(std::shared_ptr<const FlxAnimationSet> set);

    // The current animation's name, "" when none.
    std::string name() const { return curAnim ? curAnim->name : std::string(); }
    bool finished() const { return !curAnim || curAnim->finished; }
    bool paused() const { return !curAnim || curAnim->paused; }
    // Frames of the sprite (not of the animation).
    int numFrames() const;

    // The sprite frame shown now: the current animation's, else the one set directly.
    int getFrameIndex() const;
    // Shows a sprite frame directly, stopping the current animation.
    void setFrameIndex(int index);
    void setFrameName(const std::string& frameName);

    void update(double elapsed);

  private:
    // The animation of that name, made from the shared set when it is only defined there.
    std::shared_ptr<FlxAnimation> find(const std::string& name) const;
    // Starts `anim` as play does; `loose`: made from the shared set, held by curAnim alone.
    void start(std::shared_ptr<FlxAnimation> anim, bool loose, bool force, bool reversed, int frame);
    // The animation being played, when made from the shared set and held by curAnim alone (most
    // sprites over a shared set only ever play one at a time: no entry of their own for it).
    bool playingLoose() const { return loose_ && curAnim.get() == loose_; }
    // Gives the loose animation being played its entry (before it is replaced or the set is given
    // up); release then drops it again when it only repeats its definition.
    void settleLoose();
    // Turns the shared definitions into animations of this sprite's own, before a change.
    void detach();
    // Lets go of an animation that only repeats its shared definition and that no one else holds.
    void release(const std::shared_ptr<FlxAnimation>& anim);
    void added(const std::string& name, std::vector<int> frames, double frameRate, bool looped, bool flipX,
               bool flipY);
    FlxSprite* sprite_;
    // With a shared set only those in use (made on first ask, so `mutable`).
    mutable std::map<std::string, std::shared_ptr<FlxAnimation>> anims_;
    std::vector<std::string> order_; // without a shared set
    std::shared_ptr<const FlxAnimationSet> shared_;
    const FlxAnimation* loose_ = nullptr;
    int frameIndex_ = 0;
    int lastReported_ = -1;
};
