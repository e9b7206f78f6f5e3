/*
 * Shows the burst for a hit note and ends it once its animation has finished. setupNoteSplash can
 * be called again on the same object: it moves the splash, reloads the skin only if it differs
 * from textureLoaded, recolours it and restarts the animation.
 */
#include "content/NoteSplash.h"

#include "content/Note.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
std::string defaultSkin() {
    const Dynamic& v = PlayState::SONG.get("splashSkin");
    // A missing, non-text or empty setting falls back to the standard skin.
    if (v.isString() && !v.stringPtr()->empty()) return *v.stringPtr();
    return "noteSplashes";
}
} // namespace

NoteSplash::NoteSplash(double x_, double y_, int note) : FlxSprite(x_, y_) {
    loadAnims(defaultSkin());
    // Must exist before setupNoteSplash, which writes the colours into it.
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
    setupNoteSplash(x_, y_, note);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void NoteSplash::setupNoteSplash(double x_, double y_, int note, std::optional<std::string> texture,
                                 double hueColor, double satColor, double brtColor) {
    // With a lane width of 112, a receptor at (100, 100) puts the splash at (37.6, 32).
    setPosition(x_ - Note::swagWidth * 0.95 + 44, y_ - Note::swagWidth + 44);
    alpha = 1;
    if (!texture) texture = defaultSkin();
    if (texture != textureLoaded) {
        loadAnims(*texture);
        textureLoaded = texture;
    }
    colorSwap->set(hueColor, satColor, brtColor);
    offset.set(10, 10);
    int variant = FlxG::random.int_(1, 2);
    animation.play("note" + std::to_string(note) + "-" + std::to_string(variant), true);
    // Gives each burst a rate between 22 and 26 frames a second.
    if (animation.curAnim) animation.curAnim->frameRate = 24 + FlxG::random.int_(-2, 2);
}

void NoteSplash::loadAnims(const std::string& skin) {
    setFrames(Paths::getSparrowAtlas(skin));
    for (int i = 1; i <= 2; ++i) {
        std::string v = std::to_string(i);
        // The false turns looping off; a looping animation would not finish, and update would not
        // kill the splash.
        animation.addByPrefix("note1-" + v, "note splash blue " + v, 24, false);
        animation.addByPrefix("note2-" + v, "note splash green " + v, 24, false);
        animation.addByPrefix("note0-" + v, "note splash purple " + v, 24, false);
        animation.addByPrefix("note3-" + v, "note splash red " + v, 24, false);
    }
}

void NoteSplash::update(double elapsed) {
    if (animation.curAnim && animation.curAnim->finished) kill();
    FlxSprite::update(elapsed);
}

void NoteSplash::registerType(talvi::TypeBuilder<NoteSplash>& type) {
    type.name("NoteSplash").flags(0);
    type.field("colorSwap", &NoteSplash::colorSwap)
        .field("idleAnim", &NoteSplash::idleAnim)
        .field("textureLoaded", &NoteSplash::textureLoaded)
        .method("loadAnims", &NoteSplash::loadAnims)
        .method("setupNoteSplash", &NoteSplash::setupNoteSplash);
}
