// The portrait editor's frame (talking, typing, view, offsets, ghosts, the two preview faces) and files.
#include "cutscenes/DialogueCharacter.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/EditorFiles.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/TitleState.h"
#include "shell/Alphabet.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using talvi::Dynamic;

// Runs the preview's talking animation first, so it goes on while the user types or has a list
// open. Three early returns then hold back the shortcuts: leaving the editor, a focused text
// field, and an open animation list. Each path calls the base update exactly once.
void DialogueCharacterEditorState::update(double elapsed) {
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    // While the sample text is still being typed, a finished animation is started again so the
    // portrait keeps talking. When the text is complete, a looping animation is swapped for its
    // idle version.
    if (auto anim = character->animation.curAnim) {
        if (daText->finishedText) {
            if (character->animationIsLoop()) character->playAnim(anim->name, true);
        } else if (anim->finished) {
            character->animation.play(anim->name, true);
        }
    }

    auto& keys = FlxG::keys;
    for (const auto& input : blockPressWhileTypingOn) {
        if (!input->getHasFocus()) continue;
        // Volume keys are emptied during typing, so a character meant for the field does not also
        // change or mute the sound.
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        if (keys.pressed(FlxKey::CONTROL) && keys.justPressed(FlxKey::V) &&
            talvi::ClipboardService::current().getText()) {
            input->setText(ClipboardAdd(input->getText()));
            input->setCaretIndex(int(input->getText().size()));
            // Setting the text from code is followed by a change event sent by hand, so a paste
            // reaches the same handler as typed input.
            getEvent(FlxUIInputText::CHANGE_EVENT, input, Dynamic(), {});
        }
        // Enter gives up focus, but this frame still returns below, so the shortcuts start working
        // on the next one.
        if (keys.justPressed(FlxKey::ENTER)) input->setHasFocus(false);
        MusicBeatState::update(elapsed);
        return;
    }
    if (animationDropDown->dropPanel && animationDropDown->dropPanel->visible) {
        MusicBeatState::update(elapsed);
        return;
    }

    // Gives back the volume keys that a focused field emptied. This runs on every frame that gets
    // this far, so no separate step is needed when focus is lost.
    FlxG::sound.muteKeys = TitleState::muteKeys;
    FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
    std::string tab = UI_mainbox->getSelectedTabId();
    if (keys.justPressed(FlxKey::SPACE) && tab == "Character") {
        character->playAnim();
        updateTextBox();
        reloadText();
    }
    bool shift = keys.pressed(FlxKey::SHIFT);
    double viewSpeed = shift ? 1200 : 300;
    // The content moves against the view: J pushes the groups right, which looks like the camera
    // going left. In a frame of 0.02 seconds that is 6 units, or 24 with Shift.
    const std::pair<int, double> view[] = {{FlxKey::J, 1}, {FlxKey::I, 1}, {FlxKey::L, -1}, {FlxKey::K, -1}};
    for (auto [key, factor] : view) {
        if (!keys.pressed(key)) continue;
        double step = elapsed * viewSpeed * factor;
        if (key == FlxKey::J || key == FlxKey::L)
            mainGroup->x += step;
        else
            mainGroup->y += step;
    }
    if (tab == "Animations") moveOffsets(shift);

    auto& zoom = camGame->zoom;
    // The step is a share of the current zoom, so it feels even at any level: at 0.5, a frame of
    // 0.02 seconds takes off 0.01. The max and min stop a long frame from passing the limits of
    // 0.1 and 1.
    if (keys.pressed(FlxKey::Q) && zoom > 0.1) zoom = std::max(0.1, zoom - zoom * elapsed);
    if (keys.pressed(FlxKey::E) && zoom < 1) zoom = std::min(1.0, zoom + zoom * elapsed);

    if (keys.justPressed(FlxKey::H)) {
        if (tab == "Animations") {
            currentGhosts = (currentGhosts + 1) % 3;
            ghostLoop->visible = currentGhosts != 1;
            ghostIdle->visible = currentGhosts != 2;
            // A ghost shown alone is fully opaque. With both on show, each is at 0.6 so that one
            // can be seen through the other.
            ghostLoop->alpha = currentGhosts == 2 ? 1 : 0.6;
            ghostIdle->alpha = currentGhosts == 1 ? 1 : 0.6;
        } else {
            hudGroup->visible = !hudGroup->visible;
        }
    }
    if (keys.justPressed(FlxKey::R)) {
        zoom = 1;
        mainGroup->setPosition(0, 0);
        hudGroup->visible = true;
    }
    // Acts only on the frame where the tab changes. The Animations tab hides the portrait and
    // bubble through their groups' alpha and leaves the ghosts to compare, and the way back also
    // restarts the animation and the text.
    if (tab != lastTab) {
        if (tab == "Animations") {
            hudGroup->alpha = mainGroup->alpha = 0;
            ghostLoop->alpha = ghostIdle->alpha = 0.6;
            tipText->setText(TIP_TEXT_OFFSET);
            offsetLoopText->visible = offsetIdleText->visible = true;
        } else {
            hudGroup->alpha = mainGroup->alpha = 1;
            ghostLoop->alpha = ghostIdle->alpha = 0;
            tipText->setText(TIP_TEXT_MAIN);
            offsetLoopText->visible = offsetIdleText->visible = false;
            character->playAnim();
            updateTextBox();
            reloadText();
        }
        lastTab = tab;
        currentGhosts = 0;
    }
    if (keys.justPressed(FlxKey::ESCAPE)) {
        // Set before leaving, so the frames that still run during the exit ignore input.
        transitioning = true;
        editors::leaveToEditorMenu(false);
    }
    // Done after all panning, resets and reloads of this frame, so the ghosts and the bubble do
    // not trail the portrait by a frame.
    ghostLoop->setPosition(character->x, character->y);
    ghostIdle->setPosition(character->x, character->y);
    hudGroup->setPosition(mainGroup->x, mainGroup->y);
    MusicBeatState::update(elapsed);
}

// Changes the selected animation's offsets by 1, or by 10 with Shift, once per key press. Left and
// up add while right and down subtract, because a larger offset draws a sprite further left or up.
void DialogueCharacterEditorState::moveOffsets(bool shift) {
    if (!curSelectedAnim) return;
    auto found = character->dialogueAnimations.find(*curSelectedAnim);
    if (found == character->dialogueAnimations.end()) return;
    Dynamic& entry = found->second;
    int step = shift ? 10 : 1;
    const struct {
        int key;
        const char* list;
        size_t axis;
        int sign;
    } keys[] = {{FlxKey::A, "loop_offsets", 0, 1},      {FlxKey::W, "loop_offsets", 1, 1},
                {FlxKey::D, "loop_offsets", 0, -1},     {FlxKey::S, "loop_offsets", 1, -1},
                {FlxKey::LEFT, "idle_offsets", 0, 1},   {FlxKey::UP, "idle_offsets", 1, 1},
                {FlxKey::RIGHT, "idle_offsets", 0, -1}, {FlxKey::DOWN, "idle_offsets", 1, -1}};
    bool acted = false;
    for (const auto& k : keys) {
        if (!FlxG::keys.justPressed(k.key)) continue;
        // A missing or malformed list is replaced by an empty one, which the loop below then fills
        // up.
        if (!entry.get(k.list).isArray()) entry.set(k.list, Dynamic::array());
        Dynamic& list = entry[k.list];
        // Offsets are whole numbers: the first change drops any fraction toward zero.
        for (size_t i = 0; i < list.size(); ++i)
            list.set(i, int(std::trunc(list.at(i).asFloat())));
        // Pads with zeros until the axis exists. Shift+W on [12.7] first gives [12], then [12, 0],
        // and ends as [12, 10].
        while (list.size() <= k.axis)
            list.push(0);
        list.set(k.axis, list.at(k.axis).asInt() + k.sign * step);
        acted = true;
    }
    if (!acted) return;
    showOffsets(entry);
    // Only the list whose key was pressed is sure to be an array by now, so the other one reads as
    // 0 where it has no value.
    auto at = [&](const char* name, size_t i) {
        const Dynamic& l = entry.get(name);
        return l.isArray() && i < l.size() ? l.at(i).asFloat() : 0.0;
    };
    // Moves the ghosts directly, without replaying their animations, so the change is visible at
    // once.
    ghostLoop->offset.set(at("loop_offsets", 0), at("loop_offsets", 1));
    ghostIdle->offset.set(at("idle_offsets", 0), at("idle_offsets", 1));
}

void DialogueCharacterEditorState::loadCharacter() {
    // The callback holds a plain pointer to this state, so the state has to be alive when it runs.
    editors::openJsonDialog(
        _file, [this](const std::string& name, const std::string& text) { loaded(name, text); },
        "images/dialogue");
}

// Takes over a file only when it parses to an object with "dialogue_pos"; otherwise the current
// record stays untouched. The record is assigned before the refresh calls, since they all read it
// from the portrait, and the input fields are filled in last.
void DialogueCharacterEditorState::loaded(const std::string& fileName, const std::string& text) {
    auto read = editors::parseLoadedFile(fileName, text);
    if (!read) return;
    Dynamic parsed = *read;
    if (!parsed.isObject() || !parsed.has("dialogue_pos")) {
        talvi::AlertService::current().alert("Error", fileName + " is not a dialogue portrait file");
        return;
    }
    talvi::trace("Successfully loaded file: " + editors::loadedName(fileName));
    character->jsonFile = parsed;
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    reloadText();
    imageInputText->setText(parsed.get("image").asString());
    scaleStepper->setValue(parsed.get("scale").asFloat());
    xStepper->setValue(character->filePosition(0));
    yStepper->setValue(character->filePosition(1));
}

std::string DialogueCharacterEditorState::saveName(const std::string& image) {
    std::string name = editors::trim(image);
    // Without an underscore, find() gives npos and substr() keeps the whole name. "BF Talk_happy"
    // is cut to "BF Talk" and ends as "bftalk.json", while an empty name gives just ".json".
    name = name.substr(0, name.find('_'));
    std::string out;
    // The cast is needed because tolower() is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char c : name)
        if (c != ' ') out += char(std::tolower((unsigned char)c));
    return out + ".json";
}

// The contents come from the portrait's record, but the suggested name comes from the image field,
// so it follows what is typed there even if the record still holds another image.
void DialogueCharacterEditorState::saveCharacter() {
    editors::saveDialog(_file, talvi::toJsonPretty(character->jsonFile), saveName(imageInputText->getText()),
                        "images/dialogue");
}
