// The dialogue editor's widget events, keys, and its files.
#include "cutscenes/DialogueCharacter.h"
#include "editors/CharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/EditorFiles.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "menus/TitleState.h"
#include "shell/Alphabet.h"
#include "shell/Paths.h"

#include <cmath>

using talvi::Dynamic;

std::string DialogueEditorState::ClipboardAdd(const std::string& prefix) {
    return CharacterEditorState::ClipboardAdd(prefix);
}

// Stores widget changes in the current line and refreshes the parts of the preview they affect.
// update also calls it directly after it has changed a field's text itself, with that field as the
// sender.
void DialogueEditorState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                                   const Dynamic&, const std::vector<Dynamic>&) {
    if (id == FlxUIInputText::CHANGE_EVENT) {
        if (sender == characterInputText) {
            // The order matters: reloadCharacter reads the JSON loaded here, and updateTextBox
            // needs the new portrait's side to choose the bubble.
            character->reloadCharacterJson(characterInputText->getText());
            reloadCharacter();
            updateTextBox();
            if (animationCount() > 0) {
                curAnim = 0;
                const Dynamic& first = character->jsonFile.get("animations").at(0);
                if (first.isObject()) {
                    character->playAnim(first.get("anim").asString(), daText->finishedText);
                    animText->setText(animationLine());
                } else {
                    animText->setText("ERROR! NO ANIMATIONS FOUND");
                }
                characterAnimSpeed();
            }
            currentLine().set("portrait", characterInputText->getText());
        } else if (sender == lineInputText) {
            // Speed 0 skips the part of reloadText that restarts the portrait, which would
            // otherwise happen at every keystroke.
            reloadText(0);
            currentLine().set("text", lineInputText->getText());
        }
    } else if (id == FlxUINumericStepper::CHANGE_EVENT && sender == speedStepper) {
        double v = speedStepper->getValue();
        reloadText(v);
        // Uses the same limit as reloadText, so the saved speed agrees with the preview: 0.0005 is
        // stored as 0, and NaN does not reach the file.
        currentLine().set("speed", std::isnan(v) || v < 0.001 ? 0.0 : v);
    }
}

// The expression is written to the line only if the portrait really has that animation. The status
// text follows curAnim either way, so scrolling still shows where it is.
void DialogueEditorState::showAnimation() {
    const Dynamic& anims = character->jsonFile.get("animations");
    std::string name = anims.at(size_t(curAnim)).get("anim").asString();
    if (character->dialogueAnimations.count(name)) {
        character->playAnim(name, daText->finishedText);
        currentLine().set("expression", name);
    }
    animText->setText(animationLine());
}

void DialogueEditorState::update(double elapsed) {
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    // While text is being typed, an animation that ends is started again, so the portrait keeps
    // talking. Once the text is complete, the loop is allowed to reach its last frame before
    // playAnim is asked for the idle pose, which avoids a cut in mid-movement.
    if (auto anim = character->animation.curAnim) {
        if (daText->finishedText) {
            if (character->animationIsLoop() && anim->finished) character->playAnim(anim->name, true);
        } else if (anim->finished) {
            character->animation.play(anim->name, true);
        }
    }

    auto& keys = FlxG::keys;
    std::shared_ptr<FlxUIInputText> typing;
    for (const auto& input : blockPressWhileTypingOn)
        if (input->getHasFocus()) {
            typing = input;
            break;
        }
    // With a field focused, the volume keys are emptied so that typing cannot trigger them, and
    // the early return below keeps the letter shortcuts from running. The first frame without
    // focus puts the keys back.
    if (typing) {
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        if (keys.pressed(FlxKey::CONTROL) && keys.justPressed(FlxKey::V) &&
            talvi::ClipboardService::current().getText()) {
            typing->setText(ClipboardAdd(typing->getText()));
            typing->setCaretIndex(int(typing->getText().size()));
            getEvent(FlxUIInputText::CHANGE_EVENT, typing, Dynamic(), {});
        }
        if (keys.justPressed(FlxKey::ENTER)) {
            if (typing == lineInputText) {
                // A line break mark; the line and the preview take it at once, so a save right after keeps
                // it.
                int caret = typing->getCaretIndex();
                // The mark is two characters, a backslash and an n, not a real newline, so the
                // caret moves by 2: from 5 to 7.
                typing->setText(typing->getText() + "\\n");
                typing->setCaretIndex(caret + 2);
                getEvent(FlxUIInputText::CHANGE_EVENT, typing, Dynamic(), {});
            } else {
                // In the other field Enter ends typing, so the shortcuts work again from the next
                // frame.
                typing->setHasFocus(false);
            }
        }
        MusicBeatState::update(elapsed);
        return;
    }

    FlxG::sound.muteKeys = TitleState::muteKeys;
    FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
    if (keys.justPressed(FlxKey::SPACE)) reloadText(speedStepper->getValue());
    if (keys.justPressed(FlxKey::ESCAPE)) {
        transitioning = true;
        editors::leaveToEditorMenu(false);
    }
    int n = animationCount();
    if (keys.justPressed(FlxKey::W) && n > 0) {
        // W goes forward and S back, both wrapping: with three animations, 2 is followed by 0, and
        // 0 is preceded by 2. The n > 0 test keeps showAnimation away from an empty list.
        curAnim = curAnim + 1 >= n ? 0 : curAnim + 1;
        showAnimation();
    }
    if (keys.justPressed(FlxKey::D)) changeText(1);
    if (keys.justPressed(FlxKey::S) && n > 0) {
        curAnim = curAnim - 1 < 0 ? n - 1 : curAnim - 1;
        showAnimation();
    }
    if (keys.justPressed(FlxKey::A)) changeText(-1);
    if (keys.justPressed(FlxKey::O)) {
        // Removing the only line puts a default one in its place, so the array is not left empty.
        // changeText then brings curSelected back into range: with the third of three lines
        // removed, it is still 2 while only 0 and 1 exist.
        auto* lines = dialogueFile["dialogue"].arrayPtr();
        lines->erase(lines->begin() + curSelected);
        if (lines->empty()) dialogueFile.set("dialogue", Dynamic::array({copyDefaultLine()}));
        changeText();
    } else if (keys.justPressed(FlxKey::P)) {
        auto* lines = dialogueFile["dialogue"].arrayPtr();
        // The new line goes right behind the current one and becomes the selected one: from index
        // 1 it is inserted at 2, and changeText(1) moves there.
        lines->insert(lines->begin() + curSelected + 1, copyDefaultLine());
        changeText(1);
    }
    MusicBeatState::update(elapsed);
}

void DialogueEditorState::loadDialogue() {
    editors::openJsonDialog(
        _file, [this](const std::string& name, const std::string& text) { loaded(name, text); }, "data");
}

// Checks the whole file before touching dialogueFile, so a rejected one leaves the open script as
// it was. Each line must be an object and there must be at least one, since currentLine needs an
// element: {"dialogue": []} only brings up the alert.
void DialogueEditorState::loaded(const std::string& fileName, const std::string& text) {
    auto read = editors::parseLoadedFile(fileName, text);
    if (!read) return;
    Dynamic record = *read;
    const Dynamic& lines = record.get("dialogue");
    bool usable = lines.isArray() && !lines.empty();
    for (size_t i = 0; usable && i < lines.size(); ++i)
        usable = lines.at(i).isObject();
    if (!usable) {
        talvi::AlertService::current().alert("Error", fileName + " is not a dialogue file");
        return;
    }
    talvi::trace("Successfully loaded file: " + editors::loadedName(fileName));
    dialogueFile = record;
    // curSelected still holds the place from the previous script, and changeText fits it to the
    // new line count before using it.
    changeText();
}

// Writes dialogueFile as it stands; the widgets have already stored their edits there, so nothing
// has to be collected first.
void DialogueEditorState::saveDialogue() {
    editors::saveDialog(_file, talvi::toJsonPretty(dialogueFile), "dialogue.json", "data");
}
