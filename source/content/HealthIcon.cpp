/*
 * Shows a character's icon, optionally beside another sprite. changeIcon() resolves a name to an
 * image through iconImage(), loads it as 150 by 150 cells and registers a single animation under
 * the character's name, which char_ then remembers; update() follows the tracked sprite.
 */
#include "content/HealthIcon.h"

#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/dyn/Reflect.h"
#include "engine/sys/Trace.h"

#include <variant>

using talvi::Dynamic;

HealthIcon::HealthIcon(const std::string& character, bool isPlayer_) : FlxSprite(0, 0) {
    isOldIcon = character == "bf-old";
    isPlayer = isPlayer_;
    changeIcon(character);
    scrollFactor.set(0, 0);
}

std::string HealthIcon::iconImage(const std::string& character) {
    std::string name = "icons/" + character;
    // For "bf" the order is icons/bf, icons/icon-bf, icons/icon-face.
    if (!Paths::fileExists("images/" + name + ".png", "IMAGE")) name = "icons/icon-" + character;
    if (!Paths::fileExists("images/" + name + ".png", "IMAGE")) name = "icons/icon-face";
    return name;
}

void HealthIcon::changeIcon(const std::string& character) {
    if (character == char_) return;
    std::string name = iconImage(character);
    loadGraphic(Paths::image(name), true, 150, 150);
    // An icon file that is there but cannot be read shows the face, not nothing.
    if (numFrames() == 0 && name != "icons/icon-face") {
        talvi::trace("icon image images/" + name + ".png could not be loaded; using icons/icon-face");
        loadGraphic(Paths::image("icons/icon-face"), true, 150, 150);
    }
    // At a rate of 0 the three frames do not advance by themselves.
    animation.add(character, {0, 1, 2}, 0, false, isPlayer);
    animation.play(character);
    char_ = character;
    antialiasing = ClientPrefs::globalAntialiasing;
    // The length test keeps size() - 6 from wrapping round on short names; "bf-pixel" matches and
    // loses its smoothing.
    if (character.size() >= 6 && character.compare(character.size() - 6, 6, "-pixel") == 0)
        antialiasing = false;
}

void HealthIcon::swapOldIcon() {
    isOldIcon = !isOldIcon;
    // An icon built for "dad" goes to bf-old on the first call and to bf on the second, not back
    // to dad.
    changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::update(double elapsed) {
    FlxSprite::update(elapsed);
    // A tracked sprite at x 100, y 50 and 200 wide puts the icon at 310, 20. Once it is gone, the
    // icon stays put.
    if (auto t = sprTracker.lock()) setPosition(t->x + t->width + 10, t->y - 30);
}

void HealthIcon::updateHitbox() {
    FlxSprite::updateHitbox();
    // Must follow the base call, which sets offset itself; missing entries count as 0.
    offset.x = iconOffsets.size() > 0 ? iconOffsets[0] : 0;
    offset.y = iconOffsets.size() > 1 ? iconOffsets[1] : 0;
}

void HealthIcon::registerType(talvi::TypeBuilder<HealthIcon>& type) {
    type.name("HealthIcon")
        .flags(0)
        .constructor<std::string, bool>(talvi::args("char", "isPlayer"), talvi::defaults("bf", false));
    type.field("sprTracker", &HealthIcon::sprTracker)
        .field("isOldIcon", &HealthIcon::isOldIcon)
        .field("isPlayer", &HealthIcon::isPlayer)
        .property(
            "char", [](HealthIcon& h) { return h.char_; },
            [](HealthIcon& h, const Dynamic& v) { h.char_ = v.isString() ? *v.stringPtr() : v.toString(); })
        .field("iconOffsets", &HealthIcon::iconOffsets)
        .method("changeIcon", &HealthIcon::changeIcon)
        .method("getCharacter", [](HealthIcon& h, std::span<const Dynamic>) { return Dynamic(h.char_); })
        .method("swapOldIcon", &HealthIcon::swapOldIcon)
        .method("update", &HealthIcon::update)
        .method("updateHitbox", &HealthIcon::updateHitbox);
}
