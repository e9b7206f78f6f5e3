#pragma once
#include "engine/dyn/TypeInfo.h"

#include <string>
#include <vector>

// One named animation: frame numbers of the sprite's frames shown in turn at `frameRate`.
// `curFrame` indexes `frames`; writing it shows that frame at the sprite's next update or draw.
// The last frame is shown for a whole frame period before a non-looping animation counts as finished.
class FlxAnimation {
    TALVI_REFLECT_STRUCT(FlxAnimation)
    FlxAnimation(std::string name, std::vector<int> frames, double frameRate = 30, bool looped = true,
                 bool flipX = false, bool flipY = false);

    std::string name;
    std::vector<int> frames;
    double frameRate; // 0 never advances
    bool looped;
    bool flipX, flipY;
    bool reversed = false;
    bool paused = true;
    bool finished = true;
    int curFrame = 0;
    int loopPoint = 0;

    int numFrames() const { return int(frames.size()); }
    // The sprite frame shown now (-1 for an animation without frames).
    int frameIndex() const;

    // Starts from `frame` (clamped to the frames it has), counted from the end when reversed.
    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void pause() { paused = true; }
    void resume() { paused = false; }
    // Jumps to the last frame and counts as finished.
    void finish();

    // Advances by elapsed seconds; true when it finished during this call.
    bool update(double elapsed);

  private:
    double timer_ = 0;
};
