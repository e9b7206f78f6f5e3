/*
 * Drives the editor for dialogue portraits through its checkboxes, buttons, keys and file dialogs.
 * The portrait's jsonFile record is the centre: widgets and keys change it, and the sprites, the
 * speech bubble and the texts are laid out from it. Records are shared by reference, so a test can
 * hold one and see the editor's later edits in it. Dialog answers are queued before the editor
 * asks and are delivered when the main-thread queue is pumped.
 */
#include "EditorFixture.h"

#include "cutscenes/DialogueCharacter.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "shell/Paths.h"

using talvi::Dynamic;
using Editor = DialogueCharacterEditorState;

class PortraitEditorTest : public EditorTest {
  public:
    std::shared_ptr<Editor> open() {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto e = start<Editor>();
        bindControls();
        return e;
    }
    // Looks through the pages of all tabs, so the wanted tab need not be selected. The label must
    // match exactly; with no match the result is null.
    static std::shared_ptr<FlxButton> button(Editor& e, const std::string& label) {
        for (auto& page : e.UI_mainbox->pages)
            for (auto& m : page->group.members)
                if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == label)
                    return b;
        return nullptr;
    }
    void load(Editor& e, const std::string& name, const std::string& text) {
        dialogs->answerComplete("/x/" + name, text);
        e.loadCharacter();
        talvi::MainThreadQueue::pump();
    }
};

TEST(PortraitEditorNames, SaveNameAndTipTexts) {
    // This editor keeps the first piece of the name, where the menu character editor keeps the
    // last: Menu_Dad gives menu here and dad there.
    EXPECT_EQ(Editor::saveName("Hero_Smile"), "hero.json");
    EXPECT_EQ(Editor::saveName("My Portrait"), "myportrait.json");
    EXPECT_EQ(Editor::saveName("  Menu_Dad "), "menu.json");
    EXPECT_EQ(Editor::saveName(""), ".json");
    // The lengths pin the tip texts, so a change in wording has to be matched here.
    EXPECT_EQ(Editor::TIP_TEXT_MAIN.size(), 136u);
    EXPECT_EQ(Editor::TIP_TEXT_OFFSET.size(), 251u);
}

TEST_F(PortraitEditorTest, SidesPlaceThePortraitAndPickTheBubble) {
    auto e = open();
    Dynamic& r = e->character->jsonFile;
    // The position is added to the side's own place: 10 to the x worked out below, and 20 to a
    // base y of 60, which gives 80.
    r.set("position", Dynamic::array({10, 20}));
    struct Case {
        const char* side;
        const char* bubble;
        bool flipped;
    };
    // "up" is not a known side. It is placed like the left one, but the bubble is not flipped and
    // no checkbox is set.
    for (const Case& c : {Case{"left", "normal", true}, Case{"center", "center", false},
                          Case{"right", "normal", false}, Case{"up", "normal", false}}) {
        r.set("dialogue_pos", c.side);
        e->updateCharTypeBox();
        double w = e->character->width;
        // The screen is 1280 wide: the centre side is centred on 640, the right side keeps 100
        // free at the edge, and the left starts at -60.
        double x = std::string(c.side) == "center"  ? 640 - w / 2
                   : std::string(c.side) == "right" ? 1280 - w - 100
                                                    : -60;
        EXPECT_DOUBLE_EQ(e->character->x, x + 10) << c.side;
        EXPECT_DOUBLE_EQ(e->character->y, 80) << c.side;
        EXPECT_EQ(e->box->animation.name(), c.bubble) << c.side;
        EXPECT_EQ(e->box->flipX, c.flipped) << c.side;
        // The bools add up to the number of ticked boxes, which shows that ticking one side clears
        // the others.
        int checked =
            e->leftCheckbox->getChecked() + e->centerCheckbox->getChecked() + e->rightCheckbox->getChecked();
        EXPECT_EQ(checked, std::string(c.side) == "up" ? 0 : 1) << c.side;
    }
    // The ghost uses the very same record, not an equal copy, so an edit reaches both.
    EXPECT_TRUE(e->ghostLoop->jsonFile.sameRef(e->character->jsonFile));
}

TEST_F(PortraitEditorTest, NewExpressionsAndOffsetKeys) {
    auto e = open();
    // The spaces around the name must be trimmed before it is stored.
    e->animationInputText->setText(" wink ");
    e->loopInputText->setText("bf talk talking");
    e->idleInputText->setText("bf talk still");
    std::string selected = e->animationDropDown->getSelectedLabel();
    button(*e, "Add/Update")->onUp();
    const Dynamic& anims = e->character->jsonFile.get("animations");
    const Dynamic& added = anims.at(anims.size() - 1);
    EXPECT_EQ(added.keys(),
              (std::vector<std::string>{"loop_name", "idle_offsets", "idle_name", "anim", "loop_offsets"}));
    EXPECT_EQ(added.get("anim").asString(), "wink");
    // Adding an expression must not move the drop-down away from the one being edited.
    EXPECT_EQ(e->animationDropDown->getSelectedLabel(), selected);

    // The offset keys and their tip belong to this tab, and a frame has to run before the tip text
    // changes.
    e->UI_mainbox->setSelectedTabId("Animations");
    frames(1);
    EXPECT_EQ(e->tipText->text(), Editor::TIP_TEXT_OFFSET);
    std::string first = *e->curSelectedAnim;
    // This Dynamic refers to the stored entry, so the offsets read below are those the keys have
    // changed.
    Dynamic entry = e->character->dialogueAnimations[first];
    // The fraction is dropped and not rounded up: one step from 2.5 ends at 3, not 4.
    entry.set("loop_offsets", Dynamic::array({2.5, 0}));
    press(FlxKey::A);
    EXPECT_EQ(entry.get("loop_offsets").toString(), "[3,0]");
    // A moved the loop offset; the arrows move the idle offset, by 10 with SHIFT.
    down(FlxKey::SHIFT);
    press(FlxKey::DOWN);
    up(FlxKey::SHIFT);
    EXPECT_EQ(entry.get("idle_offsets").toString(), "[0,-10]");
    EXPECT_EQ(e->offsetIdleText->text(), "Idle: [0,-10]");

    // H steps through the ghost views: the first press hides the loop ghost and shows the idle one
    // in full, the second hides the idle one, the third shows both.
    press(FlxKey::H);
    EXPECT_FALSE(e->ghostLoop->visible);
    EXPECT_EQ(e->ghostIdle->alpha, 1);
    press(FlxKey::H);
    EXPECT_FALSE(e->ghostIdle->visible);
    press(FlxKey::H);
    EXPECT_TRUE(e->ghostLoop->visible && e->ghostIdle->visible);

    // Holding E leaves the zoom at its upper limit of 1. Q is held for 300 frames to reach the
    // lower limit, and the exact 0.1 comes from the clamp.
    down(FlxKey::E);
    frames(30);
    up(FlxKey::E);
    EXPECT_EQ(e->camGame->zoom, 1);
    down(FlxKey::Q);
    frames(300);
    up(FlxKey::Q);
    EXPECT_EQ(e->camGame->zoom, 0.1);
    press(FlxKey::R);
    EXPECT_EQ(e->camGame->zoom, 1);
}

TEST_F(PortraitEditorTest, LoadingChecksTheFileAndSavingKeepsItsKeys) {
    auto e = open();
    load(*e, "bad.json", "[1,");
    EXPECT_TRUE(traced("Problem loading file"));
    load(*e, "week.json", R"({"songs": []})");
    // Both files raised an alert: the first is broken JSON, the second parses but lacks a
    // portrait's keys.
    ASSERT_EQ(alerts->alerts.size(), 2u);
    EXPECT_EQ(alerts->alerts[1].message, "week.json is not a dialogue portrait file");

    load(*e, "gf.json", R"({"image": "gfPortraits", "dialogue_pos": "right", "scale": 40, "position": [5, 0],
        "animations": [], "mood": "calm"})");
    EXPECT_TRUE(traced("Successfully loaded file: gf"));
    EXPECT_TRUE(e->rightCheckbox->getChecked());
    // The stepper stops at 10, but the record keeps the file's 40, so loading alone does not
    // rewrite the scale.
    EXPECT_EQ(e->scaleStepper->getValue(), 10);
    EXPECT_EQ(e->character->jsonFile.get("scale").asInt(), 40);
    // The proposed name comes from the image field's current text, even though no change event was
    // sent.
    e->imageInputText->setText("Gf_Happy");
    e->saveCharacter();
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "gf.json");
    EXPECT_EQ(talvi::parseJson(dialogs->saves[0].data).get("mood").asString(), "calm");
}

TEST_F(PortraitEditorTest, NoKeyActsWhileTyping) {
    auto e = open();
    e->imageInputText->setHasFocus(true);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(e->transitioning);
    // J would move the view if the field had no focus; it is held for ten frames so that a
    // movement would show.
    down(FlxKey::J);
    frames(10);
    up(FlxKey::J);
    EXPECT_EQ(e->mainGroup->x, 0);
    // ENTER gives up the focus, after which the same ESC that was ignored above leaves the editor.
    press(FlxKey::ENTER);
    EXPECT_FALSE(e->imageInputText->getHasFocus());
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(e->transitioning);
}
