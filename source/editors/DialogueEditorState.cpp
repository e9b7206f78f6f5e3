/*
 * Previews one dialogue line at a time and keeps the script it belongs to. The script is the
 * "dialogue" array inside dialogueFile; curSelected is the place in it, and curAnim is the place
 * in the portrait's own animation list. Everything meets in changeText, which copies the current
 * line into the widgets and then reloads portrait, bubble and text from those widgets. So the
 * portrait, the bubble, the panel and the two status texts must exist before its first call, which
 * create makes near its end. Edits go the other way, from a widget through currentLine into the
 * script.
 */
#include "editors/DialogueEditorState.h"

#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxMouse.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

DialogueEditorState::DialogueEditorState(Dynamic transIn, Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

DialogueEditorState::~DialogueEditorState() = default;

// Builds a new object on each call, so that editing one added line does not change another or the
// defaults. defaultLine must be filled first.
Dynamic DialogueEditorState::copyDefaultLine() const {
    // A line made here is written in this key order.
    return Dynamic::object({{"speed", defaultLine.get("speed")},
                            {"portrait", defaultLine.get("portrait")},
                            {"boxState", defaultLine.get("boxState")},
                            {"expression", defaultLine.get("expression")},
                            {"text", defaultLine.get("text")}});
}

// Gives a reference into the script itself, so a set on it is an edit. It needs curSelected to be
// a valid index, and it should be used at once, because adding or removing lines can move the
// elements.
Dynamic& DialogueEditorState::currentLine() {
    return dialogueFile["dialogue"][size_t(curSelected)];
}

// Returns 0 when the portrait's file has no animation array, which callers take as the sign to
// leave curAnim unused.
int DialogueEditorState::animationCount() const {
    const Dynamic& anims = character->jsonFile.get("animations");
    return anims.isArray() ? int(anims.size()) : 0;
}

// The position is shown counting from 1: curAnim 0 of three animations reads "(1 / 3)". The name
// stays blank if curAnim lies outside the list.
std::string DialogueEditorState::animationLine() const {
    const Dynamic& anims = character->jsonFile.get("animations");
    std::string name = anims.isArray() && size_t(curAnim) < anims.size()
                           ? anims.at(size_t(curAnim)).get("anim").asString()
                           : "";
    return "Animation: " + name + " (" + std::to_string(curAnim + 1) + " / " +
           std::to_string(animationCount()) + ") - Press W or S to scroll";
}

// Objects are added from back to front: portrait, bubble, panel, then the texts.
void DialogueEditorState::create() {
    persistentUpdate = persistentDraw = true;
    FlxG::camera->bgColor = 0xFF808080;

    defaultLine = Dynamic::object({{"portrait", DialogueCharacter::DEFAULT_CHARACTER},
                                   {"expression", "talk"},
                                   {"text", DEFAULT_TEXT},
                                   {"boxState", DEFAULT_BUBBLETYPE},
                                   {"speed", DEFAULT_SPEED}});
    // A new script starts with one default line, so currentLine has something to return from the
    // start. defaultLine is set just above because copyDefaultLine reads it.
    dialogueFile = Dynamic::object({{"dialogue", Dynamic::array({copyDefaultLine()})}});

    character = std::make_shared<DialogueCharacter>();
    character->scrollFactor = {0, 0};
    add(character);

    box = std::make_shared<FlxSprite>(70, 370);
    box->setFrames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor = {0, 0};
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation.addByPrefix("normal", "speech bubble normal", 24);
    box->animation.addByPrefix("angry", "AHH speech bubble", 24);
    box->animation.addByPrefix("center", "speech bubble middle", 24);
    box->animation.addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    box->animation.play("normal", true);
    // Shrinks the bubble to 90 percent, cut to a whole pixel. updateHitbox follows so that the
    // sprite's width and height match the scaled picture.
    box->setGraphicSize(std::trunc(box->width * 0.9));
    box->updateHitbox();
    add(box);

    addEditorBox();
    FlxG::mouse.setVisible(true);

    const double W = FlxG::width;
    auto text = [&](double y, int size, const std::string& content) {
        auto t = std::make_shared<FlxText>(10, y, W - 20, content, size);
        menukit::textStyle(*t, size);
        t->scrollFactor = {0, 0};
        add(t);
        return t;
    };
    text(10, 16,
         "Press O to remove the current dialogue line, Press P to add another line after the current one.");
    selectedText = text(32, 24, "");
    animText = text(62, 24, "");

    // Comes after all widgets are built, because it reads or sets every one of them. It also
    // creates daText, which is still null here.
    changeText();
    MusicBeatState::create();
}

// Places the panel 10 pixels from the top and right edges: on a screen 1280 wide, a 250 wide panel
// starts at 1020.
void DialogueEditorState::addEditorBox() {
    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Dialogue Line", "Dialogue Line"}}, true);
    UI_box->resize(250, 190);
    UI_box->x = FlxG::width - UI_box->width - 10;
    UI_box->y = 10;
    UI_box->scrollFactor = {0, 0};
    UI_box->alpha = 0.8;
    addDialogueLineUI();
    add(UI_box);
}

// Builds the panel's widgets, each row placed from the one above. Only the check box and the
// buttons carry their own callbacks; the two text fields and the speed stepper are handled by
// getEvent, which recognises them by pointer.
void DialogueEditorState::addDialogueLineUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Dialogue Line";

    characterInputText =
        std::make_shared<FlxUIInputText>(10, 20, 80, DialogueCharacter::DEFAULT_CHARACTER, 8);
    // Every text field must be in this list. update looks here for the focused field and holds
    // back the letter shortcuts, so in a field left out, typing "a" or "d" would also change the
    // line.
    blockPressWhileTypingOn.push_back(characterInputText);
    speedStepper =
        std::make_shared<FlxUINumericStepper>(10, characterInputText->y + 40, 0.005, 0.05, 0, 0.5, 3);
    angryCheckbox =
        std::make_shared<FlxUICheckBox>(speedStepper->x + 120, speedStepper->y, "", "", "Angry Textbox", 200);
    // Only "angry" or "normal" is stored. The centred variants depend on the portrait's side and
    // are picked by updateTextBox when the bubble is drawn.
    angryCheckbox->callback = [this] {
        updateTextBox();
        currentLine().set("boxState", angryCheckbox->getChecked() ? "angry" : "normal");
    };
    lineInputText = std::make_shared<FlxUIInputText>(10, speedStepper->y + 45, 200, DEFAULT_TEXT, 8);
    blockPressWhileTypingOn.push_back(lineInputText);
    auto load =
        std::make_shared<FlxButton>(20, lineInputText->y + 30, "Load Dialogue", [this] { loadDialogue(); });
    auto save =
        std::make_shared<FlxButton>(load->x + 120, load->y, "Save Dialogue", [this] { saveDialogue(); });

    auto label = [](const std::shared_ptr<FlxSprite>& w, const std::string& text) {
        return std::make_shared<FlxText>(w->x, w->y - 18, 0, text);
    };
    tab->add(label(characterInputText, "Character:"));
    tab->add(label(speedStepper, "Interval/Speed (ms):"));
    tab->add(label(lineInputText, "Text:"));
    tab->add(characterInputText);
    tab->add(speedStepper);
    tab->add(angryCheckbox);
    tab->add(lineInputText);
    tab->add(load);
    tab->add(save);
    UI_box->addGroup(tab);
}

// Moves by add lines and shows the result; 0 shows the current place again, for use after the
// script itself has changed.
void DialogueEditorState::changeText(int add) {
    const Dynamic& lines = dialogueFile.get("dialogue");
    int count = int(lines.size());
    curSelected += add;
    // Must come before any use as an index. Stepping past either end, or removing the last line,
    // leaves curSelected outside the array until this point.
    curSelected = menukit::wrap(curSelected, count);

    const Dynamic line = currentLine();
    // The widgets are set first because the steps below read the portrait name, text, angry state
    // and speed from them.
    characterInputText->setText(line.get("portrait").asString());
    lineInputText->setText(line.get("text").asString());
    angryCheckbox->setChecked(line.get("boxState").asString() == "angry");
    speedStepper->setValue(line.get("speed").asFloat());

    // The new portrait may have fewer animations than the old one, so the index goes back to 0
    // before anything reads it. The JSON is then loaded ahead of reloadCharacter, which takes the
    // image, scale and position from it.
    curAnim = 0;
    character->reloadCharacterJson(characterInputText->getText());
    reloadCharacter();
    updateTextBox();
    reloadText(line.get("speed").isNumber() ? line.get("speed").asFloat() : 0.05);

    int n = animationCount();
    if (n > 0) {
        const Dynamic& anims = character->jsonFile.get("animations");
        std::string expression = line.get("expression").asString();
        // Finds the first animation named like the line's expression: "angry" in a list of talk,
        // angry gives curAnim 1. With no match curAnim stays 0 and the first animation is shown.
        for (int i = 0; i < n; ++i)
            if (anims.at(size_t(i)).get("anim").asString() == expression) {
                curAnim = i;
                break;
            }
        // Runs after reloadText because it asks the new daText whether the text is finished, to
        // choose between the talking loop and the idle pose.
        character->playAnim(anims.at(size_t(curAnim)).get("anim").asString(), daText->finishedText);
        animText->setText(animationLine());
    } else {
        animText->setText("ERROR! NO ANIMATIONS FOUND");
    }
    // The rate belongs to the animation now playing, so it is set again after playAnim.
    characterAnimSpeed();
    selectedText->setText("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(count) +
                          ") - Press A or D to scroll");
}

// Rebuilds the portrait's picture from the JSON already held in character, then places it as the
// dialogue box does.
void DialogueEditorState::reloadCharacter() {
    character->setFrames(Paths::getSparrowAtlas("dialogue/" + character->jsonFile.get("image").asString()));
    character->reloadAnimations();
    double scale = character->jsonFile.get("scale").isNumber() ? character->fileScale() : 1;
    character->setGraphicSize(std::trunc(character->width * DialogueCharacter::DEFAULT_SCALE * scale));
    // Must come before the placing below, which uses the scaled width: on a screen 1280 wide, a
    // centred portrait 400 wide starts at x 440. The file's own offsets are added last, on top of
    // the chosen side.
    character->updateHitbox();

    const double W = FlxG::width;
    character->x = DialogueBoxTalvi::LEFT_CHAR_X;
    character->y = DialogueBoxTalvi::DEFAULT_CHAR_Y;
    std::string pos = character->dialoguePos();
    if (pos == "center")
        character->x = W / 2 - character->width / 2;
    else if (pos == "right")
        character->x = W - character->width + DialogueBoxTalvi::RIGHT_CHAR_X;
    character->x += character->filePosition(0);
    character->y += character->filePosition(1);

    character->playAnim();
    characterAnimSpeed();
    animText->setText(character->animation.curAnim ? animationLine() : "ERROR! NO ANIMATIONS FOUND");
}

// Replaces the typed text with a new one built from the text field. The old object has its timer
// stopped and is taken out of the state before it is destroyed; on the first call there is none.
void DialogueEditorState::reloadText(double speed) {
    if (daText) {
        daText->killTheTimer();
        daText->kill();
        remove(daText);
        daText->destroy();
    }
    // NaN fails every comparison, so it needs its own test. It and anything under 0.001, such as
    // 0.0005, count as 0, and then the portrait's animation is not restarted below.
    if (std::isnan(speed) || speed < 0.001) speed = 0;
    std::string text = lineInputText->getText();
    if (text.empty()) text = " ";
    daText = std::make_shared<Alphabet>(DialogueBoxTalvi::DEFAULT_TEXT_X, DialogueBoxTalvi::DEFAULT_TEXT_Y,
                                        text, false, true, speed, 0.7);
    add(daText);

    if (speed > 0) {
        const Dynamic& anims = character->jsonFile.get("animations");
        if (anims.isArray() && curAnim >= 0 && size_t(curAnim) < anims.size() &&
            anims.at(size_t(curAnim)).isObject())
            character->playAnim(anims.at(size_t(curAnim)).get("anim").asString());
        characterAnimSpeed();
    }

    // Shows the line as the Discord status. An empty line gets a placeholder and one or two
    // characters are padded with two spaces, so "A" is sent with a length of 3.
    std::string state = lineInputText->getText();
    if (state.empty())
        state = "(Empty)";
    else if (state.size() < 3)
        state += "  ";
    DiscordClient::changePresence("Dialogue Editor", state);
}

// Picks the bubble from the angry box and the portrait's side. Left uses the same art as right,
// mirrored; flipX is cleared first because no other branch resets it. The offsets are updated
// last, once the new animation is the current one.
void DialogueEditorState::updateTextBox() {
    box->flipX = false;
    bool angry = angryCheckbox->getChecked();
    std::string pos = character->dialoguePos();
    std::string anim = angry ? "angry" : "normal";
    if (pos == "center")
        anim = angry ? "center-angry" : "center";
    else if (pos == "left")
        box->flipX = true;
    box->animation.play(anim, true);
    DialogueBoxTalvi::updateBoxOffsets(*box);
}

// Shorter typing intervals give a faster portrait: 0.05 gives 24 frames per second, 0 gives 28.8,
// and 0.15 gives 14.4. From 0.175 upwards the lower limit of 12 holds, so 0.5 also gives 12
// instead of a negative rate.
double DialogueEditorState::animSpeedFor(double v) {
    return std::clamp(24 - ((v - 0.05) / 5) * 480, 12.0, 48.0);
}

// Takes the interval from the stepper, not from the line, so the stepper must be set first. A
// portrait with no current animation is skipped.
void DialogueEditorState::characterAnimSpeed() {
    if (character->animation.curAnim)
        character->animation.curAnim->frameRate = animSpeedFor(speedStepper->getValue());
}

// Lists the members reachable by name through reflection. A member pointer carries no default
// arguments, so the defaults of changeText and reloadText are repeated here and must be kept equal
// to those in the class.
void DialogueEditorState::registerType(talvi::TypeBuilder<DialogueEditorState>& type) {
    using E = DialogueEditorState;
    type.name("DialogueEditorState")
        .constructor<>()
        .staticField("DEFAULT_TEXT", &DEFAULT_TEXT)
        .staticField("DEFAULT_BUBBLETYPE", &DEFAULT_BUBBLETYPE)
        .field("character", &E::character)
        .field("box", &E::box)
        .field("daText", &E::daText)
        .field("defaultLine", &E::defaultLine)
        .field("dialogueFile", &E::dialogueFile)
        .field("curSelected", &E::curSelected)
        .field("curAnim", &E::curAnim)
        .field("transitioning", &E::transitioning)
        .method("changeText", &E::changeText, talvi::args("add"), talvi::defaults(0))
        .method("reloadCharacter", &E::reloadCharacter)
        .method("reloadText", &E::reloadText, talvi::args("speed"), talvi::defaults(0.05))
        .method("updateTextBox", &E::updateTextBox)
        .method("characterAnimSpeed", &E::characterAnimSpeed)
        .method("loadDialogue", &E::loadDialogue)
        .method("saveDialogue", &E::saveDialogue);
}
