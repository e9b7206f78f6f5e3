// The character editor's frame: typing and pasting, leaving, the camera keys, animation switching and
// offset editing; and saving the character file.
#include "content/Character.h"
#include "editors/CharacterEditorState.h"
#include "editors/EditorFiles.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/Clipboard.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "play/PlayState.h"
#include "shell/MenuKit.h"

#include <algorithm>
#include <array>
#include <cmath>

using talvi::Dynamic;

namespace {
// A whole value is kept whole, so a saved offset reads [-10, 1], not [-10.0, 1.0].
Dynamic number(double v) {
    // 3.0 becomes the integer 3 and 3.5 stays as it is. The bound is 2 to the power 31, which
    // keeps the cast within int; larger values, infinities and NaN stay floating point.
    if (v == std::trunc(v) && std::abs(v) < 2147483648.0) return Dynamic(int(v));
    return Dynamic(v);
}

// The record's offsets list, created or lengthened to two entries when it is missing or short.
Dynamic& offsetsOf(Dynamic& record) {
    // The result refers to the list inside the record, so writing to it edits the record itself. A
    // list of [5] becomes [5, 0]; entries already there are kept.
    if (!record.get("offsets").isArray()) record.set("offsets", Dynamic::array());
    Dynamic& offsets = record["offsets"];
    while (offsets.size() < 2)
        offsets.push(0);
    return offsets;
}
} // namespace

// Each frame names the current animation, then serves a focused text field, then the editor's
// keys, and ends by aligning the ghost and the menu camera. A frame spent typing, or one that
// leaves the editor, returns before that last part.
void CharacterEditorState::update(double elapsed) {
    auto& keys = FlxG::keys;
    Dynamic& list = char_->animationsArray;
    // curAnim can point past the end when the list has become shorter; it is wrapped back only
    // further down, so the label has to check it first.
    bool inRange = list.isArray() && curAnim >= 0 && size_t(curAnim) < list.size();
    if (inRange) {
        std::string name = list.at(size_t(curAnim)).get("anim").asString();
        auto anim = char_->animation.getByName(name);
        // The mark shows a record whose animation is not on the sprite or has no frames, such as
        // one with a prefix the sheet lacks.
        textAnim->setText(anim && anim->numFrames() > 0 ? name : name + " (ERROR!)");
    } else {
        textAnim->setText("");
    }

    for (const auto& input : {animationInputText, imageInputText, healthIconInputText, animationNameInputText,
                              animationIndicesInputText}) {
        if (!input->getHasFocus()) continue;
        if (keys.pressed(FlxKey::CONTROL) && keys.justPressed(FlxKey::V) &&
            talvi::ClipboardService::current().getText()) {
            // The paste goes at the end of the text, and the caret follows it there. The change
            // event is then passed to getEvent directly, so that the editor handles the new text
            // as an edit.
            input->setText(ClipboardAdd(input->getText()));
            input->setCaretIndex(int(input->getText().size()));
            getEvent(FlxUIInputText::CHANGE_EVENT, input, Dynamic(), {});
        }
        break;
    }
    const std::array inputs{animationInputText, imageInputText, healthIconInputText, animationNameInputText,
                            animationIndicesInputText};
    // Letters and Space are also editor shortcuts, so while a field is being typed in only the
    // base update runs.
    if (editors::typingGuard(inputs)) {
        MusicBeatState::update(elapsed);
        return;
    }

    auto& camera = *FlxG::camera;
    // The shortcuts rest while the character list is open; the alignment at the end of the method
    // still runs.
    if (!charDropDown->dropPanel || !charDropDown->dropPanel->visible) {
        if (keys.justPressed(FlxKey::ESCAPE)) {
            // Set at the first Escape, so pressing it again before the state changes does not
            // start a second switch.
            if (leaving_) return;
            leaving_ = true;
            if (goToPlayState) {
                switchState(makeState<PlayState>());
                FlxG::mouse.setVisible(false);
            } else {
                editors::leaveToEditorMenu();
            }
            return;
        }
        if (keys.justPressed(FlxKey::R)) camera.zoom = 1;
        // The step grows with the zoom, so the change feels even at any scale: with elapsed 0.1,
        // zoom 1 goes to 1.1 and zoom 2 to 2.2. The limits are 0.1 and 3.
        if (keys.pressed(FlxKey::E) && camera.zoom < 3)
            camera.zoom = std::min(3.0, camera.zoom + elapsed * camera.zoom);
        if (keys.pressed(FlxKey::Q) && camera.zoom > 0.1)
            camera.zoom = std::max(0.1, camera.zoom - elapsed * camera.zoom);
        if (keys.pressed(FlxKey::I) || keys.pressed(FlxKey::J) || keys.pressed(FlxKey::K) ||
            keys.pressed(FlxKey::L)) {
            double step = 500 * elapsed * (keys.pressed(FlxKey::SHIFT) ? 4 : 1);
            if (keys.pressed(FlxKey::I))
                camFollow->y -= step;
            else if (keys.pressed(FlxKey::K))
                camFollow->y += step;
            if (keys.pressed(FlxKey::J))
                camFollow->x -= step;
            else if (keys.pressed(FlxKey::L))
                camFollow->x += step;
        }
        if (list.isArray() && !list.empty()) {
            int count = int(list.size());
            if (keys.justPressed(FlxKey::W)) --curAnim;
            if (keys.justPressed(FlxKey::S)) ++curAnim;
            // Wraps at both ends: with 5 animations, W at index 0 leads to 4. It runs every frame,
            // not only on a key press, so the index used on the next line is in range.
            curAnim = menukit::wrap(curAnim, count);
            Dynamic& record = list[size_t(curAnim)];
            std::string name = record.isObject() ? record.get("anim").asString() : "";
            if (keys.justPressed(FlxKey::W) || keys.justPressed(FlxKey::S) ||
                keys.justPressed(FlxKey::SPACE)) {
                char_->playAnim(name, true);
                genBoyOffsets();
            }
            if (record.isObject() && keys.justPressed(FlxKey::R) && keys.pressed(FlxKey::CONTROL)) {
                // The record is what gets saved, while addOffset changes the two loaded sprites,
                // so a reset has to reach all three.
                record.set("offsets", Dynamic::array({0, 0}));
                char_->addOffset(name, 0, 0);
                ghostChar->addOffset(name, 0, 0);
                genBoyOffsets();
            }
            if (record.isObject()) editOffsets(keys.pressed(FlxKey::SHIFT));
        }
    }
    // The boxes scale with the editor camera; camHUD is left at its own zoom.
    camMenu->zoom = camera.zoom;
    // Keeps both poses on the same spot, so that only their offsets set them apart.
    ghostChar->setPosition(char_->x, char_->y);
    MusicBeatState::update(elapsed);
}

void CharacterEditorState::editOffsets(bool shift) {
    // The caller must ensure that curAnim is within the list and that the record there is an
    // object.
    Dynamic& record = char_->animationsArray[size_t(curAnim)];
    std::string name = record.get("anim").asString();
    // An offset is subtracted from the drawn position, so moving left or up means adding to it.
    const struct {
        int key;
        size_t axis;
        double sign;
    } arrows[] = {{FlxKey::LEFT, 0, 1}, {FlxKey::RIGHT, 0, -1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1}};
    double m = shift ? 10 : 1;
    for (const auto& arrow : arrows) {
        if (!FlxG::keys.justPressed(arrow.key)) continue;
        Dynamic& offsets = offsetsOf(record);
        // With Shift and Left, [-10, 1] becomes [0, 1].
        offsets.set(arrow.axis, number(offsets.at(arrow.axis).asFloat() + arrow.sign * m));
        double x = offsets.at(0).asFloat(), y = offsets.at(1).asFloat();
        char_->addOffset(name, x, y);
        ghostChar->addOffset(name, x, y);
        // Playing the animation again puts the new offset into effect. The ghost replays only when
        // it shows the same animation; otherwise it keeps its pose, and the new offset waits for
        // its next play.
        char_->playAnim(name, false);
        if (char_->animation.curAnim && ghostChar->animation.curAnim &&
            char_->animation.name() == ghostChar->animation.name())
            ghostChar->playAnim(char_->animation.name(), false);
        genBoyOffsets();
    }
}

std::string CharacterEditorState::characterJson() const {
    auto numbers = [](const std::vector<double>& list) {
        Dynamic out = Dynamic::array();
        for (double v : list)
            out.push(number(v));
        return out;
    };
    // Colours are written as they are held, without the 0 to 255 clamp that the bar's own tint
    // gets.
    Dynamic colours = Dynamic::array();
    for (int v : char_->healthColorArray)
        colours.push(v);
    // The singing duration comes from its stepper rather than from char_, so the widgets must
    // exist before a save. The flip saved is originalFlipX, the same value the checkbox is filled
    // from.
    Dynamic record = Dynamic::object({
        {"animations", char_->animationsArray.isArray() ? char_->animationsArray : Dynamic::array()},
        {"no_antialiasing", char_->noAntialiasing},
        {"image", char_->imageFile},
        {"position", numbers(char_->positionArray)},
        {"healthicon", char_->healthIcon},
        {"flip_x", char_->originalFlipX},
        {"healthbar_colors", colours},
        {"camera_position", numbers(char_->cameraPosition)},
        {"sing_duration", number(singDurationStepper->getValue())},
        {"scale", number(char_->jsonScale)},
    });
    return talvi::toJsonPretty(record);
}

void CharacterEditorState::saveCharacter() {
    editors::saveDialog(_file, characterJson(), daAnim + ".json", "characters");
}
