/*
 * Hands position and graphic straight to FlxSprite and exposes wasAdded to reflection.
 */
#include "ModchartSprite.h"

ModchartSprite::ModchartSprite(double x, double y, const std::string& graphic) : FlxSprite(x, y, graphic) {}

void ModchartSprite::registerType(talvi::TypeBuilder<ModchartSprite>& type) {
    type.name("ModchartSprite").field("wasAdded", &ModchartSprite::wasAdded);
}
