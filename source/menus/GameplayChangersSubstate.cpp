/*
 * Turns a fixed table of modifiers into an overlay the player can scroll through and edit. The
 * constructor makes a GameplayOption for every table row, then gives each a label plus either a
 * checkbox or a value text, linked by the row number. From then on update moves the selection,
 * hands the remaining keys to the inherited list code and, on BACK, closes and saves.
 */
#include "menus/GameplayChangersSubstate.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/ClientPrefs.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <cmath>

namespace {
struct Row {
    const char* name;
    const char* variable;
    const char* type;
    double defaultValue;
    double step, min, max, speed;
};
// The modifiers offered, in row order; the bool rows take no step or range.
const Row ROWS[] = {
    {"Scroll Speed", "scrollspeed", "float", 1, 0.1, 0.5, 3, 1.5},
    {"Health Gain Multiplier", "healthgain", "float", 1, 0.1, 0, 5, 2.5},
    {"Health Loss Multiplier", "healthloss", "float", 1, 0.1, 0.5, 5, 2.5},
    {"Instakill on Miss", "instakill", "bool", 0, 0, 0, 0, 0},
    {"Practice Mode", "practice", "bool", 0, 0, 0, 0, 0},
    {"Botplay", "botplay", "bool", 0, 0, 0, 0, 0},
};

} // namespace

// Appends to optionsArray without clearing it, so it is meant to run once, from the constructor,
// before the rows are built.
void GameplayChangersSubstate::getOptions() {
    for (const auto& r : ROWS) {
        bool isBool = std::string(r.type) == "bool";
        // Bool rows get a real false instead of the table's 0, because GameplayOption::getValue
        // accepts only a bool for that kind.
        auto option = std::make_shared<GameplayOption>(
            r.name, r.variable, r.type, isBool ? talvi::Dynamic(false) : talvi::Dynamic(r.defaultValue));
        if (!isBool) {
            option->scrollSpeed = r.speed;
            option->minValue = r.min;
            option->maxValue = r.max;
            option->changeValue = r.step;
            option->displayFormat = "%vX";
        }
        optionsArray.push_back(option);
    }
}

GameplayChangersSubstate::GameplayChangersSubstate() {
    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    bg->alpha = 0.6;
    add(bg);
    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = std::make_shared<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = std::make_shared<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    getOptions();
    // The index i ties the parts of a row together: it is the label's targetY and the ID of its
    // box or text. Boxes and texts sit in separate groups, so with this table the texts carry IDs
    // 0 to 2 and the boxes 3 to 5.
    for (size_t i = 0; i < optionsArray.size(); ++i) {
        auto& option = *optionsArray[i];
        auto row = std::make_shared<Alphabet>(300, 70.0 * double(i), option.name, true, false, 0.05, 0.8);
        row->isMenuItem = true;
        row->targetY = double(i);
        grpOptions->add(row);
        if (option.get_type() == "bool") {
            auto box = std::make_shared<CheckboxThingie>(row->x - 105, row->y,
                                                         option.getValue() == talvi::Dynamic(true));
            box->sprTracker = row;
            box->offsetY = -60;
            box->ID = int(i);
            checkboxGroup->add(box);
        } else {
            auto text =
                std::make_shared<AttachedText>(option.getValue().toString(), row->width + 80, 0, true, 0.8);
            text->sprTracker = row;
            text->copyAlpha = true;
            text->ID = int(i);
            grpTexts->add(text);
            // The text is attached before it is refreshed, since GameplayOption::setText does
            // nothing while the option has no child.
            option.setChild(text);
            updateTextFrom(option);
        }
    }
    // A change of 0 applies the starting selection; it also plays the scroll sound as the overlay
    // opens.
    changeSelection(0);
    reloadCheckboxes();
}

void GameplayChangersSubstate::changeSelection(int change) {
    select(change);
    playSound("scrollMenu");
}

void GameplayChangersSubstate::update(double elapsed) {
    auto controls = get_controls();
    // Without controls the base class still updates, but no key is handled and nextAccept stands
    // still.
    if (!controls) {
        MusicBeatSubstate::update(elapsed);
        return;
    }
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (controls->BACK()) {
        close();
        ClientPrefs::saveSettings();
        playSound("cancelMenu");
        return; // nothing may change after the save
    }
    keys(*controls, elapsed);
    // Counts updates, not seconds, and stops at 0. It drops after keys has run, so keys sees the
    // value from before this step.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void GameplayChangersSubstate::registerType(talvi::TypeBuilder<GameplayChangersSubstate>& type) {
    type.name("GameplayChangersSubstate")
        .field("curSelected", &GameplayChangersSubstate::curSelected)
        .field("nextAccept", &GameplayChangersSubstate::nextAccept)
        .field("holdTime", &GameplayChangersSubstate::holdTime)
        .field("holdValue", &GameplayChangersSubstate::holdValue);
}
