/*
 * Keeps two looks under the same two animation names: swapDanceType() registers danceLeft and
 * danceRight again from the other prefix, so dance() never needs to know which look is on.
 */
#include "content/BackgroundGirls.h"

#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/dyn/Reflect.h"

BackgroundGirls::BackgroundGirls(double x_, double y_) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("retro/bgFreaks"));
    swapDanceType();
    animation.play("danceLeft");
    // Pixel art: smoothing stays at the engine's default.
}

void BackgroundGirls::swapDanceType() {
    // isPissed starts as true, so the constructor's call turns it to false and gives the "BG girls
    // group" look.
    isPissed = !isPissed;
    const char* prefix = isPissed ? "BG fangirls dissuaded" : "BG girls group";
    animation.addByIndices("danceLeft", prefix, CoolUtil::numberArray(14), "", 24, false);
    animation.addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", 24, false);
    // Starts a pose from the newly registered frames at once.
    dance();
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundGirls::registerType(talvi::TypeBuilder<BackgroundGirls>& type) {
    type.name("BackgroundGirls").flags(0).constructor<double, double>(talvi::args("x", "y"));
    type.field("isPissed", &BackgroundGirls::isPissed)
        .field("danceDir", &BackgroundGirls::danceDir)
        .method("swapDanceType", &BackgroundGirls::swapDanceType)
        .method("dance", &BackgroundGirls::dance);
}
