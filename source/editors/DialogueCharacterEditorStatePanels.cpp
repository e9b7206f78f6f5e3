// The portrait editor's two tab boxes and what their widgets do.
#include "cutscenes/DialogueCharacter.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/EditorFiles.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"

#include <cctype>

using talvi::Dynamic;

namespace {
// Callers pass the widget's own coordinates and the caption lands 18 pixels above it: the image
// field at y 30 gets its caption at y 12.
std::shared_ptr<FlxText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxText>(x, y - 18, 0, text, 8);
}
} // namespace

// Builds the type box before the main box, because the main box takes its x from the type box's
// right edge: 900 plus a width of 120 gives 1020. Each y is derived from the box's own height, so
// the two boxes differ in size but both end 50 pixels above the bottom of the screen.
void DialogueCharacterEditorState::addEditorBox() {
    const double H = FlxG::height;
    UI_typebox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character Type", "Character Type"}}, true);
    UI_typebox->resize(120, 180);
    UI_typebox->x = 900;
    UI_typebox->y = H - UI_typebox->height - 50;
    UI_typebox->scrollFactor = {0, 0};
    UI_typebox->cameras = {camGame};
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Animations", "Animations"}, {"Character", "Character"}},
        true);
    UI_mainbox->resize(200, 250);
    UI_mainbox->x = UI_typebox->x + UI_typebox->width;
    UI_mainbox->y = H - UI_mainbox->height - 50;
    UI_mainbox->scrollFactor = {0, 0};
    UI_mainbox->cameras = {camGame};
    addAnimationsUI();
    addCharacterUI();
    add(UI_mainbox);
    UI_mainbox->setSelectedTabId("Character");
    // Read after the tab has been chosen, so lastTab starts out equal to the tab on show.
    lastTab = UI_mainbox->getSelectedTabId();
}

// Makes three check boxes act as one choice. A click writes that box's side into the record and
// then calls updateCharTypeBox. The callback does not read its own box's checked state, so a click
// on any of them means "use this side", even if it was already in use.
void DialogueCharacterEditorState::addTypeUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Character Type";
    // The callback keeps value as a bare pointer after this method returns, so pass only string
    // literals, which live as long as the program. Each later box sits 40 below the one before:
    // 20, 60, 100.
    auto side = [this](double y, const std::string& text, const char* value) {
        auto b = std::make_shared<FlxUICheckBox>(10, y, "", "", text, 100);
        b->callback = [this, value] {
            record().set("dialogue_pos", value);
            updateCharTypeBox();
        };
        return b;
    };
    leftCheckbox = side(20, "Left", "left");
    centerCheckbox = side(leftCheckbox->y + 40, "Center", "center");
    rightCheckbox = side(centerCheckbox->y + 40, "Right", "right");
    tab->add(leftCheckbox);
    tab->add(centerCheckbox);
    tab->add(rightCheckbox);
    UI_typebox->addGroup(tab);
}

// Fills the widgets from the record as it stands when the panel is built. Rows are placed relative
// to each other, so moving the image field at y 30 moves everything below it: the position
// steppers at 80, the scale at 130, Save at 160, and Reload and Load at 190.
void DialogueCharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Character";
    Dynamic& r = record();
    imageInputText = std::make_shared<FlxUIInputText>(10, 30, 80, r.get("image").asString(), 8);
    blockPressWhileTypingOn.push_back(imageInputText);
    // Reads one coordinate and gives 0 when the array is missing, too short or holds something
    // other than a number. A stored position of [15] therefore starts the steppers at 15 and 0.
    auto position = [&](size_t i) {
        const Dynamic& p = r.get("position");
        return p.isArray() && i < p.size() && p.at(i).isNumber() ? p.at(i).asFloat() : 0.0;
    };
    xStepper = std::make_shared<FlxUINumericStepper>(imageInputText->x, imageInputText->y + 50, 10,
                                                     position(0), -2000, 2000, 0);
    yStepper = std::make_shared<FlxUINumericStepper>(imageInputText->x + 80, xStepper->y, 10, position(1),
                                                     -2000, 2000, 0);
    // A record without a numeric scale starts at 1. The step of 0.05 needs the two decimals given
    // as the last argument, while the position steppers move by 10 and show none.
    scaleStepper = std::make_shared<FlxUINumericStepper>(
        imageInputText->x, xStepper->y + 50, 0.05, r.get("scale").isNumber() ? r.get("scale").asFloat() : 1,
        0.1, 10, 2);
    auto reload =
        std::make_shared<FlxButton>(10, scaleStepper->y + 60, "Reload Image", [this] { reloadCharacter(); });
    auto load = std::make_shared<FlxButton>(reload->x + 100, reload->y, "Load Character",
                                            [this] { loadCharacter(); });
    auto save =
        std::make_shared<FlxButton>(load->x, reload->y - 30, "Save Character", [this] { saveCharacter(); });

    tab->add(label(10, imageInputText->y, "Image file name:"));
    tab->add(label(10, xStepper->y, "Position Offset:"));
    tab->add(label(10, scaleStepper->y, "Scale:"));
    tab->add(imageInputText);
    tab->add(xStepper);
    tab->add(yStepper);
    tab->add(scaleStepper);
    tab->add(reload);
    tab->add(load);
    tab->add(save);
    UI_mainbox->addGroup(tab);
}

// Builds the expression list, three text fields and the two buttons that edit the record's
// animations. The list starts with one blank entry as a placeholder, and the
// reloadAnimationsDropDown call at the end replaces it with the record's names, which is possible
// only once the drop-down exists.
void DialogueCharacterEditorState::addAnimationsUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Animations";
    animationDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [this](const std::string& id) {
            // The id is the entry's position in animationArray written as text, so "2" picks the
            // third name. Text that is not a number counts as 0, and a position outside the array
            // is ignored.
            int index = talvi::parseInt(id).value_or(0);
            if (index < 0 || size_t(index) >= animationArray.size()) return;
            std::string name = animationArray[size_t(index)];
            // A name the portrait has no entry for, such as the blank placeholder, returns here
            // and leaves the ghosts, the fields and curSelectedAnim as they were.
            auto entry = character->dialogueAnimations.find(name);
            if (entry == character->dialogueAnimations.end()) return;
            // The two ghosts show both halves of one expression: the first plays its talking loop,
            // the second passes true for the pose used once the text has finished.
            ghostLoop->playAnim(name);
            ghostIdle->playAnim(name, true);
            curSelectedAnim = name;
            showOffsets(entry->second);
            animationInputText->setText(entry->second.get("anim").asString());
            loopInputText->setText(entry->second.get("loop_name").asString());
            idleInputText->setText(entry->second.get("idle_name").asString());
        });
    animationInputText = std::make_shared<FlxUIInputText>(15, 85, 80, "", 8);
    blockPressWhileTypingOn.push_back(animationInputText);
    loopInputText =
        std::make_shared<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    blockPressWhileTypingOn.push_back(loopInputText);
    idleInputText = std::make_shared<FlxUIInputText>(loopInputText->x, loopInputText->y + 40, 150, "", 8);
    blockPressWhileTypingOn.push_back(idleInputText);

    // The buttons keep their own copy of this lambda because it must outlive this method. It
    // reaches the portraits through this, so it reloads whichever three are current at the click.
    auto reloadAll = [this] {
        for (const auto& p : {character, ghostLoop, ghostIdle})
            p->reloadAnimations();
    };
    // One button does two jobs, chosen by whether the portrait already has the trimmed name. A
    // known name gets new loop and idle names and keeps its offsets; an unknown one is appended
    // with offsets of 0, 0.
    auto addUpdate = std::make_shared<FlxButton>(10, idleInputText->y + 30, "Add/Update", [this, reloadAll] {
        std::string name = editors::trim(animationInputText->getText());
        Dynamic& r = record();
        // Makes sure there is an array to search or push into when the record has none yet.
        if (!r.get("animations").isArray()) r.set("animations", Dynamic::array());
        Dynamic& anims = r["animations"];
        if (character->dialogueAnimations.count(name)) {
            size_t count = anims.size();
            for (size_t i = 0; i < count; ++i) {
                Dynamic& entry = anims[i];
                // The stored name is trimmed as well, so " talk " in the record matches "talk" in
                // the field. Only the first match is changed, because the loop breaks after it.
                if (!entry.isObject() || editors::trim(entry.get("anim").asString()) != name) continue;
                entry.set("loop_name", loopInputText->getText());
                entry.set("idle_name", idleInputText->getText());
                break;
            }
            reloadAll();
            // The ghosts are replayed after the reload so that they show the new names, and only
            // if they are showing this expression. The list of names has not changed, so this path
            // returns without rebuilding the drop-down.
            if (curSelectedAnim == name) {
                ghostLoop->playAnim(name);
                ghostIdle->playAnim(name, true);
            }
            return;
        }
        // A new expression is written in this key order.
        anims.push(Dynamic::object({{"loop_name", loopInputText->getText()},
                                    {"idle_offsets", Dynamic::array({0, 0})},
                                    {"idle_name", idleInputText->getText()},
                                    {"anim", name},
                                    {"loop_offsets", Dynamic::array({0, 0})}}));
        // Read before the drop-down gets new data, so that the same label can be selected again
        // afterwards.
        std::string lastSelected = animationDropDown->getSelectedLabel();
        reloadAll();
        reloadAnimationsDropDown();
        animationDropDown->setSelectedLabel(lastSelected);
    });
    // Deletes the first entry whose trimmed name matches the field, then empties the three fields.
    // A second entry of the same name stays until the next click.
    auto remove = std::make_shared<FlxButton>(100, addUpdate->y, "Remove", [this, reloadAll] {
        Dynamic& anims = record()["animations"];
        if (!anims.isArray()) return;
        std::string name = editors::trim(animationInputText->getText());
        size_t count = anims.size();
        for (size_t i = 0; i < count; ++i) {
            const Dynamic entry = anims.at(i);
            if (!entry.isObject() || editors::trim(entry.get("anim").asString()) != name) continue;
            std::string lastSelected = animationDropDown->getSelectedLabel();
            // Erasing shifts the later entries down and makes count one too large, so the loop
            // must end in this pass, as the break below does.
            anims.arrayPtr()->erase(anims.arrayPtr()->begin() + i);
            reloadAll();
            reloadAnimationsDropDown();
            // If the removed expression was the one selected in the list, the ghosts move to the
            // first one left: with talk and angry, removing talk shows angry. Nothing is played
            // when the array is now empty.
            if (!anims.empty() && lastSelected == name && anims.at(0).isObject()) {
                std::string first = anims.at(0).get("anim").asString();
                ghostLoop->playAnim(first);
                ghostIdle->playAnim(first, true);
            }
            animationDropDown->setSelectedLabel(lastSelected);
            animationInputText->setText("");
            loopInputText->setText("");
            idleInputText->setText("");
            break;
        }
    });

    tab->add(label(animationDropDown->x, animationDropDown->y, "Animations:"));
    tab->add(label(animationInputText->x, animationInputText->y, "Animation name:"));
    tab->add(label(loopInputText->x, loopInputText->y, "Loop name on .XML file:"));
    tab->add(label(idleInputText->x, idleInputText->y, "Idle/Finished name on .XML file:"));
    tab->add(animationInputText);
    tab->add(loopInputText);
    tab->add(idleInputText);
    tab->add(addUpdate);
    tab->add(remove);
    // Added last so that its opened list is drawn over the fields beneath it.
    tab->add(animationDropDown);
    UI_mainbox->addGroup(tab);
    reloadAnimationsDropDown();
}

// Refills animationArray and the drop-down together, since the drop-down's ids are positions in
// that array. An entry that is not an object still takes a blank slot, which keeps the positions
// equal to those in the record.
void DialogueCharacterEditorState::reloadAnimationsDropDown() {
    animationArray.clear();
    const Dynamic& anims = record().get("animations");
    if (anims.isArray())
        for (const auto& entry : anims.elements())
            animationArray.push_back(entry.isObject() ? entry.get("anim").asString() : "");
    // Keeps at least one label in the list when the record has no animations.
    if (animationArray.empty()) animationArray.push_back("");
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(animationArray, true));
}

// Copies widget changes into the record. A new image name is only stored, and the portrait waits
// for the Reload Image button, since a half-typed name is rarely a real file. A change to scale or
// position reloads the portrait at once; other steppers and events are ignored.
void DialogueCharacterEditorState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                                            const Dynamic&, const std::vector<Dynamic>&) {
    if (id == FlxUIInputText::CHANGE_EVENT && sender == imageInputText) {
        record().set("image", imageInputText->getText());
        return;
    }
    if (id != FlxUINumericStepper::CHANGE_EVENT) return;
    // Pads the array with zeros up to the wanted index, so setting y to 40 on a record without a
    // position stores [0, 40].
    auto setPosition = [this](size_t i, double v) {
        Dynamic& r = record();
        if (!r.get("position").isArray()) r.set("position", Dynamic::array());
        Dynamic& p = r["position"];
        while (p.size() <= i)
            p.push(0);
        p.set(i, v);
    };
    if (sender == scaleStepper)
        record().set("scale", scaleStepper->getValue());
    else if (sender == xStepper)
        setPosition(0, xStepper->getValue());
    else if (sender == yStepper)
        setPosition(1, yStepper->getValue());
    else
        return;
    reloadCharacter();
}
