#include "EditorFixture.h"

#include "content/Character.h"
#include "editors/CharacterEditorState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "editors/MasterEditorMenu.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxMouse.h"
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

class CharacterEditorTest : public EditorTest {
  public:
    // The transition flag and the current level are set before the state starts, since starting it
    // already loads the character.
    std::shared_ptr<CharacterEditorState> open(const std::string& name, bool toPlay = false) {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared"); // as the editor menu's switch leaves it
        auto editor = start<CharacterEditorState>(name, toPlay);
        bindControls();
        return editor;
    }
    // A key pressed with another held.
    void chord(int held, int key) {
        // The held key goes down first and comes up last, so the editor sees both together; the
        // closing frame runs with both released.
        down(held);
        press(key);
        up(held);
        frames(1);
    }
    std::vector<std::string> offsetLines(CharacterEditorState& e) {
        std::vector<std::string> out;
        for (auto& t : e.dumbTexts->members)
            if (t) out.push_back(t->text());
        return out;
    }
    // Finds the first record with that animation name, or gives an empty Dynamic. The result
    // shares its data with the character, so a change made through it reaches the editor; clone()
    // what must stay as it was.
    static Dynamic record(CharacterEditorState& e, const std::string& anim) {
        for (const auto& r : e.char_->animationsArray.elements())
            if (r.get("anim").asString() == anim) return r;
        return {};
    }
};

TEST_F(CharacterEditorTest, OpensBfAsThePlayerAndLeavesToTheEditorMenu) {
    auto e = open("bf");
    EXPECT_TRUE(e->char_->isPlayer);
    // The editor puts a character 400 to the right of the x in its file.
    EXPECT_EQ(e->char_->x, e->char_->positionArray[0] + 400);
    auto lines = offsetLines(*e);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(e->dumbTexts->members[0]->y, 20);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "idle: [0,0]"), lines.end());
    EXPECT_EQ(FlxG::cameras.list.size(), 3u);
    press(FlxKey::ESCAPE);
    // The switch is not immediate, so time runs before the state is checked.
    wait(1.5);
    EXPECT_TRUE(state<MasterEditorMenu>());
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_FALSE(FlxG::mouse.visible());
}

TEST(CharacterEditorIndices, TextRules) {
    // Text without a comma yields no indices at all, so "5" gives an empty list. Otherwise each
    // piece is trimmed, and blank, negative or non-numeric pieces are dropped: "1,,3" gives 1 and
    // 3, "-1,2" gives only 2.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"0,1,2", {0, 1, 2}}, {" 3,4 ", {3, 4}}, {"5", {}}, {"1,,3", {1, 3}},
        {"-1,2", {2}},        {"x,2", {2}},      {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CharacterEditorState::parseIndices(text), expected) << text;
}

TEST_F(CharacterEditorTest, AddUpdateKeepsOffsetsAndRemoveFallsBack) {
    auto e = open("dad");
    EXPECT_FALSE(e->char_->isPlayer);
    std::string first = e->char_->animationsArray.at(0).get("anim").asString();
    size_t count = e->char_->animationsArray.size();
    // Cloned, so the later comparison is with the offsets from before the click and not with the
    // live record.
    Dynamic firstOffsets = record(*e, first).get("offsets").clone();

    // The same name again: offsets kept, record moved to the end, the animation replays.
    e->animationInputText->setText(first);
    e->animationNameInputText->setText(record(*e, first).get("name").asString());
    e->animationIndicesInputText->setText("");
    // Through the button's handler, as a click would.
    e->curAnim = 0;
    // Searches the tab pages for the button by its label; the lambda is called on the spot and
    // gives null when there is no such button, which the assertion below catches.
    auto addButton = [&] {
        for (auto& page : e->UI_characterbox->pages)
            for (auto& m : page->group.members)
                if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == "Add/Update")
                    return b;
        return std::shared_ptr<FlxButton>();
    }();
    ASSERT_TRUE(addButton);
    addButton->onUp();
    // The old record is taken out and the new one appended, so the count stays the same while the
    // place changes.
    EXPECT_EQ(e->char_->animationsArray.size(), count);
    EXPECT_EQ(e->char_->animationsArray.at(count - 1).get("anim").asString(), first);
    EXPECT_EQ(e->char_->animationsArray.at(count - 1).get("offsets").toString(), firstOffsets.toString());
    EXPECT_EQ(e->char_->animation.name(), first);
    EXPECT_TRUE(traced("Added/Updated animation: " + first));

    // A new name gets (0, 0) and a line of its own.
    size_t lines = offsetLines(*e).size();
    e->animationInputText->setText("extra");
    // No frames carry this name, so the record is added but has nothing to play, which the error
    // text below reports.
    e->animationNameInputText->setText("nothing matches");
    addButton->onUp();
    EXPECT_EQ(offsetLines(*e).size(), lines + 1);
    frames(1);
    // New records go to the end, so the last index selects "extra"; the text follows on the next
    // frame.
    e->curAnim = int(e->char_->animationsArray.size()) - 1;
    frames(1);
    EXPECT_EQ(e->textAnim->text(), "extra (ERROR!)");

    // The ghost shows the pose its entry names; the empty entry hides it.
    e->ghostDropDown->callback("1");
    // Entry 0 is the empty one, so entry 1 stands for animation 0. While the ghost shows, the
    // character itself is drawn at 0.85.
    EXPECT_TRUE(e->ghostChar->visible);
    EXPECT_EQ(e->ghostChar->animation.name(), e->char_->animationsArray.at(0).get("anim").asString());
    EXPECT_EQ(e->char_->alpha, 0.85);
    e->ghostDropDown->callback("0");
    EXPECT_FALSE(e->ghostChar->visible);
    EXPECT_EQ(e->char_->alpha, 1);

    auto removeButton = [&] {
        for (auto& page : e->UI_characterbox->pages)
            for (auto& m : page->group.members)
                if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == "Remove")
                    return b;
        return std::shared_ptr<FlxButton>();
    }();
    e->animationInputText->setText("not there");
    // An unknown name must change nothing, so no removal is traced.
    removeButton->onUp();
    EXPECT_FALSE(traced("Removed animation: not there"));
    e->animationInputText->setText(first); // the one playing
    removeButton->onUp();
    EXPECT_TRUE(traced("Removed animation: " + first));
    // With the playing animation gone, the first one left takes over, and the removed name loses
    // its stored offsets too.
    EXPECT_EQ(e->char_->animation.name(), e->char_->animationsArray.at(0).get("anim").asString());
    EXPECT_EQ(e->char_->animOffsets.count(first), 0u);
}

TEST_F(CharacterEditorTest, OffsetKeysZoomAndReset) {
    auto e = open("dad");
    e->curAnim = 0;
    Dynamic r = e->char_->animationsArray.at(0);
    // Zeroed so that the expected numbers do not depend on the character's file.
    r.set("offsets", Dynamic::array({0, 0}));
    chord(FlxKey::SHIFT, FlxKey::RIGHT);
    // The right arrow lowers x by 1, and SHIFT makes the step ten times larger: 0 - 10 = -10. The
    // up arrow below raises y by 1.
    EXPECT_EQ(r.get("offsets").toString(), "[-10,0]");
    press(FlxKey::UP);
    EXPECT_EQ(r.get("offsets").toString(), "[-10,1]");
    // The character keeps its offsets in a map besides the record, and a key press has to update
    // both.
    EXPECT_EQ(e->char_->animOffsets[r.get("anim").asString()].x, -10);

    down(FlxKey::E);
    // Long enough to run into the upper limit, which is why the zoom can be compared exactly with
    // 3.
    frames(120);
    up(FlxKey::E);
    frames(1);
    EXPECT_EQ(FlxG::camera->zoom, 3);
    EXPECT_EQ(e->camMenu->zoom, 3);
    // CONTROL with R resets both the zoom and the selected animation's offsets.
    chord(FlxKey::CONTROL, FlxKey::R);
    EXPECT_EQ(FlxG::camera->zoom, 1);
    EXPECT_EQ(r.get("offsets").toString(), "[0,0]");
    down(FlxKey::Q);
    // Again held until the limit stops it, this time the lower one at 0.1.
    frames(240);
    up(FlxKey::Q);
    frames(1);
    EXPECT_EQ(FlxG::camera->zoom, 0.1);
}

TEST_F(CharacterEditorTest, KeysAreDeadWhileTyping) {
    auto e = open("dad");
    e->imageInputText->setHasFocus(true); // on the tab shown: a hidden input drops its focus
    double zoom = FlxG::camera->zoom;
    // Outside a text field ESCAPE leaves the editor and E zooms in; here neither may happen.
    press(FlxKey::ESCAPE);
    down(FlxKey::E);
    frames(10);
    up(FlxKey::E);
    EXPECT_EQ(FlxG::camera->zoom, zoom);
    // The volume keys are taken away while typing, so that text entry does not change the volume.
    EXPECT_TRUE(FlxG::sound.volumeUpKeys.empty());
    EXPECT_TRUE(state<CharacterEditorState>());
    press(FlxKey::ENTER);
    EXPECT_FALSE(e->imageInputText->getHasFocus());
}

TEST_F(CharacterEditorTest, ColoursAndPositionsFollowTheSteppers) {
    auto e = open("dad");
    // Out-of-range channels are clamped before packing: 300 becomes FF, -5 becomes 00 and 128 is
    // 80, with full alpha in front.
    e->char_->healthColorArray = {300, -5, 128};
    e->resetHealthBarColor();
    EXPECT_EQ(e->healthBarBG->color, 0xFFFF0080u);
    e->positionXStepper->setValue(50);
    // The test hands the change event to the editor itself after setting the stepper, then x is
    // 400 + 50.
    e->getEvent(FlxUINumericStepper::CHANGE_EVENT, e->positionXStepper, Dynamic());
    EXPECT_EQ(e->char_->x, 450);
    e->healthColorStepperR->setValue(255);
    e->healthColorStepperG->setValue(0);
    e->healthColorStepperB->setValue(0);
    for (auto& s : {e->healthColorStepperR, e->healthColorStepperG, e->healthColorStepperB})
        e->getEvent(FlxUINumericStepper::CHANGE_EVENT, s, Dynamic());
    EXPECT_EQ(e->healthBarBG->color, 0xFFFF0000u);
}

TEST_F(CharacterEditorTest, CharacterListPutsModsFirstAndSkipsOddNames) {
    // The game's own content has a "dad" too, so this file tests that the name is listed once, at
    // the mods' place.
    write("mods/characters/dad.json", "{}");
    write("mods/characters/zeta.json", "{}");
    write("mods/characters/upper.JSON", "{}");
    // Writing a file inside it makes x.json a folder, which must not be listed as a character.
    write("mods/characters/x.json/inside.txt", "");
    auto e = open("dad");
    const auto& list = e->characterList;
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], "dad");
    EXPECT_EQ(list[1], "zeta");
    EXPECT_EQ(std::count(list.begin(), list.end(), "dad"), 1);
    EXPECT_EQ(std::find(list.begin(), list.end(), "upper"), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), "x"), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), "bf"), list.end());
}

TEST_F(CharacterEditorTest, SavedTextLoadsBackTheSameCharacter) {
    write("mods/characters/tiny.json",
          R"({"animations":[{"anim":"idle","name":"Dad idle dance","fps":24,"loop":false,
        "indices":[],"offsets":[3,-4]}],"no_antialiasing":false,"image":"characters/DADDY_DEAREST",
        "position":[0,350],"healthicon":"dad","flip_x":false,"healthbar_colors":[175,102,206],
        "camera_position":[10,20],"sing_duration":6.1,"scale":1})");
    auto e = open("tiny");
    EXPECT_EQ(e->char_->x, 400);
    EXPECT_EQ(e->char_->y, 350);
    // The answer points into the mods folder so that the Character built at the end can load the
    // saved file by name.
    dialogs->answerComplete(std::filesystem::current_path() / "mods/characters/saved.json");
    e->saveCharacter();
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "tiny.json");
    const std::string& text = dialogs->saves[0].data;
    // The first character after the opening brace and white space must begin the "animations" key,
    // so that key comes first in the file.
    EXPECT_EQ(text.find("\"animations\""), text.find_first_not_of("{\n\t"));
    EXPECT_LT(text.find("\"sing_duration\": 6.1"), text.find("\"scale\": 1"));
    // The completion is delivered here, and the editor then lets go of its file reference.
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(e->_file);

    // A fresh character reads the file back, so these checks cover the writer and the reader
    // together.
    Character back(0, 0, "saved");
    EXPECT_EQ(back.imageFile, "characters/DADDY_DEAREST");
    EXPECT_EQ(back.positionArray, (std::vector<double>{0, 350}));
    EXPECT_EQ(back.cameraPosition, (std::vector<double>{10, 20}));
    EXPECT_EQ(back.healthColorArray, (std::vector<int>{175, 102, 206}));
    EXPECT_EQ(back.singDuration, 6.1);
    EXPECT_EQ(back.healthIcon, "dad");
    EXPECT_EQ(back.animOffsets["idle"].x, 3);
    EXPECT_EQ(back.animOffsets["idle"].y, -4);
}

TEST_F(CharacterEditorTest, AFailedSaveIsReported) {
    auto e = open("dad");
    dialogs->answerError("read-only folder");
    e->saveCharacter();
    // The failure reaches the editor through the queue, so nothing is traced or alerted until this
    // runs.
    talvi::MainThreadQueue::pump();
    EXPECT_TRUE(traced("Problem saving file: read-only folder"));
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_NE(alerts->alerts[0].message.find("dad.json"), std::string::npos);
}

TEST_F(CharacterEditorTest, ABrokenFileKeepsTheCharacterOnScreen) {
    write("mods/characters/broken.json", "{ not json");
    auto e = open("dad");
    // Holding the pointer lets the test prove that the very same object stays, not an equal one
    // loaded again.
    auto shown = e->char_;
    auto& list = e->characterList;
    auto at = std::find(list.begin(), list.end(), "broken");
    ASSERT_NE(at, list.end());
    // The drop-down passes the chosen entry as its list index in text form.
    e->charDropDown->callback(std::to_string(at - list.begin()));
    EXPECT_EQ(e->char_, shown);
    EXPECT_EQ(e->daAnim, "dad");
    EXPECT_TRUE(traced("Problem loading file"));
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_NE(alerts->alerts[0].message.find("broken.json"), std::string::npos);
}
