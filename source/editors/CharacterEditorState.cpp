/*
 * Builds the character editor's scene and holds its small text and file helpers. Creation runs in
 * a fixed order: cameras and layers first, then the character, which fills those layers, then the
 * health bar, icon and texts, and last the tabbed boxes whose widgets are filled from the
 * character. The character being edited is the shared state: the offset list, the icon and the
 * widgets are all read from it. Rebuilding the offset list discards every row and writes new ones,
 * so it can be called after any change.
 */
#include "editors/CharacterEditorState.h"

#include "content/Character.h"
#include "content/HealthIcon.h"
#include "editors/EditorFiles.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/BitmapData.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <sstream>

CharacterEditorState::CharacterEditorState(std::string name, bool toPlay)
    : daAnim(std::move(name)), goToPlayState(toPlay) {}

CharacterEditorState::~CharacterEditorState() = default;

std::string CharacterEditorState::ClipboardAdd(const std::string& prefix) {
    // The inputs never type the "v" of CTRL+V, so the text before the paste is kept whole.
    std::string pasted = talvi::ClipboardService::current().getText().value_or("");
    // Drops only '\n', so a clipboard of "a\nb" pasted after "x" gives "xab".
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\n'), pasted.end());
    return prefix + pasted;
}

std::vector<int> CharacterEditorState::parseIndices(const std::string& text) {
    std::vector<int> out;
    std::string trimmed = editors::trim(text);
    std::vector<std::string> pieces;
    std::stringstream in(trimmed);
    std::string piece;
    while (std::getline(in, piece, ','))
        pieces.push_back(piece);
    // getline yields no last empty piece when the text ends in a comma, so it is added here. That
    // makes "5," two pieces and gives {5}, while a plain "5" is one piece and gives no indices.
    if (!trimmed.empty() && trimmed.back() == ',') pieces.emplace_back();
    if (pieces.size() <= 1) return out;
    for (const auto& p : pieces) {
        if (p.empty()) continue;
        // The value is optional, so a piece that does not parse is dropped without ending the
        // loop: "0,,-2,7" gives {0, 7}.
        auto v = talvi::parseInt(p);
        if (v && *v >= 0) out.push_back(int(*v));
    }
    return out;
}

bool CharacterEditorState::refuseBrokenCharacter(const std::string& name) {
    std::string path = Character::characterFilePath(name);
    // A character without a file is not refused. False therefore means either that there is no
    // file or that it holds a JSON object.
    if (path.empty() || !talvi::files::exists(path)) return false;
    auto text = talvi::files::readFile(path);
    if (!text) {
        editors::refuseLoadedFile(name + ".json", "the file cannot be read");
        return true;
    }
    auto record = editors::parseLoadedFile(name + ".json", *text);
    if (!record) return true;
    if (record->isObject()) return false;
    editors::refuseLoadedFile(name + ".json", "not a character record");
    return true;
}

void CharacterEditorState::create() {
    const double W = FlxG::width, H = FlxG::height;
    camEditor = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    // Clearing the top byte makes the background fully transparent, so the cameras drawn over the
    // editor camera do not hide it.
    camHUD->bgColor &= 0x00FFFFFF;
    camMenu = std::make_shared<FlxCamera>();
    camMenu->bgColor &= 0x00FFFFFF;
    // camEditor becomes the main camera. The other two are added as non-default ones, so an object
    // appears on them only when its own cameras list names them.
    FlxG::cameras.reset(camEditor);
    FlxG::cameras.add(camHUD, false);
    FlxG::cameras.add(camMenu, false);

    bgLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(bgLayer);
    charLayer = std::make_shared<FlxTypedGroup<Character>>();
    add(charLayer);

    // A plain cross: no cursor image is needed for the camera's aim.
    cameraFollowPointer = std::make_shared<FlxSprite>();
    // The last argument asks for a bitmap of its own, so drawing the cross does not change a
    // cached graphic that other sprites share. Each bar is 4 thick and starts at 18, which centres
    // it in 40 (18 + 4 + 18).
    cameraFollowPointer->makeGraphic(40, 40, 0x00000000, true);
    if (auto* px = cameraFollowPointer->pixels()) {
        px->fillRect({18, 0, 4, 40}, 0xFFFFFFFF);
        px->fillRect({0, 18, 40, 4}, 0xFFFFFFFF);
    }
    cameraFollowPointer->setGraphicSize(40, 40);
    cameraFollowPointer->updateHitbox();
    cameraFollowPointer->color = 0xFFFFFFFF;
    add(cameraFollowPointer);

    // Made before loadChar, because reloadBGs writes this button's label; that is also why the
    // label starts empty. It joins the scene further down, after the two boxes.
    changeBGbutton = std::make_shared<FlxButton>(W - 360, 25, "", [this] {
        onPixelBG = !onPixelBG;
        reloadBGs();
    });
    changeBGbutton->cameras = {camMenu};

    refuseBrokenCharacter(daAnim); // the game shows the default character for it: so does the editor
    // rfind at position 0 tests for a prefix: "bf-pixel" loads on the player's side, "spooky" as
    // an opponent. The offset list is not refreshed here because dumbTexts and textAnim do not
    // exist yet, and genBoyOffsets would use both.
    loadChar(daAnim.rfind("bf", 0) != 0, false);

    healthBarBG = std::make_shared<FlxSprite>(30, H - 75);
    healthBarBG->loadGraphic(Paths::image("healthBar"));
    healthBarBG->scrollFactor = {0, 0};
    add(healthBarBG);
    healthBarBG->cameras = {camHUD};

    // Needs char_, so it comes after loadChar.
    leHealthIcon = std::make_shared<HealthIcon>(char_->healthIcon, false);
    leHealthIcon->y = H - 150;
    add(leHealthIcon);
    leHealthIcon->cameras = {camHUD};

    dumbTexts = std::make_shared<FlxTypedGroup<FlxText>>();
    add(dumbTexts);
    dumbTexts->cameras = {camHUD};

    textAnim = std::make_shared<FlxText>(300, 16);
    menukit::textStyle(*textAnim, 16, FlxTextAlign::RIGHT);
    textAnim->setBorderSize(1);
    textAnim->setSize(32);
    textAnim->scrollFactor = {0, 0};
    textAnim->cameras = {camHUD};
    add(textAnim);

    // The first fill of the offset list, which loadChar was told to skip.
    genBoyOffsets();

    // A small invisible target that starts at the middle of the screen; the camera follows it, and
    // the JKLI keys move it.
    camFollow = std::make_shared<FlxObject>(0, 0, 2, 2);
    camFollow->setPosition((W - camFollow->width) / 2, (H - camFollow->height) / 2);
    add(camFollow);

    static const char* const helpLines[] = {
        "E/Q - Camera Zoom In/Out",           "JKLI - Move Camera",
        "W/S - Previous/Next Animation",      "Space - Play Animation",
        "Arrow Keys - Move Character Offset", "CTRL+R - Reset Current Offset",
        "Hold Shift to Move 10x faster",
    };
    std::string help;
    for (size_t i = 0; i < std::size(helpLines); ++i) {
        // Each entry already ends its own line, so this adds a blank line between entries and none
        // before the first.
        if (i > 0) help += "\t\t\t\n";
        help += std::string(helpLines[i]) + "\n";
    }
    auto tipText = std::make_shared<FlxText>(W - 20, H, 0, help, 12);
    tipText->cameras = {camHUD};
    tipText->setFormat("", 12, 0xFFFFFFFF, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE, 0xFF000000);
    tipText->scrollFactor = {0, 0};
    tipText->setBorderSize(1);
    // Placed by its lower right corner. The size is known only once the text is formatted, so the
    // shift comes last: x ends at W - 20 - width and y at H - height + 10.
    tipText->x -= tipText->width;
    tipText->y -= tipText->height - 10;
    add(tipText);

    FlxG::camera->follow(camFollow);

    UI_box = std::make_shared<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Settings", "Settings"}},
                                            true);
    UI_box->cameras = {camMenu};
    UI_box->resize(250, 120);
    UI_box->x = W - 275;
    UI_box->y = 25;
    UI_box->scrollFactor = {0, 0};

    UI_characterbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}, {"Animations", "Animations"}},
        true);
    UI_characterbox->cameras = {camMenu};
    UI_characterbox->resize(350, 250);
    UI_characterbox->x = UI_box->x - 100;
    // Stacked right below UI_box, so UI_box must have its size and position before this.
    UI_characterbox->y = UI_box->y + UI_box->height;
    UI_characterbox->scrollFactor = {0, 0};
    add(UI_characterbox);
    add(UI_box);
    add(changeBGbutton);

    addSettingsUI();
    addCharacterUI();
    addAnimationsUI();
    UI_characterbox->setSelectedTabId("Character");

    FlxG::mouse.setVisible(true);
    // The widgets must exist before this call writes into them. The same call inside loadChar
    // returned at once, because UI_characterbox was still null.
    reloadCharacterOptions();
    MusicBeatState::create();
}

void CharacterEditorState::genBoyOffsets() {
    // Walks from the end so that a removal cannot shift a row still to be visited. The local
    // shared pointer keeps the text alive between remove and destroy.
    for (int i = dumbTexts->length() - 1; i >= 0; --i) {
        auto text = dumbTexts->members[size_t(i)];
        if (!text) continue;
        text->kill();
        dumbTexts->remove(text);
        text->destroy();
    }
    dumbTexts->clear();

    int n = 0;
    for (const auto& [name, offset] : char_->animOffsets) {
        std::string line =
            name + ": [" + talvi::floatToString(offset.x) + "," + talvi::floatToString(offset.y) + "]";
        // Rows are 18 apart: the first at y 20, the next at 38, then 56.
        auto text = std::make_shared<FlxText>(10, 20 + 18 * n, 0, line, 15);
        text->setFormat("", 16, 0xFFFFFFFF, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE, 0xFF000000);
        text->scrollFactor = {0, 0};
        text->setBorderSize(1);
        dumbTexts->add(text);
        text->cameras = {camHUD};
        ++n;
    }
    textAnim->visible = true;
    // The error row is an ordinary member of dumbTexts, so the next call removes it like the
    // others. The animation name is hidden meanwhile and shown again once there are offsets to
    // list.
    if (dumbTexts->length() == 0) {
        auto text = std::make_shared<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
        text->scrollFactor = {0, 0};
        text->setBorderSize(1);
        dumbTexts->add(text);
        textAnim->visible = false;
    }
}

void CharacterEditorState::registerType(talvi::TypeBuilder<CharacterEditorState>& type) {
    using E = CharacterEditorState;
    // The reflected name "char" stands for char_, since char is a C++ keyword. The constructor
    // defaults repeat those in the header and have to be changed together with them.
    type.name("CharacterEditorState")
        .constructor<std::string, bool>(talvi::args("daAnim", "goToPlayState"),
                                        talvi::defaults("spooky", true))
        .field("char", &E::char_)
        .field("ghostChar", &E::ghostChar)
        .field("textAnim", &E::textAnim)
        .field("curAnim", &E::curAnim)
        .field("daAnim", &E::daAnim)
        .field("goToPlayState", &E::goToPlayState)
        .field("camFollow", &E::camFollow)
        .field("camEditor", &E::camEditor)
        .field("camHUD", &E::camHUD)
        .field("camMenu", &E::camMenu)
        .field("characterList", &E::characterList)
        .field("onPixelBG", &E::onPixelBG)
        .field("OFFSET_X", &E::OFFSET_X)
        .method("genBoyOffsets", &E::genBoyOffsets)
        .method("reloadBGs", &E::reloadBGs)
        .method("reloadCharacterDropDown", &E::reloadCharacterDropDown)
        .method("reloadCharacterImage", &E::reloadCharacterImage)
        .method("reloadCharacterOptions", &E::reloadCharacterOptions)
        .method("reloadGhost", &E::reloadGhost)
        .method("reloadAnimationDropDown", &E::reloadAnimationDropDown)
        .method("resetHealthBarColor", &E::resetHealthBarColor)
        .method("updatePointerPos", &E::updatePointerPos)
        .method("updatePresence", &E::updatePresence)
        .method("saveCharacter", &E::saveCharacter)
        // A missing or null prefix is none; another value gives its text.
        .staticMethod("ClipboardAdd", &ClipboardAdd);
}
