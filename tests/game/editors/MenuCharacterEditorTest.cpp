/*
 * Drives the editor for menu characters through its keys, widgets and file dialogs. Edits land in
 * the characterFile record, and the tests compare that record with the preview sprites, the offset
 * text and the JSON handed to the save dialog. Dialogs and alerts are scripted, so an answer has
 * to be queued before the editor asks for it.
 */
#include "EditorFixture.h"

#include "editors/MenuCharacterEditorState.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "menus/MenuCharacter.h"
#include "shell/Paths.h"

using talvi::Dynamic;
using Editor = MenuCharacterEditorState;

class MenuCharacterEditorTest : public EditorTest {
  public:
    // The transition and level statics are set before start so that the editor is created under
    // them; the controls are bound once it runs.
    std::shared_ptr<Editor> open() {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto e = start<Editor>();
        bindControls();
        return e;
    }
};

TEST(MenuCharacterEditorNames, SaveNameIsTheLastPiece) {
    EXPECT_EQ(Editor::saveName("Menu_Dad"), "dad.json");
    // Outer spaces are trimmed, the part after the last underscore is kept, and inner spaces and
    // capitals go: "Big Guy" becomes bigguy. An empty name leaves just the extension.
    EXPECT_EQ(Editor::saveName("  a_b_Big Guy "), "bigguy.json");
    EXPECT_EQ(Editor::saveName("Solo"), "solo.json");
    EXPECT_EQ(Editor::saveName(""), ".json");
}

TEST_F(MenuCharacterEditorTest, EnteringShowsTheDefaultRecordInSlotZero) {
    auto e = open();
    auto& slots = e->grpWeekCharacters->members;
    EXPECT_EQ(slots[0]->alpha, 1);
    EXPECT_EQ(slots[1]->alpha, 0.2);
    EXPECT_EQ(e->txtOffsets->text(), "[0,0]");
    EXPECT_FALSE(e->confirmInputText->visible);
    e->saveCharacter();
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "dad.json");
    // The whole text is compared, so key order, tabs and number format are part of what must not
    // change.
    EXPECT_EQ(dialogs->saves[0].data, "{\n\t\"idle_anim\": \"M Dad Idle\",\n\t\"image\": "
                                      "\"Menu_Dad\",\n\t\"position\": [\n\t\t0,\n\t\t0\n\t],\n"
                                      "\t\"scale\": 1,\n\t\"confirm_anim\": \"M Dad Idle\"\n}");
}

TEST_F(MenuCharacterEditorTest, OffsetKeysAndTheConfirmPreview) {
    auto e = open();
    // With SHIFT a key moves by 10, without it by 1. LEFT raises x because a sprite's offset is
    // subtracted from its place: 10 - 1 gives 9, and DOWN gives -1.
    down(FlxKey::SHIFT);
    press(FlxKey::LEFT);
    up(FlxKey::SHIFT);
    press(FlxKey::RIGHT);
    press(FlxKey::DOWN);
    EXPECT_EQ(e->characterFile.get("position").toString(), "[9,-1]");
    EXPECT_EQ(e->txtOffsets->text(), "[9,-1]");
    EXPECT_EQ(e->grpWeekCharacters->members[0]->offset.x, 9);

    e->boyfriendCheckbox->callback();
    EXPECT_EQ(e->curTypeSelected, 1);
    EXPECT_TRUE(e->confirmInputText->visible);
    EXPECT_EQ(e->grpWeekCharacters->members[0]->alpha, 1); // the old slot keeps the edited look
    // While a text field has focus, the arrow keys belong to it and must not move the character.
    e->imageInputText->setHasFocus(true);
    press(FlxKey::LEFT);
    EXPECT_EQ(e->characterFile.get("position").toString(), "[9,-1]");
}

TEST_F(MenuCharacterEditorTest, LoadingNeedsBothAnimations) {
    auto e = open();
    // The answer is queued first, loadCharacter then opens the dialog, and the pump delivers the
    // result on the main thread.
    auto load = [&](const std::string& name, const std::string& text) {
        dialogs->answerComplete("/x/" + name, text);
        e->loadCharacter();
        talvi::MainThreadQueue::pump();
    };
    // confirm_anim is absent, so the file is refused with an alert that names it.
    load("week.json", R"({"idle_anim": "x"})");
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].message, "week.json is not a menu character file");
    load("bf.json",
         R"({"idle_anim": "M BF Idle", "confirm_anim": "M bf HEY", "image": "Menu_BF", "extra": 1})");
    EXPECT_TRUE(traced("Successfully loaded file: bf"));
    EXPECT_EQ(e->imageInputText->getText(), "Menu_BF");
    // The file has no position, so the text falls back to zeros.
    EXPECT_EQ(e->txtOffsets->text(), "[0,0]");
    e->saveCharacter();
    // A key the editor does not know is carried through loading and saving.
    EXPECT_EQ(talvi::parseJson(dialogs->saves.at(0).data).get("extra").asInt(), 1);
}
