/*
 * Draws a background picture that is either still or animated, chosen by whether a list of
 * animations is passed. The constructor records the first animation as idleAnim, and dance replays
 * it.
 */
#include "content/BGSprite.h"

#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/dyn/Reflect.h"

#include <variant>

using talvi::Dynamic;

BGSprite::BGSprite(const std::string& image, double x_, double y_, double scrollX, double scrollY,
                   const std::optional<std::vector<std::string>>& animArray, bool loop)
    : FlxSprite(x_, y_) {
    // An empty list still takes the atlas branch, but leaves idleAnim unset.
    if (animArray) {
        setFrames(Paths::getSparrowAtlas(image));
        for (const std::string& anim : *animArray) {
            animation.addByPrefix(anim, anim, 24, loop);
            // Only the first name passes this test: with "idle" and "hey" both are added, but
            // "idle" is played and kept.
            if (!idleAnim) {
                idleAnim = anim;
                animation.play(anim);
            }
        }
    } else {
        if (!image.empty()) loadGraphic(Paths::image(image));
        // A still picture has no frames to advance, so its per-frame update is switched off.
        active = false;
    }
    scrollFactor.set(scrollX, scrollY);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BGSprite::dance(bool force) {
    // Does nothing for a still picture.
    if (idleAnim) animation.play(*idleAnim, force);
}

void BGSprite::registerType(talvi::TypeBuilder<BGSprite>& type) {
    // Six defaults cover the last six arguments, so only image is required.
    type.name("BGSprite")
        .flags(0)
        .constructor<std::string, double, double, double, double, std::optional<std::vector<std::string>>,
                     bool>(
            talvi::args("image", "x", "y", "scrollX", "scrollY", "animArray", "loop"),
            talvi::defaults(0.0, 0.0, 1.0, 1.0, std::optional<std::vector<std::string>>(), false));
    type.property(
            "idleAnim", [](BGSprite& s) { return s.idleAnim ? Dynamic(*s.idleAnim) : Dynamic(); },
            [](BGSprite& s, const Dynamic& v) {
                // Null clears the name, after which dance has no effect.
                if (v.isNull())
                    s.idleAnim.reset();
                else
                    s.idleAnim = v.asString(v.toString());
            })
        .method("dance", &BGSprite::dance);
}
