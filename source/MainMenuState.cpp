/*
 * Shows a table of items as text rows and lets the player walk and open them. create builds one
 * row per table entry, so a row's index is also its item's index, and changeItem restyles the rows
 * around the selection. update turns key presses into moves or a state switch. The selection is
 * static and therefore survives leaving the menu, while selectedSomethin belongs to one visit and
 * blocks input once a switch has begun.
 */
#include "MainMenuState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "Controls.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "MenuImage.h"
#include "Paths.h"
#include "TitleState.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

int MainMenuState::curSelected = 0;
std::string MainMenuState::talviEngineVersion = "0.5b";

const std::vector<MainMenuState::Item>& MainMenuState::items() {
    static const std::vector<Item> rows{
        {"story_mode", nullptr},
        {"freeplay", [] { return std::static_pointer_cast<FlxState>(makeState<FreeplayState>()); }},
    };
    return rows;
}

void MainMenuState::create() {
    DiscordClient::changePresence("In the Menus", "");
    Paths::currentModDirectory.clear();
    persistentUpdate = persistentDraw = true;

    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuBG");
    bg->setGraphicSize(int(bg->width * 1.175));
    // Scaling leaves the hitbox at its old size, so it is refreshed before centring, which works
    // from width and height.
    bg->updateHitbox();
    bg->screenCenter();
    bg->scrollFactor = {0, 0};
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    const auto& rows = items();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, 70.0 * double(i), rows[i].name, true, false);
        row->isMenuItem = true;
        row->targetY = double(i);
        menuItems.push_back(row);
        add(row);
    }
    // The static index may come from elsewhere, reflection included, so it is brought into range
    // before use.
    if (curSelected >= int(rows.size())) curSelected = 0;
    changeItem(0);
    MusicBeatState::create();
}

// Steps past either end wrap: with two rows, -1 from row 0 gives row 1, and +1 from row 1 gives
// row 0. A change of 0 only restyles. Rows take their distance from the selection as targetY, so
// with row 1 selected row 0 gets -1.
void MainMenuState::changeItem(int change) {
    int count = int(menuItems.size());
    if (count == 0) return;
    curSelected += change;
    if (curSelected >= count) curSelected = 0;
    if (curSelected < 0) curSelected = count - 1;
    for (int i = 0; i < count; ++i) {
        menuItems[size_t(i)]->targetY = i - curSelected;
        menuItems[size_t(i)]->alpha = i == curSelected ? 1.0 : 0.6;
    }
}

void MainMenuState::update(double elapsed) {
    auto music = FlxG::sound.music;
    // Fades the music in by 0.5 per second until it reaches 0.8, about 1.6 seconds from silence.
    if (music && music->getVolume() < 0.8) music->setVolume(music->getVolume() + 0.5 * elapsed);
    auto controls = get_controls();
    if (!selectedSomethin && controls) {
        if (controls->UI_UP_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(-1);
        }
        if (controls->UI_DOWN_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(1);
        }
        if (controls->BACK()) {
            selectedSomethin = true;
            FlxG::sound.play(Paths::sound("cancelMenu"));
            switchState(makeState<TitleState>());
        } else if (controls->ACCEPT()) {
            const auto& item = items()[size_t(curSelected)];
            // The input lock is set only when there is a screen to open, so an item without one
            // leaves the menu usable.
            if (item.open) {
                selectedSomethin = true;
                FlxG::sound.play(Paths::sound("confirmMenu"));
                switchState(item.open());
            } else {
                talvi::trace("the " + item.name + " item has no screen yet");
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void MainMenuState::resetToDefaults() {
    curSelected = 0;
}

void MainMenuState::registerType(talvi::TypeBuilder<MainMenuState>& type) {
    type.name("MainMenuState")
        .staticField("curSelected", &curSelected)
        .staticField("talviEngineVersion", &talviEngineVersion)
        .field("selectedSomethin", &MainMenuState::selectedSomethin);
}
