/*
 * Drives DialogueEditorState through key presses, focus changes and file loads, then checks the
 * script data, the widgets and the saved JSON. The fixture tests open the editor first. Loads and
 * saves pass through the shared dialogs object, where an answer is queued before a load and saves
 * are read back afterwards. Alerts accumulate within a test, so the expected counts rise from one
 * refused load to the next.
 */
#include "EditorFixture.h"

#include "cutscenes/DialogueCharacter.h"
#include "editors/DialogueEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "shell/Alphabet.h"
#include "shell/Paths.h"

using talvi::Dynamic;

class DialogueEditorTest : public EditorTest {
  public:
    std::shared_ptr<DialogueEditorState> open() {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto e = start<DialogueEditorState>();
        bindControls();
        return e;
    }
    size_t lines(DialogueEditorState& e) { return e.dialogueFile.get("dialogue").size(); }
    // The answer has to be queued before loadDialogue asks for a file. Pumping the main thread
    // queue then runs the posted work, so callers can check the result as soon as this returns.
    void load(DialogueEditorState& e, const std::string& name, const std::string& text) {
        dialogs->answerComplete("/x/" + name, text);
        e.loadDialogue();
        talvi::MainThreadQueue::pump();
    }
};

TEST_F(DialogueEditorTest, ANewScriptSavesItsDefaultLine) {
    auto e = open();
    EXPECT_EQ(e->selectedText->text(), "Line: (1 / 1) - Press A or D to scroll");
    EXPECT_EQ(e->lineInputText->getText(), "coolswag");
    EXPECT_EQ(e->box->animation.name(), "normal");
    e->saveDialogue();
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "dialogue.json");
    // This compares the exact text, so a change in key order, tab indentation or number format
    // fails here.
    EXPECT_EQ(dialogs->saves[0].data,
              "{\n\t\"dialogue\": [\n\t\t{\n\t\t\t\"speed\": 0.05,\n\t\t\t\"portrait\": \"bf\",\n"
              "\t\t\t\"boxState\": \"normal\",\n\t\t\t\"expression\": \"talk\",\n"
              "\t\t\t\"text\": \"coolswag\"\n\t\t}\n\t]\n}");
}

TEST_F(DialogueEditorTest, LineKeysAddRemoveAndWrap) {
    auto e = open();
    press(FlxKey::O); // the only line: a fresh default one takes its place
    EXPECT_EQ(lines(*e), 1u);
    press(FlxKey::P);
    press(FlxKey::P);
    EXPECT_EQ(lines(*e), 3u);
    EXPECT_EQ(e->curSelected, 2);
    EXPECT_EQ(e->selectedText->text(), "Line: (3 / 3) - Press A or D to scroll");
    // From index 2 of three lines, D wraps to 0 and A wraps back to 2.
    press(FlxKey::D);
    EXPECT_EQ(e->curSelected, 0);
    press(FlxKey::A);
    EXPECT_EQ(e->curSelected, 2);
    press(FlxKey::O); // the last: the selection goes to the first
    EXPECT_EQ(lines(*e), 2u);
    EXPECT_EQ(e->curSelected, 0);
    // Two lines remain here, so removal alone leaves 1, while acting on both keys would leave 2.
    press({FlxKey::O, FlxKey::P}); // O wins
    EXPECT_EQ(lines(*e), 1u);
}

TEST_F(DialogueEditorTest, KeysWaitWhileTypingAndEnterAddsALineBreak) {
    auto e = open();
    e->lineInputText->setHasFocus(true);
    press(FlxKey::P);
    EXPECT_EQ(lines(*e), 1u);
    press(FlxKey::ENTER);
    // The expected text ends in a backslash and the letter n, two characters, not a real line
    // feed.
    EXPECT_EQ(e->lineInputText->getText(), "coolswag\\n");
    EXPECT_EQ(e->dialogueFile.get("dialogue").at(0).get("text").asString(), "coolswag\\n");
    EXPECT_TRUE(e->lineInputText->getHasFocus());
    e->characterInputText->setHasFocus(true);
    press(FlxKey::ENTER);
    EXPECT_FALSE(e->characterInputText->getHasFocus());
}

TEST(DialogueEditorSpeed, AnimationSpeedFollowsTheInterval) {
    // The first three points lie on 28.8 - 96 × interval, so 0.05 gives 24 and 0.175 gives 12. At
    // 0.5 that line would fall to -19.2, so the expected 12 pins the lower bound.
    const std::pair<double, double> cases[] = {{0, 28.8}, {0.05, 24}, {0.175, 12}, {0.5, 12}};
    for (auto [interval, fps] : cases)
        EXPECT_NEAR(DialogueEditorState::animSpeedFor(interval), fps, 1e-9) << interval;
}

TEST_F(DialogueEditorTest, LoadingKeepsUnknownKeysAndRefusesOtherFiles) {
    auto e = open();
    load(*e, "broken.json", "{ oops");
    EXPECT_TRUE(traced("Problem loading file"));
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_NE(alerts->alerts[0].message.find("line 1"), std::string::npos);
    load(*e, "other.json", R"({"songs": []})");
    ASSERT_EQ(alerts->alerts.size(), 2u);
    EXPECT_EQ(alerts->alerts[1].message, "other.json is not a dialogue file");
    // One entry that is not an object refuses the whole file, and the single line already open
    // stays.
    load(*e, "mixed.json", R"({"dialogue": [{"text": "a"}, 5]})");
    EXPECT_EQ(alerts->alerts.size(), 3u);
    EXPECT_EQ(lines(*e), 1u);

    load(
        *e, "intro.json",
        R"({"dialogue": [{"portrait": "bf", "text": "hi", "speed": 0.05, "mood": 3}, {"text": "two"}], "extra": true})");
    EXPECT_TRUE(traced("Successfully loaded file: intro"));
    EXPECT_EQ(lines(*e), 2u);
    EXPECT_EQ(e->lineInputText->getText(), "hi");
    press(FlxKey::D);
    // The second line has no portrait, so the field must empty instead of keeping "bf" from the
    // first.
    EXPECT_EQ(e->characterInputText->getText(), "");
    EXPECT_FALSE(e->angryCheckbox->getChecked());
    e->saveDialogue();
    ASSERT_EQ(dialogs->saves.size(), 1u);
    Dynamic saved = talvi::parseJson(dialogs->saves[0].data);
    EXPECT_TRUE(saved.get("extra").asBool());
    EXPECT_EQ(saved.get("dialogue").at(0).get("mood").asInt(), 3);
    // Showing a line with missing keys must not write defaults into it.
    EXPECT_FALSE(saved.get("dialogue").at(1).has("portrait"));
}

TEST_F(DialogueEditorTest, EscapeGoesBackWithTheMouseShown) {
    open();
    press(FlxKey::ESCAPE);
    wait(1.5);
    EXPECT_TRUE(state<MasterEditorMenu>());
    EXPECT_TRUE(FlxG::mouse.visible());
}
