/*
 * Edits one character record, characterFile, and shows it live in one of three slots. Widgets and
 * arrow keys write to the record; reloadSelectedCharacter() and updateOffset() read it back onto
 * the selected slot. Picking another type puts the defaults back in all slots and then lays the
 * record over the new one. Loading swaps the whole record, saving writes it out as JSON. create()
 * must make the record before the widgets, which take their first texts from it, and the widgets
 * before the first updateCharTypeBox().
 */
#include "editors/MenuCharacterEditorState.h"

#include "editors/EditorFiles.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/MenuCharacter.h"
#include "menus/TitleState.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <cctype>

using talvi::Dynamic;

MenuCharacterEditorState::MenuCharacterEditorState(Dynamic transIn, Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

MenuCharacterEditorState::~MenuCharacterEditorState() = default;

// Usable once create() has filled the group, and with curTypeSelected from 0 to 2, since it is
// used as an index as it stands.
std::shared_ptr<MenuCharacter> MenuCharacterEditorState::selected() const {
    return grpWeekCharacters->members[size_t(curTypeSelected)];
}

void MenuCharacterEditorState::create() {
    const double W = FlxG::width;
    // The starting record, with position as x then y. It has to exist before addCharacterUI()
    // reads the image and animation names.
    characterFile = Dynamic::object({{"idle_anim", "M Dad Idle"},
                                     {"image", "Menu_Dad"},
                                     {"position", Dynamic::array({0, 0})},
                                     {"scale", 1},
                                     {"confirm_anim", "M Dad Idle"}});
    DiscordClient::changePresence("Menu Character Editor",
                                  "Editting: " + characterFile.get("image").asString());

    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();
    for (int i = 0; i < 3; ++i) {
        // At a width of 1280 the slots stand at x 170, 490 and 810.
        auto slot = std::make_shared<MenuCharacter>(W * 0.25 * (i + 1) - 150, defaultCharacters[size_t(i)]);
        slot->y += 70;
        // All slots start faint; reloadSelectedCharacter() raises the selected one to full alpha.
        slot->alpha = 0.2;
        grpWeekCharacters->add(slot);
    }
    auto band = std::make_shared<FlxSprite>(0, 56);
    band->makeGraphic(int(W), 386, 0xFFF9CF51);
    // Added ahead of the characters, so they are drawn in front of the band.
    add(band);
    add(grpWeekCharacters);

    txtOffsets = std::make_shared<FlxText>(20, 10, 0, "[0, 0]", 32);
    txtOffsets->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, FlxTextAlign::CENTER);
    txtOffsets->alpha = 0.7;
    add(txtOffsets);

    auto help = std::make_shared<FlxText>(0, 540, W,
                                          "Arrow Keys - Change Offset (Hold shift for 10x "
                                          "speed)\n\t\t\t\nSpace - Play \"Start Press\" animation "
                                          "(Boyfriend Character Type)",
                                          16);
    menukit::textStyle(*help, 16, FlxTextAlign::CENTER, FlxColor::WHITE, false);
    help->scrollFactor = {0, 0};
    add(help);

    // Has to precede updateCharTypeBox(), which touches the checkboxes, the confirm input and its
    // label, and the offset text.
    addEditorBox();
    FlxG::mouse.setVisible(true);
    updateCharTypeBox();
    MusicBeatState::create();
}

void MenuCharacterEditorState::addEditorBox() {
    const double W = FlxG::width, H = FlxG::height;
    UI_typebox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character Type", "Character Type"}}, true);
    UI_typebox->resize(120, 180);
    UI_typebox->x = 100;
    // Placed by its own height, so the resize comes first: on a 720 pixel high screen, 720 - 180 -
    // 50 puts it at 490.
    UI_typebox->y = H - UI_typebox->height - 50;
    UI_typebox->scrollFactor = {0, 0};
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}}, true);
    UI_mainbox->resize(240, 180);
    UI_mainbox->x = W - UI_mainbox->width - 100;
    UI_mainbox->y = H - UI_mainbox->height - 50;
    UI_mainbox->scrollFactor = {0, 0};
    addCharacterUI();
    add(UI_mainbox);

    // The two buttons are centred first and then moved 60 pixels apart from the middle, one to
    // each side.
    auto load = std::make_shared<FlxButton>(0, 480, "Load Character", [this] { loadCharacter(); });
    load->screenCenter(FlxAxes::X);
    load->x -= 60;
    add(load);
    auto save = std::make_shared<FlxButton>(0, 480, "Save Character", [this] { saveCharacter(); });
    save->screenCenter(FlxAxes::X);
    save->x += 60;
    add(save);
}

void MenuCharacterEditorState::addTypeUI() {
    auto tab = std::make_shared<FlxUI>();
    // A FlxUITabMenu finds the group for a tab by name, so this must equal the tab's id in
    // addEditorBox().
    tab->name = "Character Type";
    // Makes one checkbox of a set that acts like radio buttons. The callback stores its own value
    // and lets updateCharTypeBox() set all three, so clicking the box already ticked leaves it
    // ticked. value is captured by copy because the callback runs long after this method has
    // returned.
    auto type = [this](double y, const std::string& label, int value) {
        auto box = std::make_shared<FlxUICheckBox>(10, y, "", "", label, 100);
        box->callback = [this, value] {
            curTypeSelected = value;
            updateCharTypeBox();
        };
        return box;
    };
    opponentCheckbox = type(20, "Opponent", 0);
    boyfriendCheckbox = type(opponentCheckbox->y + 40, "Boyfriend", 1);
    girlfriendCheckbox = type(boyfriendCheckbox->y + 40, "Girlfriend", 2);
    tab->add(opponentCheckbox);
    tab->add(boyfriendCheckbox);
    tab->add(girlfriendCheckbox);
    UI_typebox->addGroup(tab);
}

void MenuCharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Character";
    imageInputText = std::make_shared<FlxUIInputText>(10, 20, 80, characterFile.get("image").asString(), 8);
    // Each text input of this editor goes on this list. update() holds back its shortcuts while
    // one of them has focus; an input left off would let Space or the arrows act on the preview
    // during typing.
    blockPressWhileTypingOn.push_back(imageInputText);
    idleInputText = std::make_shared<FlxUIInputText>(10, imageInputText->y + 35, 100,
                                                     characterFile.get("idle_anim").asString(), 8);
    blockPressWhileTypingOn.push_back(idleInputText);
    confirmInputText = std::make_shared<FlxUIInputText>(10, idleInputText->y + 35, 100,
                                                        characterFile.get("confirm_anim").asString(), 8);
    blockPressWhileTypingOn.push_back(confirmInputText);
    // Typed names reach the record at once but not the picture; this button applies them.
    auto reload = std::make_shared<FlxButton>(10, confirmInputText->y + 30, "Reload Char",
                                              [this] { reloadSelectedCharacter(); });
    // Steps of 0.05 from a default of 1, held between 0.1 and 30, with two decimals.
    scaleStepper = std::make_shared<FlxUINumericStepper>(140, imageInputText->y, 0.05, 1, 0.1, 30, 2);
    confirmDescText =
        std::make_shared<FlxText>(10, confirmInputText->y - 18, 0, "Start Press animation on the .XML:");

    tab->add(std::make_shared<FlxText>(10, imageInputText->y - 18, 0, "Image file name:"));
    tab->add(std::make_shared<FlxText>(10, idleInputText->y - 18, 0, "Idle animation on the .XML:"));
    tab->add(std::make_shared<FlxText>(scaleStepper->x, scaleStepper->y - 18, 0, "Scale:"));
    tab->add(reload);
    tab->add(confirmDescText);
    tab->add(imageInputText);
    tab->add(idleInputText);
    tab->add(confirmInputText);
    tab->add(scaleStepper);
    UI_mainbox->addGroup(tab);
}

// Text edits only write to the record; the slot shows them at the next reload, through the button,
// a type change or a scale step. A scale step reloads right away.
void MenuCharacterEditorState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                                        const Dynamic&, const std::vector<Dynamic>&) {
    if (id == FlxUIInputText::CHANGE_EVENT) {
        if (sender == imageInputText)
            characterFile.set("image", imageInputText->getText());
        else if (sender == idleInputText)
            characterFile.set("idle_anim", idleInputText->getText());
        else if (sender == confirmInputText)
            characterFile.set("confirm_anim", confirmInputText->getText());
    } else if (id == FlxUINumericStepper::CHANGE_EVENT && sender == scaleStepper) {
        // Stored first, because the reload takes the scale from the record and not from the
        // stepper.
        characterFile.set("scale", scaleStepper->getValue());
        reloadSelectedCharacter();
    }
}

// Makes the three checkboxes agree with curTypeSelected, then rebuilds the slots. Whoever changes
// curTypeSelected has to call this for the change to show.
void MenuCharacterEditorState::updateCharTypeBox() {
    opponentCheckbox->setChecked(curTypeSelected == 0);
    boyfriendCheckbox->setChecked(curTypeSelected == 1);
    girlfriendCheckbox->setChecked(curTypeSelected == 2);
    updateCharacters();
}

// All three slots go back to their defaults before the record is applied. Without that the slot
// selected before would go on showing the edited character.
void MenuCharacterEditorState::updateCharacters() {
    for (int i = 0; i < 3; ++i)
        grpWeekCharacters->members[size_t(i)]->changeCharacter(defaultCharacters[size_t(i)]);
    reloadSelectedCharacter();
}

// Applies the whole record to the selected slot. The order counts: animations are looked up by
// prefix in the frames, so the atlas is set first, and updateHitbox() works from the scale and
// overwrites the sprite's offset, so updateOffset() has to follow it.
void MenuCharacterEditorState::reloadSelectedCharacter() {
    auto slot = selected();
    slot->alpha = 1;
    slot->setFrames(Paths::getSparrowAtlas("menucharacters/" + characterFile.get("image").asString()));
    slot->animation.addByPrefix("idle", characterFile.get("idle_anim").asString(), 24);
    // Only the Boyfriend slot has a confirm animation. It does not loop, so it reaches its end and
    // update() can return the slot to idle.
    if (curTypeSelected == 1)
        slot->animation.addByPrefix("confirm", characterFile.get("confirm_anim").asString(), 24, false);
    // A record without a usable scale previews at 1 and keeps its value until the stepper changes it.
    double scale = characterFile.get("scale").isNumber() ? characterFile.get("scale").asFloat() : 1;
    slot->scale.set(scale, scale);
    slot->updateHitbox();
    slot->animation.play("idle");
    // The confirm input and its label show for the Boyfriend type alone.
    confirmDescText->visible = confirmInputText->visible = curTypeSelected == 1;
    updateOffset();
    DiscordClient::changePresence("Menu Character Editor",
                                  "Editting: " + characterFile.get("image").asString());
}

// Copies position to the slot and the label. A missing entry, or a position that is no array,
// counts as 0: a position of [12] gives the offset 12, 0.
void MenuCharacterEditorState::updateOffset() {
    const Dynamic& p = characterFile.get("position");
    auto at = [&](size_t i) { return p.isArray() && i < p.size() ? p.at(i).asFloat() : 0.0; };
    selected()->offset.set(at(0), at(1));
    txtOffsets->setText("[" + talvi::floatToString(at(0)) + "," + talvi::floatToString(at(1)) + "]");
}

void MenuCharacterEditorState::update(double elapsed) {
    auto& keys = FlxG::keys;
    bool typing = false;
    // One focused input is enough. The volume keys are emptied so that typing their characters
    // doesn't change the sound, and they are filled again from TitleState in a frame where no
    // input has focus.
    for (const auto& input : blockPressWhileTypingOn) {
        if (!input->getHasFocus()) continue;
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        // Enter ends the typing, but typing still becomes true below, so the shortcuts stay off
        // until the next frame.
        if (keys.justPressed(FlxKey::ENTER)) input->setHasFocus(false);
        typing = true;
        break;
    }
    if (!typing) {
        FlxG::sound.muteKeys = TitleState::muteKeys;
        FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
        FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
        if (keys.justPressed(FlxKey::ESCAPE)) editors::leaveToEditorMenu();
        int step = keys.pressed(FlxKey::SHIFT) ? 10 : 1;
        // A sprite's offset is subtracted from its drawing position, which is why Left and Up add
        // to it: a larger x offset moves the picture left.
        const struct {
            int key;
            size_t axis;
            int sign;
        } arrows[] = {
            {FlxKey::LEFT, 0, 1}, {FlxKey::RIGHT, 0, -1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1}};
        for (const auto& a : arrows) {
            if (!keys.justPressed(a.key)) continue;
            // A position that is no array is replaced and then padded with zeros up to the axis in
            // use. Pressing Up on an empty one first gives [0, 0] and then [0, 1].
            if (!characterFile.get("position").isArray()) characterFile.set("position", Dynamic::array());
            Dynamic& p = characterFile["position"];
            while (p.size() <= a.axis)
                p.push(0);
            // Fractions are cut before the step is added, so an x of 2.7 becomes 1 after Right, by
            // way of 2.
            p.set(a.axis, int(p.at(a.axis).asFloat()) + a.sign * step);
            updateOffset();
        }
        // The confirm animation is only added to the slot of type 1, so the key is tied to that
        // type. The true restarts it if it is already running.
        if (keys.justPressed(FlxKey::SPACE) && curTypeSelected == 1)
            selected()->animation.play("confirm", true);
    }
    // Slot 1 is looked at whichever type is selected, and goes back to idle when confirm has run
    // out. curAnim is tested first because it is empty while nothing plays.
    auto bf = grpWeekCharacters->members[1];
    if (bf->animation.curAnim && bf->animation.name() == "confirm" && bf->animation.curAnim->finished)
        bf->animation.play("idle", true);
    MusicBeatState::update(elapsed);
}

void MenuCharacterEditorState::loadCharacter() {
    editors::openJsonDialog(
        _file, [this](const std::string& name, const std::string& text) { loaded(name, text); },
        "images/menucharacters");
}

// Takes over a file picked in the dialog. Each rejection returns before characterFile is assigned,
// so a bad file leaves the current work as it was.
void MenuCharacterEditorState::loaded(const std::string& fileName, const std::string& text) {
    auto read = editors::parseLoadedFile(fileName, text);
    if (!read) return;
    Dynamic parsed = *read;
    // The two animation names mark a file as a menu character. A missing scale or position is
    // allowed, as the preview reads them as 1 and 0.
    if (!parsed.isObject() || parsed.get("idle_anim").isNull() || parsed.get("confirm_anim").isNull()) {
        talvi::AlertService::current().alert("Error", fileName + " is not a menu character file");
        return;
    }
    talvi::trace("Successfully loaded file: " + editors::loadedName(fileName));
    characterFile = parsed;
    // Works from the new record alone, so it can run before the inputs below are brought in line
    // with it.
    reloadSelectedCharacter();
    imageInputText->setText(characterFile.get("image").asString());
    idleInputText->setText(characterFile.get("idle_anim").asString());
    confirmInputText->setText(characterFile.get("confirm_anim").asString());
    scaleStepper->setValue(characterFile.get("scale").isNumber() ? characterFile.get("scale").asFloat() : 1);
    updateOffset();
}

// " Menu_Big Dad " is trimmed, cut after the last underscore to "Big Dad" and ends as
// "bigdad.json". A name without an underscore is used whole.
std::string MenuCharacterEditorState::saveName(const std::string& image) {
    std::string name = editors::trim(image);
    if (auto cut = name.rfind('_'); cut != std::string::npos) name = name.substr(cut + 1);
    std::string out;
    for (char c : name)
        if (c != ' ') out += char(std::tolower((unsigned char)c));
    return out + ".json";
}

void MenuCharacterEditorState::saveCharacter() {
    // The content comes from the record, while the suggested name comes from the image input.
    editors::saveDialog(_file, talvi::toJsonPretty(characterFile), saveName(imageInputText->getText()),
                        "images/menucharacters");
}

void MenuCharacterEditorState::registerType(talvi::TypeBuilder<MenuCharacterEditorState>& type) {
    using E = MenuCharacterEditorState;
    // Exposes the record, the slot defaults, the selected type and the methods that need no
    // arguments; the widgets stay out of reflection.
    type.name("MenuCharacterEditorState")
        .constructor<>()
        .field("characterFile", &E::characterFile)
        .field("defaultCharacters", &E::defaultCharacters)
        .field("curTypeSelected", &E::curTypeSelected)
        .method("updateCharTypeBox", &E::updateCharTypeBox)
        .method("updateCharacters", &E::updateCharacters)
        .method("reloadSelectedCharacter", &E::reloadSelectedCharacter)
        .method("updateOffset", &E::updateOffset)
        .method("loadCharacter", &E::loadCharacter)
        .method("saveCharacter", &E::saveCharacter);
}
