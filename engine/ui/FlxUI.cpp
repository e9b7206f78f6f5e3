/*
 * Links widgets to the UI screen on top, which holds the focus; without such a screen, events are
 * dropped and the mouse is free for every widget.
 */
#include "engine/ui/FlxUI.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxSubState.h"
#include "engine/ui/FlxUIState.h"

FlxUIState* FlxUI::uiState() {
    if (!FlxG::game || !FlxG::game->state) return nullptr;
    // The links run from the outer state inwards, so the chain is collected and then searched
    // backwards. An overlay that is not a UI screen is passed over.
    std::vector<FlxState*> chain;
    for (FlxState* s = FlxG::game->state.get(); s; s = s->subState.get())
        chain.push_back(s);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* ui = dynamic_cast<FlxUIState*>(*it)) return ui;
    return nullptr;
}

void FlxUI::event(const std::string& name, const std::shared_ptr<FlxBasic>& sender,
                  const talvi::Dynamic& data, const std::vector<talvi::Dynamic>& params) {
    if (auto* s = uiState()) s->getEvent(name, sender, data, params);
}

void FlxUI::forceFocus(bool on, const std::shared_ptr<FlxBasic>& widget) {
    auto* s = uiState();
    if (!s) return;
    // Turning focus off works only for the widget that holds it, so a late release cannot take the
    // focus from another.
    if (on)
        s->uiFocus = widget;
    else if (s->uiFocus.lock() == widget)
        s->uiFocus.reset();
}

std::shared_ptr<FlxBasic> FlxUI::focused() {
    auto* s = uiState();
    return s ? s->uiFocus.lock() : nullptr;
}

bool FlxUI::mouseAllowed(const FlxBasic* owner) {
    auto f = focused();
    return !f || f.get() == owner;
}

void FlxUI::registerType(talvi::TypeBuilder<FlxUI>& t) {
    t.name("flixel.addons.ui.FlxUI");
}
