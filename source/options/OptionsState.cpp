/*
 * Shows the list of options sections and opens the one accepted. The constructor copies the
 * labels, create() turns them into centred rows with a marker on each side, and update() moves the
 * selection or hands the chosen label to openSelectedSubstate(). That method looks the label up in
 * a table of actions, which either open an overlay on this screen or switch to another. Once a
 * switch has been asked for, leaving_ stops further input.
 */
#include "options/OptionsState.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/LoadingState.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"
#include "options/NotesSubState.h"
#include "options/VisualsUISubState.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <functional>
#include <map>

namespace options {

// Static, so the list opens on the item last selected when the player comes back to it.
int OptionsState::curSelected = 0;

void OptionsState::resetToDefaults() {
    curSelected = 0;
}

namespace {
// These texts are both what the player sees and the keys of actions(). A label changed here but
// not there still shows, but accepting it does nothing.
const std::vector<std::string> LABELS = {"Note Colors", "Controls",       "Adjust Delay and Combo",
                                         "Graphics",    "Visuals and UI", "Gameplay"};

struct Action {
    std::function<void(OptionsState&)> run;
    bool switchesScreen = false;
};

// The overlay is built when the action runs, not when the table is, so each opening gets a new
// object and only static members carry over from the last one.
template <class T> Action overlay() {
    return {[](OptionsState& s) { s.openSubState(std::make_shared<T>()); }};
}

// What accept does on each item.
const std::map<std::string, Action>& actions() {
    static const std::map<std::string, Action> table = {
        {"Note Colors", overlay<NotesSubState>()},
        {"Controls", overlay<ControlsSubState>()},
        {"Adjust Delay and Combo",
         {[](OptionsState&) {
              MusicBeatState::switchState(LoadingState::getNextState(makeState<NoteOffsetState>(), false));
          },
          true}},
        {"Graphics", overlay<GraphicsSettingsSubState>()},
        {"Visuals and UI", overlay<VisualsUISubState>()},
        {"Gameplay", overlay<GameplaySettingsSubState>()},
    };
    return table;
}
} // namespace

OptionsState::OptionsState(talvi::Dynamic transIn, talvi::Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {
    options = LABELS;
}

void OptionsState::create() {
    DiscordClient::changePresence("Options Menu", "");

    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->color = 0xD3FC2F;
    bg->setGraphicSize(int(bg->width * 1.1));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    for (size_t i = 0; i < options.size(); ++i) {
        auto item = std::make_shared<Alphabet>(0, 0, options[i], true, false);
        item->screenCenter();
        // Spreads the rows evenly around the screen's centre, 100 apart: with six items the first
        // is moved by (0 - 3) * 100 + 50 = -250 and the last by +250.
        item->y += (double(i) - double(options.size()) / 2) * 100 + 50;
        grpOptions->add(item);
    }

    selectorLeft = std::make_shared<Alphabet>(0, 0, ">", true, false);
    add(selectorLeft);
    selectorRight = std::make_shared<Alphabet>(0, 0, "<", true, false);
    add(selectorRight);

    // Needs the rows and both markers to exist, since it places the markers beside the selected
    // row. It also plays the scroll sound once on opening.
    changeSelection(0);
    ClientPrefs::saveSettings();
    MusicBeatState::create();
}

void OptionsState::closeSubState() {
    MusicBeatState::closeSubState();
    ClientPrefs::saveSettings();
}

void OptionsState::changeSelection(int change) {
    int count = int(options.size());
    curSelected += change;
    // curSelected must end up inside the list, because update() uses it to index options without a
    // check.
    curSelected = menukit::wrap(curSelected, count);
    if (auto item = Alphabet::highlightRows(*grpOptions, curSelected)) {
        // The markers follow the width of the row: for a row at x 400 that is 300 wide, they go to
        // 337 and 715.
        selectorLeft->setPosition(item->x - 63, item->y);
        selectorRight->setPosition(item->x + item->width + 15, item->y);
    }
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

void OptionsState::openSelectedSubstate(const std::string& label) {
    auto it = actions().find(label);
    if (it == actions().end()) return;
    // Set before the action runs, so that no later update can start a second switch. Overlays
    // leave it unset, as this screen takes input again after they close.
    if (it->second.switchesScreen) leaving_ = true;
    it->second.run(*this);
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    auto controls = get_controls();
    if (leaving_ || !controls) return;
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (controls->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        leaving_ = true;
        switchState(makeState<MainMenuState>());
        // Without this return, an accept pressed in the same frame would still open an item while
        // the screen is being left.
        return;
    }
    if (controls->ACCEPT()) {
        openSelectedSubstate(options[size_t(curSelected)]);
    }
}

void OptionsState::registerType(talvi::TypeBuilder<OptionsState>& type) {
    using talvi::Dynamic;
    type.name("options.OptionsState")
        .staticField("curSelected", &curSelected)
        .field("grpOptions", &OptionsState::grpOptions)
        .field("selectorLeft", &OptionsState::selectorLeft)
        .field("selectorRight", &OptionsState::selectorRight)
        .method("changeSelection", talvi::kinds<talvi::argkind::Int>(&OptionsState::changeSelection))
        .method("openSelectedSubstate", [](OptionsState& s, std::span<const Dynamic> a) {
            // A call without arguments passes an empty label, which matches no action and so does
            // nothing.
            s.openSelectedSubstate(a.empty() ? std::string() : a[0].toString());
            return Dynamic();
        });
}

} // namespace options
