// Content made in the editors, saved through their save dialogs into a mod, then read back by the
// game's own loaders and screens: nothing here is handed over in memory.
#include "ModEditorFixture.h"

#include "content/WeekData.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/WeekEditorState.h"
#include "engine/core/FlxState.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"
#include "shell/Paths.h"

using talvi::Dynamic;
namespace fs = std::filesystem;

// Makes a week, a dialogue portrait and a dialogue in their editors, saves them into a mod, and
// checks what the menus, the gameplay screen and the dialogue box make of the files. The week
// passes from its first editor page to the free-play page before one save writes the edits of
// both. The portrait is saved under the name that the dialogue then uses for its speaker.
// WeekEditorState holds static records that outlive a test, so the fixture clears them around each
// one.
class SavedContentTest : public ModEditorTest {
  public:
    // The static records are cleared so that a week left by an earlier test cannot appear in the
    // next editor.
    void SetUp() override {
        ModEditorTest::SetUp();
        WeekEditorState::loadedWeek.reset();
        WeekEditorState::_file.reset();
    }
    void TearDown() override {
        WeekEditorState::_file.reset();
        ModEditorTest::TearDown();
    }
};

TEST_F(SavedContentTest, AWeekSavedIntoAModIsPlayedFromTheStoryMenuAndListedInFreePlay) {
    auto e = openEditor<WeekEditorState>();
    type(*e, e->weekFileInputText, "cliffside");
    type(*e, e->weekNameInputText, "Cliff Side");
    type(*e, e->displayNameInputText, "Up The Cliffs");
    // The text is split at the comma and trimmed, giving the songs "Tutorial" and "Groove".
    type(*e, e->songsInputText, "Tutorial, Groove");
    // The free-play page gets the same record; its own save button writes it with the new colour.
    MusicBeatState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<WeekEditorFreeplayState>(std::optional<Dynamic>(e->weekFile)));
    // The switch is not finished when switchState returns, so frames must run before the new page
    // can be fetched.
    frames(2);
    auto f = state<WeekEditorFreeplayState>();
    ASSERT_TRUE(f);
    type(*f, f->iconInputText, "gf");
    step(*f, f->bgColorStepperR, 10);
    step(*f, f->bgColorStepperG, 200);
    step(*f, f->bgColorStepperB, 30);
    // Saves the free-play page's record, which has the first page's edits as well as the new icon
    // and colour.
    std::string data =
        saveAs("mods/cliffs/weeks/cliffside.json", [&] { WeekEditorState::saveWeek(f->weekFile); });
    EXPECT_EQ(dialogs->saves.back().proposedName, "cliffside.json");
    ASSERT_EQ(onDisk("mods/cliffs/weeks/cliffside.json"), data);
    const Dynamic saved = talvi::parseJson(data);

    WeekData::reloadWeekFiles(true);
    ASSERT_EQ(WeekData::weeksList, (std::vector<std::string>{"cliffside"}));
    auto week = WeekData::weeksLoaded.at("cliffside");
    // The folder is the mod's name; it is how the menus know which mod to make current.
    EXPECT_EQ(week->folder, "cliffs");
    EXPECT_EQ(week->weekName, "Cliff Side");
    EXPECT_EQ(week->storyName, "Up The Cliffs");
    EXPECT_EQ(week->songs.toString(), saved.get("songs").toString());
    EXPECT_TRUE(week->startUnlocked);

    FlxG::save.bind("kovar", "dravemoss");
    FlxG::save.data.set("flashing", true);
    MusicBeatState::skipNextTransOut = true;
    auto menu = start<StoryMenuState>();
    bindControls();
    // The list is shown in capitals with a line break after each song, the last one included,
    // while the playlist below keeps the typed case.
    EXPECT_EQ(menu->txtTracklist->text(), "TUTORIAL\nGROOVE\n");
    EXPECT_EQ(menu->txtWeekTitle->text(), "UP THE CLIFFS");
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Tutorial", "Groove"}));
    EXPECT_EQ(PlayState::SONG.get("song"), Dynamic("Tutorial"));
    // Nothing in this test sets the directory, so choosing the week must have done it.
    EXPECT_EQ(Paths::currentModDirectory, "cliffs");
    // Leaves time for the confirm animation and the change to the gameplay screen.
    wait(2);
    auto play = state<PlayState>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->curSong, "Tutorial");
    EXPECT_EQ(WeekData::getWeekFileName(), "cliffside");

    MusicBeatState::skipNextTransOut = true;
    FlxG::save.bind("kovar", "dravemoss");
    auto fp = start<FreeplayState>();
    // Exactly two songs, which also makes the indices below valid.
    ASSERT_EQ(fp->songs.size(), 2u);
    EXPECT_EQ(fp->songs[0].songCharacter, "gf");
    // Opaque 10, 200, 30 is FF 0A C8 1E. The cast makes the comparison unsigned, as a full alpha
    // sets the top bit.
    EXPECT_EQ(uint32_t(fp->songs[0].color), 0xFF0AC81Eu);
    for (size_t i = 0; i < 2; ++i) {
        const Dynamic& entry = saved.get("songs").at(i);
        EXPECT_EQ(fp->songs[i].songName, entry.at(0).asString()) << i;
        EXPECT_EQ(fp->songs[i].songCharacter, entry.at(1).asString()) << i;
        // The expected colour is worked out from the saved entry, so this also covers Groove,
        // whose colour was not typed in here.
        EXPECT_EQ(uint32_t(fp->songs[i].color), uint32_t(FreeplayState::entryColor(entry))) << i;
        EXPECT_EQ(fp->songs[i].folder, "cliffs") << i;
    }
}

TEST_F(SavedContentTest, ADialogueAndAPortraitSavedIntoAModAreShownByTheDialogueBox) {
    using PortraitEditor = DialogueCharacterEditorState;
    auto pe = openEditor<PortraitEditor>();
    pe->leftCheckbox->setChecked(true);
    // setChecked alone does not stand for a click, so the callback is run by hand to pass the
    // choice to the editor.
    pe->leftCheckbox->callback();
    step(*pe, pe->xStepper, 30);
    step(*pe, pe->yStepper, -15);
    pe->animationInputText->setText("grin");
    pe->loopInputText->setText("bf happy talking");
    pe->idleInputText->setText("bf happy still");
    // Presses every button with this label and reports nothing if there is none; the later check
    // for "grin" would then fail.
    for (auto& page : pe->UI_mainbox->pages)
        for (auto& m : page->group.members)
            if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == "Add/Update")
                b->onUp();
    std::string portrait = saveAs("mods/cliffs/images/dialogue/sunny.json", [&] { pe->saveCharacter(); });
    ASSERT_EQ(onDisk("mods/cliffs/images/dialogue/sunny.json"), portrait);

    auto de = openEditor<DialogueEditorState>();
    type(*de, de->characterInputText, "sunny");
    type(*de, de->lineInputText, "Morning!");
    press(FlxKey::P); // a second line after the first
    type(*de, de->characterInputText, "sunny");
    type(*de, de->lineInputText, "Shall we climb?");
    de->angryCheckbox->setChecked(true);
    de->angryCheckbox->callback();
    std::string dialogue = saveAs("mods/cliffs/data/tutorial/dialogue.json", [&] { de->saveDialogue(); });
    ASSERT_EQ(onDisk("mods/cliffs/data/tutorial/dialogue.json"), dialogue);

    // Found where a song's script looks for it, and read by the box's own reader.
    Paths::currentModDirectory = "cliffs";
    // The path is built from the current mod, so it had to be set first.
    std::string path = Paths::modFolders("data/tutorial/dialogue.json");
    EXPECT_EQ(path, "mods/cliffs/data/tutorial/dialogue.json");
    Dynamic file = DialogueBoxTalvi::parseDialogue(path);
    ASSERT_EQ(file.get("dialogue").size(), 2u);

    start<FlxState>();
    auto box = std::make_shared<DialogueBoxTalvi>(file);
    int finished = 0;
    // Set before the box is added. Counting the calls, and not just noting one, shows that it ends
    // exactly once.
    box->finishThing = [&] { ++finished; };
    game().game().state->add(box);
    ASSERT_EQ(box->arrayCharacters.size(), 1u) << "one speaker for both lines";
    auto& sunny = *box->arrayCharacters[0];
    const Dynamic saved = talvi::parseJson(portrait);
    EXPECT_EQ(sunny.curCharacter, "sunny");
    EXPECT_EQ(sunny.jsonFile.toString(), saved.toString());
    EXPECT_EQ(sunny.jsonFile.get("dialogue_pos").asString(), "left");
    EXPECT_TRUE(sunny.dialogueAnimations.count("grin"));
    EXPECT_GT(sunny.frameWidth, 0) << "the image the record names is drawn";
    EXPECT_EQ(sunny.animation.name(), "talk");
    // The saved 30 and -15 are added to the box's default place for a left speaker.
    EXPECT_EQ(sunny.startingPos, DialogueBoxTalvi::LEFT_CHAR_X + 30);
    EXPECT_EQ(sunny.y, DialogueBoxTalvi::DEFAULT_CHAR_Y - 15);
    EXPECT_EQ(box->textToType, "Morning!");
    EXPECT_TRUE(box->box->flipX) << "a left speaker's bubble points left";
    wait(0.5);
    // After half a second the slide in must be over, with the portrait resting at its starting
    // position.
    EXPECT_EQ(sunny.x, sunny.startingPos);

    // Runs until the line is fully typed, so that the ENTER after it moves on to the next line. It
    // gives up after 600 frames and stops if there is no text.
    auto typeOut = [&] {
        for (int i = 0; i < 600 && box->daText && !box->daText->finishedText; ++i)
            frames(1);
    };
    typeOut();
    press(FlxKey::ENTER);
    EXPECT_EQ(box->textToType, "Shall we climb?");
    // The counter is already one past the line on show: 2 while the second line is typed.
    EXPECT_EQ(box->currentText, 2);
    // rfind at position 0 tests for a prefix, so any bubble animation whose name starts with
    // "angry" passes.
    EXPECT_EQ(box->box->animation.name().rfind("angry", 0), 0u) << box->box->animation.name();
    typeOut();
    press(FlxKey::ENTER);
    EXPECT_TRUE(box->dialogueEnded);
    // The box closes over some time, so the callback and removal are checked only after the wait.
    wait(1.5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(box->exists);
}
