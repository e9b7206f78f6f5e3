/*
 * Builds the editor list and the mod folder bar, and turns key presses into state switches.
 * create() lays out the rows and gathers the folders, then calls changeDirectory() and
 * changeSelection() once with no step so that label and indices are settled before the first
 * frame. From then on update() reads the controls, moves curSelected or curDirectory, and hands
 * the chosen row's text to open(). The row texts double as the keys that open() compares, so both
 * places have to agree.
 */
#include "editors/MasterEditorMenu.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"

#include "content/Character.h"
#include "content/WeekData.h"
#include "controls/Controls.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/FreeplayState.h"
#include "menus/LoadingState.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>

// Built on the first call and shared after that; the constructor copies it into options, so each
// menu has its own list.
const std::vector<std::string>& MasterEditorMenu::entryTexts() {
    static const std::vector<std::string> texts{"Week Editor",      "Menu Character Editor",
                                                "Dialogue Editor",  "Dialogue Portrait Editor",
                                                "Character Editor", "Chart Editor"};
    return texts;
}

MasterEditorMenu::MasterEditorMenu(talvi::Dynamic transIn, talvi::Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), options(entryTexts()) {}

void MasterEditorMenu::create() {
    FlxG::camera->bgColor = 0xFF000000;
    DiscordClient::changePresence("Editors Main Menu", "");

    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->scrollFactor = {0, 0};
    bg->color = 0xFF353535;
    add(bg);

    grpTexts = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpTexts);
    for (size_t i = 0; i < options.size(); ++i) {
        // Rows start 70 pixels apart: y is 30, 100, 170 and so on. targetY carries the row's index
        // rather than a pixel position.
        auto text = std::make_shared<Alphabet>(0, 30 + 70.0 * double(i), options[i], true, false);
        text->isMenuItem = true;
        text->targetY = double(i);
        grpTexts->add(text);
    }

    auto bar = std::make_shared<FlxSprite>(0, FlxG::height - 42);
    bar->makeGraphic(FlxG::width, 42, 0xFF000000);
    bar->alpha = 0.6;
    add(bar);
    // Added after the bar, so the label is drawn on top of it.
    directoryTxt = std::make_shared<FlxText>(bar->x, bar->y + 4, FlxG::width, "", 32);
    menukit::textStyle(*directoryTxt, 32, FlxTextAlign::CENTER, FlxColor::WHITE, false);
    directoryTxt->scrollFactor = {0, 0};
    add(directoryTxt);

    // Folders go in behind the empty entry 0, so a position in directories is directly a value for
    // curDirectory.
    for (const auto& folder : Paths::getModDirectories())
        directories.push_back(folder);
    // With folders "a" and "b" and "b" current, the find lands on index 2. A current folder that
    // is not in the list leaves curDirectory at 0.
    auto found = std::find(directories.begin(), directories.end(), Paths::currentModDirectory);
    if (found != directories.end()) curDirectory = int(found - directories.begin());

    // Both calls use a step of 0. changeDirectory() writes to directoryTxt and indexes
    // directories, so it has to come after both are set up.
    changeDirectory();
    changeSelection();
    MusicBeatState::create();
}

void MasterEditorMenu::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    curSelected += change;
    curSelected = menukit::wrap(curSelected, int(options.size()));
}

// The list holds at least the empty entry, so there is an element to show even when no mod folder
// exists.
void MasterEditorMenu::changeDirectory(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    curDirectory += change;
    curDirectory = menukit::wrap(curDirectory, int(directories.size()));
    // Runs before the assignment below, so a chosen folder is the last thing written to
    // Paths::currentModDirectory here. Entry 0 assigns nothing and keeps what this call left.
    WeekData::setDirectoryFromWeek();
    std::string text;
    const std::string& folder = directories[size_t(curDirectory)];
    if (folder.empty()) {
        text = "< No Mod Directory Loaded >";
    } else {
        Paths::currentModDirectory = folder;
        text = "< Loaded Mod Directory: " + folder + " >";
    }
    // Only the label is upper-cased; Paths gets the folder in its own spelling. The unsigned char
    // parameter matters because toupper is undefined for negative values, which bytes of non-ASCII
    // names can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    directoryTxt->setText(text);
}

// A text that matches no branch opens nothing.
void MasterEditorMenu::open(const std::string& entry) {
    if (entry == "Character Editor")
        LoadingState::loadAndSwitchState(makeState<CharacterEditorState>(Character::DEFAULT_CHARACTER, false),
                                         false);
    else if (entry == "Chart Editor")
        LoadingState::loadAndSwitchState(makeState<ChartingState>(), false);
    else if (entry == "Dialogue Editor")
        LoadingState::loadAndSwitchState(makeState<DialogueEditorState>(), false);
    else if (entry == "Dialogue Portrait Editor")
        LoadingState::loadAndSwitchState(makeState<DialogueCharacterEditorState>(), false);
    else if (entry == "Menu Character Editor")
        switchState(makeState<MenuCharacterEditorState>());
    else if (entry == "Week Editor")
        switchState(makeState<WeekEditorState>());
}

void MasterEditorMenu::update(double elapsed) {
    // Without controls the input is skipped, but the rows and the base class still get their
    // update.
    if (auto controls = get_controls()) {
        if (controls->UI_UP_P()) changeSelection(-1);
        if (controls->UI_DOWN_P()) changeSelection(1);
        if (controls->UI_LEFT_P()) changeDirectory(-1);
        if (controls->UI_RIGHT_P()) changeDirectory(1);
        // BACK and ACCEPT in one frame: one switch, the first.
        if (controls->BACK()) {
            switchState(makeState<MainMenuState>());
        } else if (controls->ACCEPT()) {
            open(options[size_t(curSelected)]);
            // Mutes the music without stopping it; the pointer is empty when no music was started.
            if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
            FreeplayState::destroyFreeplayVocals();
        }
    }
    // Comes after the input, so the highlight follows a selection made in this same frame.
    Alphabet::highlightRows(*grpTexts, curSelected);
    MusicBeatState::update(elapsed);
}

void MasterEditorMenu::registerType(talvi::TypeBuilder<MasterEditorMenu>& type) {
    type.name("MasterEditorMenu").constructor<>();
    // A member pointer carries no default arguments, so the 0 from the header is given again for
    // callers that pass nothing.
    type.field("options", &MasterEditorMenu::options)
        .field("grpTexts", &MasterEditorMenu::grpTexts)
        .field("directories", &MasterEditorMenu::directories)
        .field("curSelected", &MasterEditorMenu::curSelected)
        .field("curDirectory", &MasterEditorMenu::curDirectory)
        .field("directoryTxt", &MasterEditorMenu::directoryTxt)
        .method("changeSelection", &MasterEditorMenu::changeSelection, talvi::args("change"),
                talvi::defaults(0))
        .method("changeDirectory", &MasterEditorMenu::changeDirectory, talvi::args("change"),
                talvi::defaults(0));
}
