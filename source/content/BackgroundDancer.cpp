/*
 * Drives a two-pose sprite: the constructor loads one atlas and cuts both poses from the same
 * prefix by frame index, and dance() flips danceDir to switch between them.
 */
#include "content/BackgroundDancer.h"

#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/dyn/Reflect.h"

BackgroundDancer::BackgroundDancer(double x_, double y_) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("limo/limoDancer"));
    animation.addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(15), "", 24, false);
    animation.addByIndices("danceRight", "bg dancer sketch PINK", CoolUtil::numberArray(30, 15), "", 24,
                           false);
    animation.play("danceLeft");
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BackgroundDancer::dance() {
    // The constructor plays danceLeft while danceDir is still false, so the first call flips it to
    // true and plays danceRight.
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundDancer::registerType(talvi::TypeBuilder<BackgroundDancer>& type) {
    type.name("BackgroundDancer").flags(0).constructor<double, double>(talvi::args("x", "y"));
    type.field("danceDir", &BackgroundDancer::danceDir).method("dance", &BackgroundDancer::dance);
}
