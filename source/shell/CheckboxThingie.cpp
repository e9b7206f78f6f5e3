/*
 * Plays a check box through a switching clip and then a resting clip. set_daValue starts the
 * switch, the finish callback passes the ended clip's name to animationFinished, and that plays
 * the matching resting clip. Both methods choose by clip name, and each clip is started together
 * with its own sprite offset.
 */
#include "shell/CheckboxThingie.h"

#include "engine/dyn/ArgKinds.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

CheckboxThingie::CheckboxThingie(double x_, double y_, bool checked) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("checkboxanim"));
    animation.addByPrefix("unchecked", "checkbox0", 24, false);
    animation.addByPrefix("unchecking", "checkbox anim reverse", 24, false);
    animation.addByPrefix("checking", "checkbox anim0", 24, false);
    animation.addByPrefix("checked", "checkbox finish", 24, false);
    antialiasing = ClientPrefs::globalAntialiasing;
    setGraphicSize(double(int(0.9 * width)));
    updateHitbox();
    // Passing a switching clip's name jumps straight to its resting clip, so a new box shows no
    // transition; set_daValue below then finds that clip current and only stores the value. This
    // must follow updateHitbox, which overwrites offset.
    animationFinished(checked ? "checking" : "unchecking");
    animation.finishCallback = [this](const std::string& name) { animationFinished(name); };
    daValue_ = set_daValue(checked);
}

bool CheckboxThingie::set_daValue(bool check) {
    auto current = animation.name();
    if (check) {
        // A repeated value does not restart the clip, while a flip in mid-switch starts the
        // opposite one at once.
        if (current != "checked" && current != "checking") {
            animation.play("checking", true);
            offset = {34, 25};
        }
    } else if (current != "unchecked" && current != "unchecking") {
        animation.play("unchecking", true);
        offset = {25, 28};
    }
    daValue_ = check;
    return check;
}

void CheckboxThingie::animationFinished(const std::string& name) {
    if (name == "checking") {
        animation.play("checked", true);
        offset = {3, 12};
    } else if (name == "unchecking") {
        animation.play("unchecked", true);
        offset = {0, 2};
    }
}

void CheckboxThingie::update(double elapsed) {
    if (sprTracker) {
        // With zero offsets, a row at x 200, y 100 puts the box at 70, 130.
        setPosition(sprTracker->x - 130 + offsetX, sprTracker->y + 30 + offsetY);
        if (copyAlpha) alpha = sprTracker->alpha.get();
    }
    FlxSprite::update(elapsed);
}

void CheckboxThingie::registerType(talvi::TypeBuilder<CheckboxThingie>& type) {
    using talvi::Dynamic;
    type.name("CheckboxThingie")
        .field("sprTracker", &CheckboxThingie::sprTracker)
        .property("daValue", &CheckboxThingie::daValue,
                  [](CheckboxThingie& c, const Dynamic& v) { c.set_daValue(v.asBool()); })
        .field("copyAlpha", &CheckboxThingie::copyAlpha)
        .field("offsetX", &CheckboxThingie::offsetX)
        .field("offsetY", &CheckboxThingie::offsetY)
        .method("set_daValue", talvi::kinds<talvi::argkind::Flag>(&CheckboxThingie::set_daValue))
        .method("animationFinished", talvi::kinds<talvi::argkind::Text>(&CheckboxThingie::animationFinished));
}
