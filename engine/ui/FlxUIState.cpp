/*
 * Gives screens a default getEvent that ignores its arguments, so a screen overrides it only to
 * react to its widgets.
 */
#include "engine/ui/FlxUIState.h"

void FlxUIState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                          const talvi::Dynamic& data, const std::vector<talvi::Dynamic>& params) {
    (void)id, (void)sender, (void)data, (void)params;
}

void FlxUIState::registerType(talvi::TypeBuilder<FlxUIState>& t) {
    t.name("flixel.addons.ui.FlxUIState");
}
