/*
 * Builds the list once in create from the achievement table and the unlock map, then moves a
 * selection through it. The vectors options, achievementIndex and achievementArray are filled in
 * the same order, so one list position picks the name, the table row and the icon alike. update
 * passes the controls on to changeSelection, which turns the position into highlight, icon opacity
 * and description. The selection is static and carries over to the next visit.
 */
#include "menus/AchievementsMenuState.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/Achievements.h"
#include "menus/AttachedAchievement.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

int AchievementsMenuState::curSelected = 0;

void AchievementsMenuState::resetToDefaults() {
    curSelected = 0;
}

void AchievementsMenuState::create() {
    DiscordClient::changePresence("Achievements Menu", "");

    bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat3");
    add(bg);
    chess = std::make_shared<FlxBackdrop>(Paths::image("fpbg"), FlxAxes::X);
    chess->scrollFactor = {0, 0};
    chess->y -= 80;
    add(chess);
    chess->velocity.x = 20;
    overlay = std::make_shared<FlxSprite>();
    talvi::loadImage(*overlay, "awaov");
    add(overlay);
    overlay->alpha = 1;

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    const auto& table = Achievements::achievementsStuff;
    for (size_t i = 0; i < table.size(); ++i) {
        // A hidden row is listed once its tag is a key in the map, whatever the value; name or "?"
        // is decided separately below.
        if (!table[i].hidden || Achievements::achievementsMap.contains(table[i].tag)) {
            options.push_back(table[i].name);
            // Skipped rows shift the list against the table, so the table position is kept. With
            // the hidden first row left out, list position 0 stands for table row 1.
            achievementIndex.push_back(int(i));
        }
    }
    for (size_t k = 0; k < options.size(); ++k) {
        const auto& row = table[size_t(achievementIndex[k])];
        bool unlocked = Achievements::isAchievementUnlocked(row.tag);
        auto text =
            std::make_shared<Alphabet>(0, 210 + 100.0 * double(k), unlocked ? row.name : "?", false, false);
        text->isMenuItem = true;
        text->x += 280;
        text->targetY = double(k);
        grpOptions->add(text);
        auto icon = std::make_shared<AttachedAchievement>(text->x - 105, text->y, row.tag);
        // From the first update on, the icon takes its place from this text, and the position
        // given to the constructor no longer counts.
        icon->sprTracker = text;
        achievementArray.push_back(icon);
        add(icon);
    }

    descText = std::make_shared<FlxText>(150, 600, 980, "", 32);
    menukit::textStyle(*descText, 32, FlxTextAlign::CENTER);
    descText->scrollFactor = {0, 0};
    descText->setBorderSize(2.4);
    add(descText);

    // A step of 0 keeps the selection but sets the highlight, the opacities and the first
    // description, so it has to come after the rows and descText exist.
    changeSelection(0);
    MusicBeatState::create();
}

void AchievementsMenuState::changeSelection(int change) {
    int count = int(options.size());
    // An empty list has no row to index below, so it leaves the selection and the description
    // alone.
    if (count == 0) return;
    curSelected += change;
    curSelected = menukit::wrap(curSelected, count);
    Alphabet::highlightRows(*grpOptions, curSelected);
    for (size_t i = 0; i < achievementArray.size(); ++i)
        achievementArray[i]->alpha = int(i) == curSelected ? 1.0 : 0.6;
    descText->setText(
        Achievements::achievementsStuff[size_t(achievementIndex[size_t(curSelected)])].description);
}

void AchievementsMenuState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    auto controls = get_controls();
    if (!controls) return;
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (controls->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        switchState(makeState<MainMenuState>());
    }
}

void AchievementsMenuState::registerType(talvi::TypeBuilder<AchievementsMenuState>& type) {
    type.name("AchievementsMenuState")
        .staticField("curSelected", &curSelected)
        .method("changeSelection", &AchievementsMenuState::changeSelection, talvi::args("change"),
                talvi::defaults(0));
}
