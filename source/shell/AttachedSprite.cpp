/*
 * Loads a still image or an atlas animation, then on each update copies position and scroll factor
 * from sprTracker, plus whichever of angle, alpha and visibility are switched on.
 */
#include "shell/AttachedSprite.h"

#include "engine/display/FlxGraphic.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

AttachedSprite::AttachedSprite(const std::string& file, const std::string& anim, const std::string& library,
                               bool loop)
    : FlxSprite(0, 0) {
    // A non-empty anim picks the atlas, and library is used only there. With both names empty no
    // graphic is loaded.
    if (!anim.empty()) {
        setFrames(Paths::getSparrowAtlas(file, library));
        animation.addByPrefix("idle", anim, 24, loop);
        animation.play("idle");
    } else if (!file.empty()) {
        loadGraphic(Paths::image(file));
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    scrollFactor = {0, 0};
}

void AttachedSprite::update(double elapsed) {
    FlxSprite::update(elapsed);
    // Without a target the sprite keeps its own position and the zero scroll factor from the
    // constructor.
    if (!sprTracker) return;
    setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
    scrollFactor = sprTracker->scrollFactor;
    if (copyAngle) angle = sprTracker->angle + angleAdd;
    // Written anew from the target each update, so fade through alphaMult: a target at 0.6 with a
    // multiplier of 0.5 gives 0.3.
    if (copyAlpha) alpha = sprTracker->alpha.get() * alphaMult;
    if (copyVisible) visible = sprTracker->visible;
}

void AttachedSprite::registerType(talvi::TypeBuilder<AttachedSprite>& type) {
    type.name("AttachedSprite")
        .field("sprTracker", &AttachedSprite::sprTracker)
        .field("xAdd", &AttachedSprite::xAdd)
        .field("yAdd", &AttachedSprite::yAdd)
        .field("angleAdd", &AttachedSprite::angleAdd)
        .field("alphaMult", &AttachedSprite::alphaMult)
        .field("copyAngle", &AttachedSprite::copyAngle)
        .field("copyAlpha", &AttachedSprite::copyAlpha)
        .field("copyVisible", &AttachedSprite::copyVisible);
}
