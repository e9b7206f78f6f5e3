/*
 * Shows the picture for one achievement tag and, when sprTracker is set, follows that sprite. The
 * picture is chosen at construction and by changeAchievement; a later unlock or a direct write to
 * tag shows only after reloadAchievementImage runs.
 */
#include "menus/AttachedAchievement.h"

#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

AttachedAchievement::AttachedAchievement(double x_, double y_, const std::string& name)
    : FlxSprite(x_, y_), tag(name) {
    reloadAchievementImage();
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AttachedAchievement::changeAchievement(const std::string& newTag) {
    tag = newTag;
    reloadAchievementImage();
}

void AttachedAchievement::reloadAchievementImage() {
    int index = Achievements::getAchievementIndex(tag);
    // An unlocked tag the table lacks has no cell: it shows as locked.
    if (Achievements::isAchievementUnlocked(tag) && index >= 0) {
        // The sheet is cut into 150 by 150 cells and the table index picks one: index 3 shows the
        // fourth cell, held as a one-frame animation.
        loadGraphic(Paths::image("achievementgrid"), true, 150, 150);
        animation.add("icon", {index}, 0, false, false);
        animation.play("icon");
    } else {
        loadGraphic(Paths::image("lockedachievement"));
    }
    scale = {0.7, 0.7};
    // Fits the hitbox to the scaled picture: a 150 pixel cell at 0.7 becomes 105 wide.
    updateHitbox();
}

void AttachedAchievement::update(double elapsed) {
    if (sprTracker) setPosition(sprTracker->x - 130, sprTracker->y + 25);
    FlxSprite::update(elapsed);
}

void AttachedAchievement::registerType(talvi::TypeBuilder<AttachedAchievement>& type) {
    type.name("AttachedAchievement")
        .field("sprTracker", &AttachedAchievement::sprTracker)
        .field("tag", &AttachedAchievement::tag)
        .method("changeAchievement", &AttachedAchievement::changeAchievement, talvi::args("tag"))
        .method("reloadAchievementImage", &AttachedAchievement::reloadAchievementImage);
}
