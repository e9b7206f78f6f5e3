/*
 * Builds the dialogue portrait editor's screen and keeps its preview in step with one JSON record.
 * create() sets up two cameras, the portrait, two tinted ghosts, the speech bubble and the sample
 * text, then runs the refresh methods once. Those methods read the record through record() and
 * rebuild what depends on it: reloadCharacter() redoes the sprites and their placement,
 * updateTextBox() the bubble, and updateCharTypeBox() the side checkboxes before calling the other
 * two. A change to the record therefore shows once the matching method has run.
 */
#include "editors/DialogueCharacterEditorState.h"

#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"
#include "editors/CharacterEditorState.h"
#include "engine/core/FlxG.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxMouse.h"
#include "engine/ui/FlxUICheckBox.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <cmath>

using talvi::Dynamic;

namespace {
// Puts a separator before every line but the first, by testing whether any text has been gathered
// yet. The middle row holds a tab, so {"a", "b"} gives "a", a row with just a tab, then "b".
std::string joined(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        if (!out.empty()) out += "\n\t\n";
        out += line;
    }
    return out;
}
} // namespace

const std::string DialogueCharacterEditorState::TIP_TEXT_MAIN =
    joined({"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
            "H - Toggle Speech Bubble", "Space - Reset text"});
const std::string DialogueCharacterEditorState::TIP_TEXT_OFFSET = joined(
    {"JKLI - Move camera (Hold Shift to move 4x faster)", "Q/E - Zoom out/in", "R - Reset Camera",
     "H - Toggle Ghosts", "WASD - Move Looping animation offset (Red)",
     "Arrow Keys - Move Idle/Finished animation offset (Blue)", "Hold Shift to move offsets 10x faster"});

DialogueCharacterEditorState::DialogueCharacterEditorState(Dynamic transIn, Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

DialogueCharacterEditorState::~DialogueCharacterEditorState() = default;

// Hands over to the character editor, so pasting follows the same rules in both. update() passes
// the field's current text as the prefix and replaces the whole field with the result.
std::string DialogueCharacterEditorState::ClipboardAdd(const std::string& prefix) {
    return CharacterEditorState::ClipboardAdd(prefix);
}

// Returns a reference into the portrait itself, so an edit made through it changes what
// saveCharacter() writes. The portrait must exist before the first call.
Dynamic& DialogueCharacterEditorState::record() {
    return character->jsonFile;
}

void DialogueCharacterEditorState::create() {
    persistentUpdate = persistentDraw = true;
    camGame = std::make_shared<FlxCamera>();
    camGame->bgColor = 0xFF808080;
    camOther = std::make_shared<FlxCamera>();
    // Fully transparent, so the grey preview camera underneath stays visible.
    camOther->bgColor = 0x00000000;
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camOther, false);
    // Objects that name no camera of their own are drawn on camOther. Zooming changes camGame
    // alone, so the controls and help text keep their size.
    FlxCamera::defaultCameras = {camOther};

    mainGroup = std::make_shared<FlxTypedSpriteGroup<FlxSprite>>();
    mainGroup->cameras = {camGame};
    hudGroup = std::make_shared<FlxTypedSpriteGroup<FlxSprite>>();
    hudGroup->cameras = {camGame};
    add(mainGroup);
    add(hudGroup);

    character = std::make_shared<DialogueCharacter>();
    character->scrollFactor = {0, 0};
    mainGroup->add(character);

    // Ghosts start fully transparent and show once the Animations tab raises their alpha. They are
    // added to the state after both groups and not to mainGroup, so they draw over the preview,
    // keep their own alpha when the group is faded out, and need their position copied each frame.
    auto ghost = [this](uint32_t tint) {
        auto g = std::make_shared<DialogueCharacter>();
        g->alpha = 0;
        g->color = tint;
        g->isGhost = true;
        g->jsonFile = character->jsonFile;
        g->cameras = {camGame};
        add(g);
        return g;
    };
    ghostLoop = ghost(0xFFFF0000);
    ghostIdle = ghost(0xFF0000FF);

    box = std::make_shared<FlxSprite>(70, 370);
    box->setFrames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor = {0, 0};
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation.addByPrefix("normal", "speech bubble normal", 24);
    box->animation.addByPrefix("center", "speech bubble middle", 24);
    box->animation.play("normal", true);
    // Resizing changes the drawn scale only, so updateHitbox() has to follow to bring width and
    // height in line with it.
    box->setGraphicSize(std::trunc(box->width * 0.9));
    box->updateHitbox();
    hudGroup->add(box);

    tipText = std::make_shared<FlxText>(10, 10, FlxG::width - 20, TIP_TEXT_MAIN, 8);
    menukit::textStyle(*tipText, 16, FlxTextAlign::RIGHT);
    tipText->cameras = {camOther};
    tipText->scrollFactor = {0, 0};
    add(tipText);
    auto offsetText = [this](double y) {
        auto t = std::make_shared<FlxText>(10, y, 0, "", 32);
        menukit::textStyle(*t, 32);
        t->cameras = {camOther};
        t->scrollFactor = {0, 0};
        add(t);
        t->visible = false;
        return t;
    };
    offsetLoopText = offsetText(10);
    offsetIdleText = offsetText(46);

    // The order matters here. reloadCharacter() writes into the two offset texts, so they are made
    // above, and updateCharTypeBox() dereferences the three checkboxes, so it waits until
    // addEditorBox() has run.
    reloadCharacter();
    updateTextBox();
    reloadText();
    addEditorBox();
    FlxG::mouse.setVisible(true);
    updateCharTypeBox();
    MusicBeatState::create();
}

// Rebuilds the portrait and both ghosts from the record, places the portrait for its side of the
// screen, and selects the first animation. The ghosts get no position here, because update()
// copies it from the portrait.
void DialogueCharacterEditorState::reloadCharacter() {
    Dynamic& r = record();
    // A record lacking a value previews with a neutral one and keeps its keys as they are.
    double scale = r.get("scale").isNumber() ? r.get("scale").asFloat() : 1;
    // All three get the same image, record and scale, so the ghosts overlay the portrait exactly.
    // Frames come before the animations that use them, and updateHitbox() comes last because the
    // placement below relies on the scaled width.
    for (const auto& portrait : {character, ghostLoop, ghostIdle}) {
        portrait->setFrames(Paths::getSparrowAtlas("dialogue/" + r.get("image").asString()));
        portrait->jsonFile = r;
        portrait->reloadAnimations();
        portrait->setGraphicSize(std::trunc(portrait->width * DialogueCharacter::DEFAULT_SCALE * scale));
        portrait->updateHitbox();
    }

    const double W = FlxG::width;
    // The left position is the starting value, so "left" and any unknown side both end up there.
    // On a screen 1280 wide, a portrait 400 wide gets x = 640 - 200 = 440 when centered.
    character->x = DialogueBoxTalvi::LEFT_CHAR_X;
    character->y = DialogueBoxTalvi::DEFAULT_CHAR_Y;
    std::string side = r.get("dialogue_pos").asString();
    if (side == "center")
        character->x = W * 0.5 - character->width * 0.5;
    else if (side == "right")
        character->x = W - character->width + DialogueBoxTalvi::RIGHT_CHAR_X;
    // The record's own offset is added to the side's position. The group's position is added too,
    // so a reload while the view is panned leaves the portrait where the user moved it.
    character->x += character->filePosition(0) + mainGroup->x;
    character->y += character->filePosition(1) + mainGroup->y;

    character->playAnim();
    const Dynamic& anims = r.get("animations");
    // With no usable first entry, curSelectedAnim keeps its earlier value, which is why
    // moveOffsets() looks the name up again before using it.
    if (anims.isArray() && !anims.empty() && anims.at(0).isObject()) {
        std::string first = anims.at(0).get("anim").asString();
        curSelectedAnim = first;
        auto entry = character->dialogueAnimations.find(first);
        ghostLoop->playAnim(first);
        // The second argument asks for the idle version, so the two ghosts show both forms of one
        // animation.
        ghostIdle->playAnim(first, true);
        if (entry != character->dialogueAnimations.end()) showOffsets(entry->second);
    }
    DiscordClient::changePresence("Dialogue Character Editor", "Editting: " + r.get("image").asString());
}

void DialogueCharacterEditorState::showOffsets(const Dynamic& entry) {
    offsetLoopText->setText("Loop: " + entry.get("loop_offsets").toString());
    offsetIdleText->setText("Idle: " + entry.get("idle_offsets").toString());
}

void DialogueCharacterEditorState::reloadText() {
    // The old text's timer is stopped before the object is destroyed, so no typing step can run on
    // it afterwards. On the first call there is nothing to clear.
    if (daText) {
        daText->killTheTimer();
        daText->kill();
        hudGroup->remove(daText, true);
        daText->destroy();
    }
    daText = std::make_shared<Alphabet>(0, 0, DEFAULT_TEXT, false, true, 0.05, 0.7);
    daText->x = DialogueBoxTalvi::DEFAULT_TEXT_X;
    daText->y = DialogueBoxTalvi::DEFAULT_TEXT_Y;
    hudGroup->add(daText);
}

void DialogueCharacterEditorState::updateTextBox() {
    // The bubble sprite is reused, so a flip left from an earlier "left" must be undone first.
    // "right" and unknown sides keep the normal, unflipped bubble.
    box->flipX = false;
    std::string side = record().get("dialogue_pos").asString();
    std::string anim = "normal";
    if (side == "center")
        anim = "center";
    else if (side == "left")
        box->flipX = true;
    box->animation.play(anim, true);
    // Runs after the animation and the flip are set, so the offsets are worked out for the bubble
    // as it now looks.
    DialogueBoxTalvi::updateBoxOffsets(*box);
}

void DialogueCharacterEditorState::updateCharTypeBox() {
    // Clearing all three first leaves at most one checked. An unknown side leaves none checked.
    for (const auto& b : {leftCheckbox, centerCheckbox, rightCheckbox})
        b->setChecked(false);
    std::string side = record().get("dialogue_pos").asString();
    if (side == "center")
        centerCheckbox->setChecked(true);
    else if (side == "left")
        leftCheckbox->setChecked(true);
    else if (side == "right")
        rightCheckbox->setChecked(true);
    reloadCharacter();
    updateTextBox();
}

void DialogueCharacterEditorState::registerType(talvi::TypeBuilder<DialogueCharacterEditorState>& type) {
    using E = DialogueCharacterEditorState;
    // The strings are the names that reflection knows these members by, so renaming a C++ member
    // does not require changing its string.
    type.name("DialogueCharacterEditorState")
        .constructor<>()
        .staticField("DEFAULT_TEXT", &DEFAULT_TEXT)
        .staticField("TIP_TEXT_MAIN", &TIP_TEXT_MAIN)
        .staticField("TIP_TEXT_OFFSET", &TIP_TEXT_OFFSET)
        .field("character", &E::character)
        .field("ghostLoop", &E::ghostLoop)
        .field("ghostIdle", &E::ghostIdle)
        .field("animationArray", &E::animationArray)
        .field("currentGhosts", &E::currentGhosts)
        .field("lastTab", &E::lastTab)
        .field("transitioning", &E::transitioning)
        .method("reloadCharacter", &E::reloadCharacter)
        .method("reloadText", &E::reloadText)
        .method("updateTextBox", &E::updateTextBox)
        .method("updateCharTypeBox", &E::updateCharTypeBox)
        .method("reloadAnimationsDropDown", &E::reloadAnimationsDropDown)
        .method("loadCharacter", &E::loadCharacter)
        .method("saveCharacter", &E::saveCharacter);
}
