/*
 * Copies a tracked sprite's position, angle and alpha onto a text after the text's own update, and
 * exposes the tracker and both offsets to reflection.
 */
#include "editors/AttachedFlxText.h"

namespace editors {

AttachedFlxText::AttachedFlxText(double x_, double y_, double fieldWidth, const std::string& text, int size,
                                 bool embeddedFont)
    : FlxText(x_, y_, fieldWidth, text, size, embeddedFont) {}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    // Without a tracker the text keeps the position, angle and alpha it already has.
    if (!sprTracker) return;
    setPosition(sprTracker->x + xAdd, sprTracker->y + yAdd);
    angle = sprTracker->angle;
    alpha = sprTracker->alpha.get();
}

void AttachedFlxText::registerType(talvi::TypeBuilder<AttachedFlxText>& t) {
    t.name("editors.AttachedFlxText")
        .field("sprTracker", &AttachedFlxText::sprTracker)
        .field("xAdd", &AttachedFlxText::xAdd)
        .field("yAdd", &AttachedFlxText::yAdd);
}

} // namespace editors
