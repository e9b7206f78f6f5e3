/*
 * Builds an achievement pop-up from a table row and runs its life on a timer. The constructor lays
 * out the parts, puts them on the given camera or the default ones, and starts the fade at once.
 * Each tween's completion starts the next stage, ending in onFinish, while destroy can stop the
 * chain at any point.
 */
#include "menus/AchievementObject.h"

#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"
#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

namespace {
// The closures hold the group by reference, so the tween must not outlive it; fadeIn ties it to
// the life token for that reason.
std::vector<TweenProperty> alphaTo(AchievementObject& group, double to) {
    return {{"alpha", [&group] { return group.alpha.get(); }, [&group](double v) { group.alpha = v; }, to}};
}
} // namespace

AchievementObject::AchievementObject(const std::string& name, std::shared_ptr<FlxCamera> camera)
    : FlxSpriteGroup(0, 0, 0) {
    ClientPrefs::saveSettings();
    const AchievementEntry* row = Achievements::row(name);

    background = std::make_shared<FlxSprite>(60, 50);
    background->makeGraphic(420, 120, 0xFF000000);

    icon = std::make_shared<FlxSprite>(background->x + 10, background->y + 10);
    if (row) {
        icon->loadGraphic(Paths::image("achievementgrid"), true, 150, 150);
        icon->animation.add("icon", {Achievements::getAchievementIndex(name)}, 0, false, false);
        icon->animation.play("icon");
    } else {
        // A tag the table lacks has no cell of its own: the common locked picture stands in.
        icon->loadGraphic(Paths::image("lockedachievement"));
    }
    // A 150-pixel cell shrinks to 100, leaving a 10-pixel margin above and below in the 120-pixel
    // box. updateHitbox must follow, because the text is placed from icon->width: 70 + 100 + 20
    // puts the name at x = 190.
    icon->setGraphicSize(int(icon->width * (2.0 / 3.0)));
    icon->updateHitbox();
    icon->antialiasing = ClientPrefs::globalAntialiasing;

    nameText =
        std::make_shared<FlxText>(icon->x + icon->width + 20, icon->y + 16, 280, row ? row->name : "", 16);
    menukit::textStyle(*nameText, 16, FlxTextAlign::LEFT, FlxColor::WHITE, false);
    descText = std::make_shared<FlxText>(nameText->x, nameText->y + 32, 280, row ? row->description : "", 16);
    menukit::textStyle(*descText, 16, FlxTextAlign::LEFT, FlxColor::WHITE, false);

    background->scrollFactor = icon->scrollFactor = nameText->scrollFactor = descText->scrollFactor = {0, 0};
    scrollFactor = {0, 0};

    add(background);
    add(nameText);
    add(descText);
    add(icon);

    std::vector<std::shared_ptr<FlxCamera>> list;
    if (camera)
        list = {camera};
    else
        list = FlxCamera::defaultCameras;
    alpha = 0;
    background->cameras = list;
    nameText->cameras = list;
    descText->cameras = list;
    icon->cameras = list;
    sync();
    fadeIn();
}

// Half a second in, 2.5 seconds held, half a second out: onFinish comes about 3.5 seconds after
// the start.
void AchievementObject::fadeIn() {
    // The pop-up is not owned by anyone yet: the tweens live as long as this token.
    std::weak_ptr<const void> life = life_;
    TweenOptions in;
    in.onComplete = [this, life](FlxTween&) {
        if (life.expired()) return;
        TweenOptions out;
        out.startDelay = 2.5;
        out.onComplete = [this, life](FlxTween&) {
            if (life.expired()) return;
            // Cleared before onFinish, so a callback that calls destroy finds no finished tween to
            // cancel.
            alphaTween = nullptr;
            if (onFinish) onFinish();
        };
        alphaTween = FlxTween::tween(life, alphaTo(*this, 0), 0.5, out);
    };
    alphaTween = FlxTween::tween(life, alphaTo(*this, 1), 0.5, in);
}

void AchievementObject::destroy() {
    if (alphaTween) {
        alphaTween->cancel();
        alphaTween = nullptr;
    }
    // Expires the token, so a completion callback that still arrives returns before touching
    // members.
    life_.reset();
    FlxSpriteGroup::destroy();
}

void AchievementObject::registerType(talvi::TypeBuilder<AchievementObject>& type) {
    type.name("AchievementObject");
}
