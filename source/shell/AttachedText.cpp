/*
 * Lays its text out at once, never typed by the constructor, and on each update moves to
 * sprTracker plus the offset before running the Alphabet update.
 */
#include "shell/AttachedText.h"

AttachedText::AttachedText(const std::string& text_, double ox, double oy, bool bold, double scale)
    : Alphabet(0, 0, text_, bold, false, 0.05, scale), offsetX(ox), offsetY(oy) {
    isMenuItem = false;
}

void AttachedText::update(double elapsed) {
    if (sprTracker) {
        setPosition(sprTracker->x + offsetX, sprTracker->y + offsetY);
        if (copyVisible) visible = sprTracker->visible;
        if (copyAlpha) alpha = sprTracker->alpha.get();
    }
    // Runs last, so if isMenuItem is switched on, the menu easing changes the position set above.
    Alphabet::update(elapsed);
}

void AttachedText::registerType(talvi::TypeBuilder<AttachedText>& type) {
    type.name("AttachedText")
        .field("offsetX", &AttachedText::offsetX)
        .field("offsetY", &AttachedText::offsetY)
        .field("sprTracker", &AttachedText::sprTracker)
        .field("copyVisible", &AttachedText::copyVisible)
        .field("copyAlpha", &AttachedText::copyAlpha);
}
