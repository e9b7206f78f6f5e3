// The three widget panels of the character editor and what their widgets do.
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "editors/CharacterEditorState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace {
// Places the caption 18 pixels above the widget whose position is passed in, so callers hand over
// the widget's own x and y: a drop-down at y 30 gets its label at y 12.
std::shared_ptr<FlxText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxText>(x, y - 18, 0, text);
}

// Drop-down ids are list positions written as text. Text that does not parse reads as 0, which is
// the first entry in the character and animation lists but means "no ghost" in the ghost list.
int idIndex(const std::string& id) {
    return talvi::parseInt(id).value_or(0);
}

// A list entry that is missing reads 0.
double entry(const std::vector<double>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

// The character file's own animations: a record list, or nothing usable.
Dynamic& records(Character& c) {
    // A value of another kind is replaced in the character itself, not just in the result. Callers
    // get a reference, so what they push or erase changes the character's own list.
    if (!c.animationsArray.isArray()) c.animationsArray = Dynamic::array();
    return c.animationsArray;
}

// Entries that are not records give an empty name, so the searches by name can run over a mixed
// list without checking each entry first.
std::string animName(const Dynamic& record) {
    return record.isObject() ? record.get("anim").asString() : std::string();
}
} // namespace

// Builds the tab for choosing and reloading a character and hangs it in UI_box. The callbacks run
// long after this method returns, so they capture this and reach the widgets through members
// instead of locals.
void CharacterEditorState::addSettingsUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Settings";

    playableCheck_ = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Playable Character", 100);
    // rfind with position 0 can only match at the very start, so this is a prefix test: "bf" and
    // "bf-car" tick the box, while "dad" or "mybf" do not.
    playableCheck_->setChecked(daAnim.rfind("bf", 0) == 0);
    playableCheck_->callback = [this] {
        // Both flags turn over together, because flipX holds the character's own flip combined
        // with the player flip. Changing only one would break the comparison that the Flip X box
        // uses to recover the character's own flip.
        char_->isPlayer = !char_->isPlayer;
        char_->flipX = !char_->flipX;
        updatePointerPos();
        reloadBGs();
        ghostChar->flipX = char_->flipX;
    };

    charDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [this](const std::string& id) {
            // The id is only a position in characterList, so it is checked against the present
            // size before use; an id outside the list leaves the current character loaded.
            int index = idIndex(id);
            if (index < 0 || index >= int(characterList.size())) return;
            std::string picked = characterList[size_t(index)];
            // Keep what is on screen: a later save must not overwrite that file with another character.
            if (refuseBrokenCharacter(picked)) {
                // daAnim still holds the old name at this point, so the list is rebuilt for the
                // character that stays loaded and not for the refused pick.
                reloadCharacterDropDown();
                return;
            }
            daAnim = picked;
            // A newly picked character gets its player flag from its name again, which drops a
            // tick set by hand for the one before. This has to precede loadChar, which is given
            // the opposite of the box's state.
            playableCheck_->setChecked(daAnim.rfind("bf", 0) == 0);
            loadChar(!playableCheck_->getChecked());
            updatePresence();
            reloadCharacterDropDown();
        });
    charDropDown->setSelectedLabel(daAnim);
    reloadCharacterDropDown();

    auto reloadCharacter = std::make_shared<FlxButton>(140, 30, "Reload Char", [this] {
        // The check comes before the load, so a refusal leaves the character on screen as it is.
        // Unlike a pick from the list, a reload keeps the playable box as the user set it.
        if (refuseBrokenCharacter(daAnim)) return;
        loadChar(!playableCheck_->getChecked());
        reloadCharacterDropDown();
    });

    tab->add(label(10, 30, "Character:"));
    tab->add(playableCheck_);
    tab->add(reloadCharacter);
    // Group members are drawn in the order they were added, so the drop-down goes in last and its
    // open list covers the checkbox and button.
    tab->add(charDropDown);
    UI_box->addGroup(tab);
}

// Builds the tab for image, icon, scale, position and colour. Most widgets are placed relative to
// an earlier one, so creation order matters and moving one shifts those that depend on it: the
// left column runs from y 30 to 65, 110 and 150. char_ and leHealthIcon must exist already, since
// starting values are read from them here.
void CharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Character";

    imageInputText = std::make_shared<FlxUIInputText>(15, 30, 200, "characters/BOYFRIEND", 8);
    auto reloadImage =
        std::make_shared<FlxButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image", [this] {
            // The typed name is stored first, so the reload that follows works with the new file
            // name. The animation is then started again by force, but only if there is a current
            // one whose name can be asked for.
            char_->imageFile = imageInputText->getText();
            reloadCharacterImage();
            if (char_->animation.curAnim) char_->playAnim(char_->animation.name(), true);
        });
    auto decideIconColor =
        std::make_shared<FlxButton>(reloadImage->x, reloadImage->y + 30, "Get Icon Color", [this] {
            // The colour is one packed number with red in bits 16 to 23, green in 8 to 15 and blue
            // in 0 to 7. 0x31B0D1 is split into 49, 176 and 209.
            uint32_t c = uint32_t(CoolUtil::dominantColor(leHealthIcon));
            healthColorStepperR->setValue(double((c >> 16) & 0xFF));
            healthColorStepperG->setValue(double((c >> 8) & 0xFF));
            healthColorStepperB->setValue(double(c & 0xFF));
            // The change events are raised by hand so that getEvent stores the values in
            // healthColorArray and repaints the bar, just as for an edit by the user. Each call
            // repaints, and after the third the bar shows the whole new colour.
            getEvent(FlxUINumericStepper::CHANGE_EVENT, healthColorStepperR, Dynamic());
            getEvent(FlxUINumericStepper::CHANGE_EVENT, healthColorStepperG, Dynamic());
            getEvent(FlxUINumericStepper::CHANGE_EVENT, healthColorStepperB, Dynamic());
        });
    healthIconInputText =
        std::make_shared<FlxUIInputText>(15, imageInputText->y + 35, 75, leHealthIcon->getCharacter(), 8);
    singDurationStepper =
        std::make_shared<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
    scaleStepper =
        std::make_shared<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.05, 10, 1);
    flipXCheckBox = std::make_shared<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, "",
                                                    "", "Flip X", 50);
    // flipX is the character's own flip, inverted for a player, so comparing it with isPlayer
    // undoes the inversion. A player with flipX true has no flip of its own, and the box starts
    // unticked.
    flipXCheckBox->setChecked(char_->flipX != char_->isPlayer);
    flipXCheckBox->callback = [this] {
        // The character's own flip is the value that changes; the shown flip is worked out from it
        // again. For a player, going from false to true makes flipX false. The ghost copies the
        // result so that both face the same way.
        char_->originalFlipX = !char_->originalFlipX;
        char_->flipX = char_->originalFlipX;
        if (char_->isPlayer) char_->flipX = !char_->flipX;
        ghostChar->flipX = char_->flipX;
    };
    noAntialiasingCheckBox = std::make_shared<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, "", "",
                                                             "No Antialiasing", 80);
    noAntialiasingCheckBox->setChecked(char_->noAntialiasing);
    noAntialiasingCheckBox->callback = [this] {
        // Smoothing comes back on only when the box is clear and the global preference allows it.
        // noAntialiasing records the box alone, so the user's own preference does not leak into
        // the character's setting.
        char_->antialiasing = false;
        if (!noAntialiasingCheckBox->getChecked() && ClientPrefs::globalAntialiasing)
            char_->antialiasing = true;
        char_->noAntialiasing = noAntialiasingCheckBox->getChecked();
    };
    // Shared form of the four offset steppers: steps of 10, limits of -9000 and 9000, and no
    // decimals.
    auto position = [](double x, double y, double v) {
        auto s = std::make_shared<FlxUINumericStepper>(x, y, 10, v, -9000, 9000, 0);
        return s;
    };
    // entry supplies 0 for a coordinate the character lacks, so a short or empty list still gives
    // a usable stepper.
    positionXStepper = position(flipXCheckBox->x + 110, flipXCheckBox->y, entry(char_->positionArray, 0));
    positionYStepper =
        position(positionXStepper->x + 60, positionXStepper->y, entry(char_->positionArray, 1));
    positionCameraXStepper =
        position(positionXStepper->x, positionXStepper->y + 40, entry(char_->cameraPosition, 0));
    positionCameraYStepper =
        position(positionYStepper->x, positionYStepper->y + 40, entry(char_->cameraPosition, 1));
    auto save = std::make_shared<FlxButton>(reloadImage->x, noAntialiasingCheckBox->y + 40, "Save Character",
                                            [this] { saveCharacter(); });
    // Made at y 0 because the row is aligned with the save button just below. A missing colour
    // channel starts at 0.
    auto colour = [this](double x, size_t i) {
        int v = i < char_->healthColorArray.size() ? char_->healthColorArray[i] : 0;
        return std::make_shared<FlxUINumericStepper>(x, 0, 20, v, 0, 255, 0);
    };
    healthColorStepperR = colour(singDurationStepper->x, 0);
    healthColorStepperG = colour(singDurationStepper->x + 65, 1);
    healthColorStepperB = colour(singDurationStepper->x + 130, 2);
    // The braces copy the pointers and not the steppers, so setting y here moves the real widgets.
    // It must happen before the labels are made, as the "Health bar R/G/B:" label reads its height
    // from the red stepper.
    for (auto& s : {healthColorStepperR, healthColorStepperG, healthColorStepperB})
        s->y = save->y;

    tab->add(label(15, imageInputText->y, "Image file name:"));
    tab->add(label(15, healthIconInputText->y, "Health icon name:"));
    tab->add(label(15, singDurationStepper->y, "Sing Animation length:"));
    tab->add(label(15, scaleStepper->y, "Scale:"));
    tab->add(label(positionXStepper->x, positionXStepper->y, "Character X/Y:"));
    tab->add(label(positionCameraXStepper->x, positionCameraXStepper->y, "Camera X/Y:"));
    tab->add(label(healthColorStepperR->x, healthColorStepperR->y, "Health bar R/G/B:"));
    tab->add(imageInputText);
    tab->add(reloadImage);
    tab->add(decideIconColor);
    tab->add(healthIconInputText);
    tab->add(singDurationStepper);
    tab->add(scaleStepper);
    tab->add(flipXCheckBox);
    tab->add(noAntialiasingCheckBox);
    tab->add(positionXStepper);
    tab->add(positionYStepper);
    tab->add(positionCameraXStepper);
    tab->add(positionCameraYStepper);
    tab->add(healthColorStepperR);
    tab->add(healthColorStepperG);
    tab->add(healthColorStepperB);
    tab->add(save);
    UI_characterbox->addGroup(tab);
}

// Builds the tab that edits the character's animation records. The text fields, framerate and loop
// box are a scratch form: picking an animation fills them, and only the two buttons write to the
// character.
void CharacterEditorState::addAnimationsUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Animations";

    animationInputText = std::make_shared<FlxUIInputText>(15, 85, 80, "", 8);
    animationNameInputText =
        std::make_shared<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    animationIndicesInputText = std::make_shared<FlxUIInputText>(animationNameInputText->x,
                                                                 animationNameInputText->y + 40, 250, "", 8);
    animationNameFramerate = std::make_shared<FlxUINumericStepper>(animationInputText->x + 170,
                                                                   animationInputText->y, 1, 24, 0, 240, 0);
    animationLoopCheckBox = std::make_shared<FlxUICheckBox>(
        animationNameInputText->x + 170, animationNameInputText->y - 1, "", "", "Should it Loop?", 100);
    animationDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        15, animationInputText->y - 55, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) {
            int index = idIndex(id);
            const Dynamic& list = records(*char_);
            // An id past the end, or an entry that is not a record, leaves the form untouched, so
            // half-typed input is not wiped by a bad pick.
            if (index < 0 || size_t(index) >= list.size() || !list.at(size_t(index)).isObject()) return;
            const Dynamic& r = list.at(size_t(index));
            animationInputText->setText(r.get("anim").asString());
            animationNameInputText->setText(r.get("name").asString());
            animationLoopCheckBox->setChecked(r.get("loop").asBool());
            animationNameFramerate->setValue(r.get("fps").asFloat());
            // The list's text form carries its brackets, and substr cuts off the first and last
            // character. "[]" has length 2, so nothing remains and the field is blank, which
            // addOrUpdateAnimation takes as "use the whole prefix". A missing list is treated the
            // same way.
            std::string indices = r.get("indices").isArray() ? r.get("indices").toString() : "[]";
            animationIndicesInputText->setText(indices.size() >= 2 ? indices.substr(1, indices.size() - 2)
                                                                   : "");
        });
    ghostDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        animationDropDown->x + 150, animationDropDown->y,
        FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [this](const std::string& id) {
            int index = idIndex(id);
            // The ghost is switched off and the character made opaque first, so id 0 or an id that
            // no longer fits the list simply ends the ghost view.
            ghostChar->visible = false;
            char_->alpha = 1;
            const Dynamic& list = records(*char_);
            // Ids here run one ahead of the records, because 0 stands for no ghost: id 3 plays the
            // record at position 2. Testing index > 0 first keeps the subtraction from going below
            // zero.
            if (index > 0 && size_t(index - 1) < list.size()) {
                ghostChar->visible = true;
                ghostChar->playAnim(animName(list.at(size_t(index - 1))), true);
                char_->alpha = 0.85;
            }
        });
    auto addUpdate = std::make_shared<FlxButton>(70, animationIndicesInputText->y + 30, "Add/Update",
                                                 [this] { addOrUpdateAnimation(); });
    auto remove = std::make_shared<FlxButton>(180, animationIndicesInputText->y + 30, "Remove",
                                              [this] { removeAnimation(); });

    tab->add(label(animationDropDown->x, animationDropDown->y, "Animations:"));
    tab->add(label(ghostDropDown->x, ghostDropDown->y, "Animation Ghost:"));
    tab->add(label(animationInputText->x, animationInputText->y, "Animation name:"));
    tab->add(label(animationNameFramerate->x, animationNameFramerate->y, "Framerate:"));
    tab->add(label(animationNameInputText->x, animationNameInputText->y, "Animation on .XML/.TXT file:"));
    tab->add(
        label(animationIndicesInputText->x, animationIndicesInputText->y, "ADVANCED - Animation Indices:"));
    tab->add(animationInputText);
    tab->add(animationNameInputText);
    tab->add(animationIndicesInputText);
    tab->add(animationNameFramerate);
    tab->add(animationLoopCheckBox);
    tab->add(addUpdate);
    tab->add(remove);
    tab->add(ghostDropDown);
    tab->add(animationDropDown);
    UI_characterbox->addGroup(tab);
}

// Replaces an animation by name: old records of that name are dropped, their offsets carried over,
// the animation registered again and a fresh record put at the end of the list. An updated
// animation therefore moves to the last place.
void CharacterEditorState::addOrUpdateAnimation() {
    std::vector<int> indices = parseIndices(animationIndicesInputText->getText());
    Dynamic& list = records(*char_);
    std::string name = animationInputText->getText();
    // Read before anything is erased, because erasing shifts the positions that curAnim refers to.
    // A curAnim outside the list gives an empty name.
    std::string lastAnim =
        size_t(curAnim) < list.size() && curAnim >= 0 ? animName(list.at(size_t(curAnim))) : "";

    // Start value for a name that is new. If the name exists, its stored offsets replace this, so
    // an update does not lose the alignment work.
    Dynamic lastOffsets = Dynamic::array({0, 0});
    if (auto* items = list.arrayPtr()) {
        for (size_t i = 0; i < items->size();) {
            const Dynamic& r = (*items)[i];
            if (animName(r) != name) {
                ++i;
                continue;
            }
            // r points into the list, so the offsets are taken before the erase invalidates it.
            // After an erase i stays put, since the next entry has slid into its place. Repeated
            // names all go, and the offsets of the last one win.
            lastOffsets = r.get("offsets");
            if (char_->animation.exists(name)) char_->animation.remove(name);
            items->erase(items->begin() + i);
        }
    }

    Dynamic indexList = Dynamic::array();
    for (int v : indices)
        indexList.push(v);
    // Adding a half and rounding down gives the nearest whole number: 23.6 becomes 24 and 24.4
    // stays 24.
    int fps = int(std::floor(animationNameFramerate->getValue() + 0.5));
    bool loop = animationLoopCheckBox->getChecked();
    // The keys are the ones the animation drop-down reads back into the form, so the two places
    // must change together.
    Dynamic record = Dynamic::object({{"anim", name},
                                      {"name", animationNameInputText->getText()},
                                      {"fps", fps},
                                      {"loop", loop},
                                      {"indices", indexList},
                                      {"offsets", lastOffsets}});
    // Typed indices pick single frames of the prefix in the given order; with none, every frame
    // that matches the prefix is used.
    if (!indices.empty())
        char_->animation.addByIndices(name, animationNameInputText->getText(), indices, "", fps, loop);
    else
        char_->animation.addByPrefix(name, animationNameInputText->getText(), fps, loop);
    // Offsets already known for the name are left alone, in step with the ones carried into the
    // record; only a new name gets 0, 0.
    if (!char_->animOffsets.count(name)) char_->addOffset(name, 0, 0);
    list.push(record);

    // An animation can be registered and still have no frames, for instance when the prefix
    // matches nothing in the sheet, so both are tested.
    auto playable = [this](const std::string& anim) {
        auto a = char_->animation.getByName(anim);
        return a && a->numFrames() > 0;
    };
    // Playback is touched only when the edited animation is the selected one. Editing another
    // leaves the screen as it was.
    if (lastAnim == name) {
        if (playable(lastAnim)) {
            char_->playAnim(lastAnim, true);
        } else {
            // The edited animation has no frames now, so the first record that can be played takes
            // over and curAnim follows it. If none can, curAnim keeps its value.
            for (size_t i = 0; i < list.size(); ++i) {
                std::string anim = animName(list.at(i));
                if (!playable(anim)) continue;
                char_->playAnim(anim, true);
                curAnim = int(i);
                break;
            }
        }
    }
    reloadAnimationDropDown();
    genBoyOffsets();
    talvi::trace("Added/Updated animation: " + name);
}

// Removes the first record with the typed name, along with its registered animation and its
// offsets. If no record matches, it returns before anything has changed.
void CharacterEditorState::removeAnimation() {
    Dynamic& list = records(*char_);
    std::string name = animationInputText->getText();
    auto* items = list.arrayPtr();
    if (!items) return;
    auto it =
        std::find_if(items->begin(), items->end(), [&](const Dynamic& r) { return animName(r) == name; });
    if (it == items->end()) return;
    // Asked before the removal, because afterwards the controller can no longer be relied on to
    // tell whether this animation was the one playing.
    bool resetAnim = char_->animation.curAnim && char_->animation.name() == name;
    if (char_->animation.exists(name)) char_->animation.remove(name);
    char_->animOffsets.erase(name);
    items->erase(it);
    // The character needs something to show once its playing animation is gone, so the first
    // remaining record is started; with an empty list there is nothing to play.
    if (resetAnim && !items->empty()) char_->playAnim(animName(items->front()), true);
    reloadAnimationDropDown();
    genBoyOffsets();
    talvi::trace("Removed animation: " + name);
}

// Receives the change events of text fields and steppers and tells the widgets apart by comparing
// pointers with the members. Other senders fall through without effect. The colour button also
// calls it directly, so a branch must rely only on the sender's current value.
void CharacterEditorState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                                    const Dynamic& data, const std::vector<Dynamic>& params) {
    if (id == FlxUIInputText::CHANGE_EVENT) {
        auto input = std::dynamic_pointer_cast<FlxUIInputText>(sender);
        if (!input) return;
        if (input == healthIconInputText) {
            // The icon sprite and the character's stored name are set together, so what is shown
            // and what the character holds stay the same.
            leHealthIcon->changeIcon(input->getText());
            char_->healthIcon = input->getText();
            updatePresence();
        } else if (input == imageInputText) {
            char_->imageFile = input->getText();
        }
        return;
    }
    if (id != FlxUINumericStepper::CHANGE_EVENT) return;
    auto stepper = std::dynamic_pointer_cast<FlxUINumericStepper>(sender);
    if (!stepper) return;
    // Grows a short list with zeros before writing, so setting Y on an empty list gives [0, v]
    // instead of writing past the end.
    auto put = [](std::vector<double>& list, size_t i, double v) {
        if (list.size() <= i) list.resize(i + 1, 0);
        list[i] = v;
    };
    double v = stepper->getValue();
    if (stepper == scaleStepper) {
        // The reload comes first, so the width multiplied below is the one it leaves behind. The
        // product is cut to whole pixels: 151 at 1.5 gives 226. The hitbox is updated after the
        // resize, as it does not follow the scale by itself.
        reloadCharacterImage();
        char_->jsonScale = v;
        char_->setGraphicSize(std::trunc(char_->width * char_->jsonScale));
        char_->updateHitbox();
        reloadGhost();
        updatePointerPos();
        if (char_->animation.curAnim) char_->playAnim(char_->animation.name(), true);
    } else if (stepper == positionXStepper) {
        put(char_->positionArray, 0, v);
        // The stored value is relative, and the screen position adds OFFSET_X and 100 to it; only
        // the plain stepper value belongs in positionArray.
        char_->x = char_->positionArray[0] + OFFSET_X + 100;
        updatePointerPos();
    } else if (stepper == positionYStepper) {
        put(char_->positionArray, 1, v);
        char_->y = char_->positionArray[1];
        updatePointerPos();
    } else if (stepper == positionCameraXStepper) {
        put(char_->cameraPosition, 0, v);
        updatePointerPos();
    } else if (stepper == positionCameraYStepper) {
        put(char_->cameraPosition, 1, v);
        updatePointerPos();
    } else if (stepper == healthColorStepperR || stepper == healthColorStepperG ||
               stepper == healthColorStepperB) {
        size_t i = stepper == healthColorStepperR ? 0 : stepper == healthColorStepperG ? 1 : 2;
        auto& colours = char_->healthColorArray;
        // Editing green on an empty list makes it [0, green], and blue is read as 0 below until it
        // is set.
        if (colours.size() <= i) colours.resize(i + 1, 0);
        colours[i] = int(std::floor(v + 0.5));
        auto c = [&](size_t k) { return k < colours.size() ? std::clamp(colours[k], 0, 255) : 0; };
        // Packs the channels under a full alpha byte: 49, 176 and 209 give 0xFF31B0D1. The clamp
        // keeps each within one byte, so a stored value above 255 cannot spill into the next
        // channel.
        healthBarBG->color = 0xFF000000u + uint32_t(c(0)) * 65536u + uint32_t(c(1)) * 256u + uint32_t(c(2));
    }
    (void)data;
    (void)params;
}
