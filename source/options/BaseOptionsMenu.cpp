/*
 * Turns a list of options into a scrolling menu page with a value or checkbox beside each row and
 * a description box below. addOption() and addOptions() fill optionsArray first; build() then
 * makes one row per entry, so options added after it get no row. The position in optionsArray
 * links everything: it is the row's place, the widget's ID and the meaning of curSelected.
 * update() turns key presses into changeSelection() calls and passes the controls on to keys().
 */
#include "options/BaseOptionsMenu.h"

#include "content/Character.h"
#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/ArgKinds.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace options {

BaseOptionsMenu::BaseOptionsMenu() = default;

void BaseOptionsMenu::addOption(std::shared_ptr<Option> option) {
    optionsArray.push_back(std::move(option));
}

// A null field leaves the Option's own default in place, while a zero is a real value and is
// applied: a minValue of 0 sets a lower limit of 0. An empty choice list is passed on as no list
// at all.
void BaseOptionsMenu::addOptions(std::span<const OptionRow> rows) {
    for (const auto& row : rows) {
        std::optional<std::vector<std::string>> choices;
        if (!row.choices.empty()) choices = row.choices;
        auto option = std::make_shared<Option>(row.name, row.description, row.variable, row.type,
                                               row.defaultValue, choices);
        if (!row.scrollSpeed.isNull()) option->scrollSpeed = row.scrollSpeed.asFloat();
        if (!row.minValue.isNull()) option->minValue = row.minValue;
        if (!row.maxValue.isNull()) option->maxValue = row.maxValue;
        if (!row.changeValue.isNull()) option->changeValue = row.changeValue;
        if (!row.decimals.isNull()) option->decimals = row.decimals.asInt();
        if (row.displayFormat) option->displayFormat = row.displayFormat;
        option->showBoyfriend = row.showBoyfriend;
        // The handler is copied into the closure, so the row need not outlive this call. The menu
        // is captured by plain pointer, so the option's callback must not run after the menu is
        // gone.
        if (row.onChange) option->onChange = [this, handler = row.onChange] { handler(*this); };
        addOption(option);
    }
}

void BaseOptionsMenu::build() {
    // Names set before build() are kept; the defaults only fill gaps.
    if (!title) title = "Options";
    if (!rpcTitle) rpcTitle = "Options Menu";
    DiscordClient::changePresence(*rpcTitle, "");

    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->color = 0xEA71FD;
    bg->setGraphicSize(int(bg->width * 1.1));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    // The groups are added while still empty to fix the drawing order. Rows, values and checkboxes
    // put into them later still draw beneath the description box and its text.
    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = std::make_shared<FlxTypedGroup<AttachedText>>();
    add(grpTexts);
    checkboxGroup = std::make_shared<FlxTypedGroup<CheckboxThingie>>();
    add(checkboxGroup);

    // A single pixel that changeSelection() stretches to fit each description.
    descBox = std::make_shared<FlxSprite>();
    descBox->makeGraphic(1, 1, 0xFF000000);
    descBox->alpha = 0.6;
    add(descBox);

    auto titleText = std::make_shared<Alphabet>(0, 0, *title, true, false, 0, 0.6);
    titleText->x += 60;
    titleText->y += 40;
    titleText->alpha = 0.4;
    add(titleText);

    descText = std::make_shared<FlxText>(50, 600, 1180, "", 32);
    menukit::textStyle(*descText, 32, FlxTextAlign::CENTER);
    descText->scrollFactor = {0, 0};
    descText->setBorderSize(2.4);
    add(descText);

    // Rows start 70 pixels apart. A bool option gets a checkbox and any other type a text with its
    // value.
    for (size_t i = 0; i < optionsArray.size(); ++i) {
        auto& option = *optionsArray[i];
        auto row = std::make_shared<Alphabet>(0, 70.0 * double(i), option.name, false, false);
        row->isMenuItem = true;
        row->x += 300;
        row->targetY = double(i);
        grpOptions->add(row);
        if (option.get_type() == "bool") {
            auto box =
                std::make_shared<CheckboxThingie>(row->x - 105, row->y, option.getValue() == Dynamic(true));
            box->sprTracker = row;
            // Each widget group holds only its own kind, so a place in the group is not an option
            // index. With bool, int, bool the second checkbox sits at place 1 but carries ID 2.
            box->ID = int(i);
            checkboxGroup->add(box);
        } else {
            row->x -= 80;
            auto text = std::make_shared<AttachedText>(option.getValue().toString(), row->width + 80);
            text->sprTracker = row;
            text->copyAlpha = true;
            text->ID = int(i);
            grpTexts->add(text);
            option.setChild(text);
        }
        // Read after the branch above, which moves a value row 80 pixels left of a checkbox row.
        row->forceX = row->x; // a menu row glides only vertically here
        // One character serves all options that ask for it. It starts hidden, and
        // changeSelection(0) below decides whether it shows.
        if (option.showBoyfriend && !boyfriend) reloadBoyfriend();
        updateTextFrom(option);
    }
    changeSelection(0);
    reloadCheckboxes();
}

// Leaves early on an empty list, since curSelected would index nothing. A change of 0 moves
// nothing but refreshes the description, as build() does on opening.
void BaseOptionsMenu::changeSelection(int change) {
    int count = int(optionsArray.size());
    if (count == 0) return;
    select(change);
    auto& selected = *optionsArray[size_t(curSelected)];

    descText->setText(selected.description);
    // Centred after the text is set, because the height depends on it. A text 40 high on a
    // 720-high screen goes to 340 and then down to 610.
    descText->screenCenter(FlxAxes::Y);
    descText->y += 270;

    // The box starts 10 pixels left of and above the text and is 20 wider and 25 taller.
    // updateHitbox() has to follow the resize so that the stretched pixel lines up with its
    // position.
    descBox->setPosition(descText->x - 10, descText->y - 10);
    descBox->setGraphicSize(int(descText->width + 20), int(descText->height + 25));
    descBox->updateHitbox();

    if (boyfriend) boyfriend->visible = selected.showBoyfriend;
    playSound("scrollMenu");
}

// The old character leaves the scene before it is destroyed, so the scene never holds a dead
// member. Its visibility carries over to the new one; a first load starts hidden.
void BaseOptionsMenu::reloadBoyfriend() {
    bool wasVisible = false;
    if (boyfriend) {
        wasVisible = boyfriend->visible;
        boyfriend->kill();
        remove(boyfriend);
        boyfriend->destroy();
    }
    boyfriend = std::make_shared<Character>(840, 170, "bf", true);
    boyfriend->setGraphicSize(int(boyfriend->width * 0.75));
    boyfriend->updateHitbox();
    boyfriend->dance();
    // Place 1 is just above the background and behind the option rows, so the background must
    // already have been added.
    insert(1, boyfriend);
    boyfriend->visible = wasVisible;
}

void BaseOptionsMenu::update(double elapsed) {
    auto controls = get_controls();
    if (controls && !optionsArray.empty()) {
        // The selection moves before keys() runs, so keys() works on the newly chosen option in
        // the same frame.
        if (controls->UI_UP_P()) changeSelection(-1);
        if (controls->UI_DOWN_P()) changeSelection(1);
        if (controls->BACK()) {
            close();
            playSound("cancelMenu");
        }
        keys(*controls, elapsed);
    }
    if (boyfriend && boyfriend->animation.finished()) boyfriend->dance();
    // Counts updates, not seconds, and stops at zero.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void BaseOptionsMenu::registerType(talvi::TypeBuilder<BaseOptionsMenu>& type) {
    type.name("options.BaseOptionsMenu")
        .field("curOption", &BaseOptionsMenu::curOption)
        .field("curSelected", &BaseOptionsMenu::curSelected)
        .field("grpOptions", &BaseOptionsMenu::grpOptions)
        .field("checkboxGroup", &BaseOptionsMenu::checkboxGroup)
        .field("grpTexts", &BaseOptionsMenu::grpTexts)
        .field("boyfriend", &BaseOptionsMenu::boyfriend)
        .field("descBox", &BaseOptionsMenu::descBox)
        .field("descText", &BaseOptionsMenu::descText)
        .field("nextAccept", &BaseOptionsMenu::nextAccept)
        .field("holdTime", &BaseOptionsMenu::holdTime)
        .field("holdValue", &BaseOptionsMenu::holdValue)
        .method("changeSelection", talvi::kinds<talvi::argkind::Int>(&BaseOptionsMenu::changeSelection));
}

} // namespace options
