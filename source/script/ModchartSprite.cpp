/*
 * Hands position and graphic to FlxSprite and registers the type for use by name; wasAdded is
 * exposed there, while addedTo is not registered.
 */
#include "script/ModchartSprite.h"

ModchartSprite::ModchartSprite(double x, double y, const std::string& graphic) : FlxSprite(x, y, graphic) {}

void ModchartSprite::registerType(talvi::TypeBuilder<ModchartSprite>& type) {
    type.name("ModchartSprite")
        .constructor<double, double, std::string>(talvi::args("x", "y", "graphic"),
                                                  talvi::defaults(0.0, 0.0, ""))
        .field("wasAdded", &ModchartSprite::wasAdded);
}
