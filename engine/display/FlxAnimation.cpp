#include "engine/display/FlxAnimation.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>
#include <cmath>

FlxAnimation::FlxAnimation(std::string name_, std::vector<int> frames_, double frameRate_, bool looped_,
                           bool flipX_, bool flipY_)
    : name(std::move(name_)), frames(std::move(frames_)), frameRate(frameRate_), looped(looped_),
      flipX(flipX_), flipY(flipY_) {}

int FlxAnimation::frameIndex() const {
    if (frames.empty()) return -1;
    return frames[size_t(std::clamp(curFrame, 0, numFrames() - 1))];
}

void FlxAnimation::play(bool, bool reversed_, int frame) {
    reversed = reversed_;
    paused = false;
    timer_ = 0;
    finished = frames.empty();
    int last = std::max(0, numFrames() - 1);
    int start = std::clamp(frame, 0, last);
    curFrame = reversed ? last - start : start;
}

void FlxAnimation::restart() {
    play(true, reversed, 0);
}

void FlxAnimation::stop() {
    finished = true;
    paused = true;
}

void FlxAnimation::finish() {
    stop();
    curFrame = reversed ? 0 : std::max(0, numFrames() - 1);
}

bool FlxAnimation::update(double elapsed) {
    // A rate from content may be anything: only a finite positive one advances.
    if (paused || finished || !(frameRate > 0) || !std::isfinite(frameRate) || frames.empty()) return false;
    double delay = 1.0 / frameRate;
    timer_ += elapsed;
    double steps = std::floor((timer_ + 1e-9) / delay);
    if (!(steps >= 1)) return false;
    // Whole frames at once: a huge rate or a long pause costs the same as one frame.
    timer_ = std::max(0.0, timer_ - steps * delay);
    int last = numFrames() - 1;
    int pos = reversed ? last - curFrame : curFrame; // counted in playing order
    auto show = [&](int p) { curFrame = reversed ? last - p : p; };
    if (steps <= double(last - pos)) {
        show(pos + int(steps));
        return false;
    }
    steps -= double(last - pos); // now on the last frame, with steps left
    if (!looped) {
        show(last);
        finished = true;
        timer_ = 0;
        return true;
    }
    // The first step left goes back to the loop point, then it cycles through loop point .. last.
    int lp = std::clamp(loopPoint, 0, last);
    double period = double(last - lp + 1);
    show(lp + int(std::fmod(steps - 1, period)));
    return false;
}

void FlxAnimation::registerType(talvi::TypeBuilder<FlxAnimation>& t) {
    t.name("flixel.animation.FlxAnimation")
        .field("name", &FlxAnimation::name)
        .field("frames", &FlxAnimation::frames)
        .field("frameRate", &FlxAnimation::frameRate)
        .field("curFrame", &FlxAnimation::curFrame)
        .field("looped", &FlxAnimation::looped)
        .field("reversed", &FlxAnimation::reversed)
        .field("paused", &FlxAnimation::paused)
        .field("finished", &FlxAnimation::finished)
        .field("flipX", &FlxAnimation::flipX)
        .field("flipY", &FlxAnimation::flipY)
        .field("loopPoint", &FlxAnimation::loopPoint)
        .property("numFrames", &FlxAnimation::numFrames);
}
