/*
 * Registers the widget group's type name and its name field.
 */
#include "engine/ui/FlxUIGroup.h"

void FlxUIGroup::registerType(talvi::TypeBuilder<FlxUIGroup>& t) {
    t.name("flixel.addons.ui.FlxUIGroup").field("name", &FlxUIGroup::name);
}
