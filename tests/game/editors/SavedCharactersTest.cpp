// Characters made in the character editors, saved through their save dialogs into a mod, then read
// back from disk by the gameplay screen and the story menu: nothing here is handed over in memory.
#include "ModEditorFixture.h"

#include "PlayHarness.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Song.h"
#include "content/WeekData.h"
#include "editors/CharacterEditorState.h"
#include "editors/MenuCharacterEditorState.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/MenuCharacter.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

using talvi::Dynamic;
namespace fs = std::filesystem;

// Drives the character editors through their widgets and keys, saves the result into a mod folder,
// and checks that the game shows the same values after reading the files. The gameplay tests save
// a character first, name it in a chart with writeChart, load that chart with playModSong, and
// advance with runUntilSong until a note has been sung. That order is needed because both the
// chart and the character are read from disk. The menu character test goes through a week file and
// the story menu instead, and the last test compares saved files with the pack's own.
class SavedCharactersTest : public ModEditorTest {
  public:
    // The button of that label on the editor's panels.
    void pressButton(const std::string& text) {
        // Walks the pages in order and calls the handler of the first button whose label matches,
        // without moving a mouse. When no label matches, the failure is recorded but the test
        // carries on, so later checks may fail as well.
        auto e = state<CharacterEditorState>();
        for (auto& page : e->UI_characterbox->pages)
            for (auto& m : page->group.members)
                if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == text)
                    return b->onUp();
        ADD_FAILURE() << "no button " << text;
    }
    // A picture and its frame list from the pack, under another name in the mod.
    static void copyIntoMod(const std::string& from, const std::string& to) {
        // The picture and its frame list share a base name, so both must be copied. The folder is
        // made first because copy_file does not create it, and copy_file throws if the target
        // already exists.
        for (const char* ext : {".png", ".xml"}) {
            fs::create_directories(fs::path(to).parent_path());
            fs::copy_file(from + ext, to + ext);
        }
        // The copy went through std::filesystem and not through the game's file layer, so that
        // layer is told afterwards.
        talvi::files::invalidate();
    }
    // A chart in the mod: its notes, left at 600 ms and right at 900 ms, are the opponent's, or the
    // player's when `mustHit`.
    // `extra` entries (events) go into the first section.
    void writeChart(const std::string& opponent, const std::string& player = "bf", bool mustHit = false,
                    const std::vector<Dynamic>& extra = {}) {
        // Each note is a time, a lane and a hold length. Lane 0 should play singLEFT and lane 3
        // singRIGHT.
        const std::vector<Dynamic> notes = {Dynamic::array({600, 0, 0}), Dynamic::array({900, 3, 0})};
        std::vector<Dynamic> first = notes;
        // The extras are added to a copy, so the second section still gets the plain notes and an
        // event is not entered twice.
        first.insert(first.end(), extra.begin(), extra.end());
        Dynamic song = talvi::test::playChart({{mustHit, first}, {mustHit, notes}});
        song.set("song", "Groove");
        song.set("player1", player);
        song.set("player2", opponent);
        // The chart sits under an outer "song" key, while the "song" key inside it is the title.
        // Folder and file are both "groove", matching the two arguments playModSong passes to the
        // reader.
        write("mods/cliffs/data/groove/groove.json", talvi::toJson(Dynamic::object({{"song", song}})));
        talvi::files::invalidate();
    }
    // The mod's chart, read by the game's chart reader with the mod current, on a new gameplay screen.
    std::shared_ptr<PlayState> playModSong() {
        // The mod has to be current before the chart is read, since groove.json was written only
        // to that mod's folder.
        Paths::currentModDirectory = "cliffs";
        PlayState::SONG = Song::loadFromJson("groove", "groove");
        PlayState::isStoryMode = false;
        MusicBeatState::skipNextTransOut = true;
        auto play = start<PlayState>();
        bindControls();
        return play;
    }
    // Stops at the first frame at or past `ms`, so the position can overshoot a little. The limit
    // of 600 frames keeps a song that does not advance from hanging the test, which is why callers
    // check the position when they depend on it.
    void runUntilSong(double ms) {
        for (int i = 0; i < 600 && Conductor::songPosition < ms; ++i)
            frames(1);
    }
};

TEST_F(SavedCharactersTest, ACharacterSavedIntoAModSingsOnTheGameplayScreenWithItsEditedValues) {
    // The new name separates the mod's copy from the pack's DAD sheet, so frames found later under
    // CLIFF_DAD come from the mod.
    copyIntoMod(std::string(TALVI_GAME_DIR) + "/assets/shared/images/characters/DAD",
                "mods/cliffs/images/characters/CLIFF_DAD");
    fs::create_directories("mods/cliffs/images/icons");
    // Another character's icon is used under a new name, so the icon check cannot be met by dad's
    // own.
    fs::copy_file(std::string(TALVI_GAME_DIR) + "/assets/images/icons/icon-spooky.png",
                  "mods/cliffs/images/icons/icon-cliff.png");
    auto e = openEditor<CharacterEditorState>(std::string("dad"), false);
    ASSERT_TRUE(e && e->char_);
    type(*e, e->imageInputText, "characters/CLIFF_DAD");
    type(*e, e->healthIconInputText, "cliff");
    step(*e, e->healthColorStepperR, 12);
    step(*e, e->healthColorStepperG, 34);
    step(*e, e->healthColorStepperB, 56);
    step(*e, e->scaleStepper, 1.5);
    step(*e, e->positionYStepper, 40);
    step(*e, e->positionCameraXStepper, 200);
    step(*e, e->positionCameraYStepper, -30);
    tick(e->flipXCheckBox);
    // A new animation from four frames of a pose, looped at 12 frames a second.
    e->animationInputText->setText("wave");
    e->animationNameInputText->setText("Dad singUP pose");
    e->animationIndicesInputText->setText("0,1,2,1");
    e->animationNameFramerate->setValue(12);
    e->animationLoopCheckBox->setChecked(true);
    // Comes after the fields are filled, because the handler works from what they hold at that
    // moment.
    pressButton("Add/Update");
    // The second animation (singLEFT) gets a new offset by the arrow keys.
    press(FlxKey::S);
    press(FlxKey::LEFT);
    press({FlxKey::SHIFT, FlxKey::UP});
    // curAnim counts from zero, so 1 is the second animation. These asserts fix the offset at
    // [1,10] before saving; the file and the singing pose are both compared with it later.
    ASSERT_EQ(e->curAnim, 1);
    ASSERT_EQ(e->char_->animOffsets.at("singLEFT").x, 1);
    ASSERT_EQ(e->char_->animOffsets.at("singLEFT").y, 10);
    // saveAs runs the lambda and returns the saved text. Comparing that with the disk means that
    // what is parsed from `data` below also holds for the file the game will read.
    std::string data = saveAs("mods/cliffs/characters/cliffdad.json", [&] { e->saveCharacter(); });
    ASSERT_EQ(onDisk("mods/cliffs/characters/cliffdad.json"), data);
    const Dynamic saved = talvi::parseJson(data);
    EXPECT_EQ(saved.get("image").asString(), "characters/CLIFF_DAD");
    EXPECT_EQ(saved.get("animations").at(1).get("offsets").toString(), "[1,10]");

    // Only the opponent is named, so the player stays bf and both sections belong to the opponent.
    writeChart("cliffdad");
    auto play = playModSong();
    ASSERT_TRUE(play && play->dad);
    Character& dad = *play->dad;
    EXPECT_EQ(dad.curCharacter, "cliffdad");
    EXPECT_EQ(dad.imageFile, "characters/CLIFF_DAD");
    EXPECT_GT(dad.numFrames(), 0) << "the sheet is read from the mod";
    EXPECT_EQ(dad.jsonScale, 1.5);
    // An unedited dad serves as the reference, so values the test did not change are compared with
    // the pack and not with typed numbers.
    Character pack(0, 0, "dad");
    // The scaled width is cut to a whole number: a frame 425 wide at 1.5 would give 637, not
    // 637.5.
    EXPECT_EQ(dad.width, std::trunc(pack.frameWidth * 1.5));
    EXPECT_TRUE(dad.flipX);
    EXPECT_EQ(dad.positionArray, (std::vector<double>{0, 40}));
    // The file's position is added to the group's place on the stage, so the expected y is
    // relative to dadGroup.
    EXPECT_EQ(dad.y, play->dadGroup->y + 40);
    EXPECT_EQ(dad.cameraPosition, (std::vector<double>{200, -30}));
    EXPECT_EQ(dad.healthIcon, "cliff");
    EXPECT_EQ(play->iconP2->getCharacter(), "cliff");
    EXPECT_EQ(HealthIcon::iconImage("cliff"), "icons/icon-cliff") << "the mod's own icon";
    EXPECT_GT(play->iconP2->numFrames(), 1);
    EXPECT_EQ(dad.singDuration, pack.singDuration);
    EXPECT_EQ(dad.healthColorArray, (std::vector<int>{12, 34, 56}));
    // The three saved numbers become one opaque colour: 12 is 0C, 34 is 22 and 56 is 38, after FF
    // for alpha.
    EXPECT_EQ(play->healthBar->emptyColor, 0xFF0C2238u) << "the opponent's half of the health bar";

    auto wave = dad.animation.getByName("wave");
    ASSERT_TRUE(wave);
    const auto& up = pack.animation.getByName("singUP")->frames; // the same prefix, every frame
    // Index 2 is read just below, so at least three frames must exist before going on.
    ASSERT_GE(up.size(), 3u);
    // The typed indices count within the frames that match the prefix, not within the whole sheet.
    // So 0,1,2,1 becomes the first, second, third and again second frame of singUP.
    EXPECT_EQ(wave->frames, (std::vector<int>{up[0], up[1], up[2], up[1]}));
    EXPECT_EQ(wave->frameRate, 12);
    EXPECT_TRUE(wave->looped);

    // 650 lies between the notes at 600 and 900, so the left pose is checked before the right note
    // replaces it.
    runUntilSong(650);
    ASSERT_GE(Conductor::songPosition, 650);
    EXPECT_EQ(dad.animation.name(), "singLEFT");
    EXPECT_EQ(dad.offset.x, 1);
    EXPECT_EQ(dad.offset.y, 10);
    // The camera target is the midpoint plus a fixed 150 across and minus 100 down, and then the
    // saved 200 and -30 are added.
    auto mid = dad.getMidpoint();
    EXPECT_EQ(play->camFollow->x, mid.x + 150 + 200) << "an opponent section aims by its camera position";
    EXPECT_EQ(play->camFollow->y, mid.y - 100 - 30);
    runUntilSong(950);
    EXPECT_EQ(dad.animation.name(), "singRIGHT");
    // Only singLEFT was moved in the editor, so singRIGHT must still carry the pack's offset.
    EXPECT_EQ(dad.offset.x, pack.animOffsets.at("singRIGHT").x) << "an offset left alone is kept";
}

TEST_F(SavedCharactersTest, APlayerCharacterReopensFromTheModUnchangedAndPlaysOnThePlayerSide) {
    auto e = openEditor<CharacterEditorState>(std::string("bf"), false);
    ASSERT_TRUE(e && e->char_ && e->char_->isPlayer);
    // The tick toggles the box. The pack's bf starts with it on, so here it ends off, and flip_x
    // is saved as false.
    tick(e->flipXCheckBox);
    step(*e, e->positionCameraXStepper, 70);
    step(*e, e->singDurationStepper, 2.5);
    press(FlxKey::S);
    press({FlxKey::SHIFT, FlxKey::RIGHT});
    // The name is looked up from curAnim, so the test does not depend on the order of bf's
    // animations. The offset is copied now because another editor replaces this one before it is
    // compared.
    const std::string anim = e->char_->animationsArray.at(size_t(e->curAnim)).get("anim").asString();
    const auto moved = e->char_->animOffsets.at(anim);
    std::string data = saveAs("mods/cliffs/characters/cliffbf.json", [&] { e->saveCharacter(); });
    ASSERT_EQ(onDisk("mods/cliffs/characters/cliffbf.json"), data);
    EXPECT_EQ(talvi::parseJson(data).get("flip_x"), Dynamic(false)) << "the pack's bf is drawn mirrored";

    // Opened again with the mod current, the editor shows the file, and saving it again changes nothing.
    Paths::currentModDirectory = "cliffs";
    // cliffbf exists only in the mod, so the mod had to be made current before this editor opened.
    auto again = openEditor<CharacterEditorState>(std::string("cliffbf"), false);
    ASSERT_TRUE(again && again->char_);
    EXPECT_EQ(again->char_->cameraPosition.at(0), 70);
    EXPECT_FALSE(again->flipXCheckBox->getChecked());
    EXPECT_EQ(again->singDurationStepper->getValue(), 2.5);
    EXPECT_NE(std::find(again->characterList.begin(), again->characterList.end(), "cliffbf"),
              again->characterList.end());
    // Compares whole texts, so a changed value, key order or number format fails, even where the
    // parsed values would be equal.
    EXPECT_EQ(saveAs("mods/cliffs/characters/cliffbf.json", [&] { again->saveCharacter(); }), data);
    EXPECT_EQ(onDisk("mods/cliffs/characters/cliffbf.json"), data);

    // With mustHit on, the same two notes go to the player side, where cliffbf now stands, while
    // dad is the opponent.
    writeChart("dad", "cliffbf", true);
    auto play = playModSong();
    ASSERT_TRUE(play && play->boyfriend);
    // No keys are pressed for the notes in this test, so the game has to hit them itself for bf to
    // sing.
    play->cpuControlled = true;
    auto& bf = *play->boyfriend;
    EXPECT_EQ(bf.curCharacter, "cliffbf");
    // originalFlipX keeps the file's value and flipX is what is drawn. On the player side false
    // turns into true; the opponent in the first test kept its saved true.
    EXPECT_FALSE(bf.originalFlipX);
    EXPECT_TRUE(bf.flipX) << "the player side mirrors the file's drawing";
    EXPECT_EQ(bf.singDuration, 2.5);
    runUntilSong(650);
    EXPECT_EQ(bf.animation.name(), "singLEFT");
    auto p = PlayState::playerCameraTarget(bf.getMidpoint(), play->curStage);
    // The player side subtracts the saved camera x, where the opponent side adds it: here 70 is
    // taken from the target.
    EXPECT_EQ(play->camFollow->x, p.x - 70);
    EXPECT_EQ(bf.animOffsets.at(anim).x, moved.x);
    EXPECT_EQ(bf.animOffsets.at(anim).y, moved.y);
}

TEST_F(SavedCharactersTest, ACharacterSavedIntoAModIsSwappedInByAnEventAndSings) {
    auto e = openEditor<CharacterEditorState>(std::string("spooky"), false);
    ASSERT_TRUE(e && e->char_);
    step(*e, e->positionYStepper, 55);
    type(*e, e->healthIconInputText, "pocho");
    std::string data = saveAs("mods/cliffs/characters/swapper.json", [&] { e->saveCharacter(); });
    ASSERT_EQ(onDisk("mods/cliffs/characters/swapper.json"), data);

    // An event is stored like a note but with lane -1, followed by its name and two values. At 300
    // ms it comes before the note at 600, so the new character is the one that has to sing it.
    writeChart("dad", "bf", false, {Dynamic::array({300, -1, "Change Character", "dad", "swapper"})});
    auto play = playModSong();
    ASSERT_TRUE(play && play->dad);
    // The song has not reached the event yet, so the chart's own opponent must still be there.
    EXPECT_EQ(play->dad->curCharacter, "dad");
    runUntilSong(650);
    ASSERT_TRUE(play->dad);
    // The reference is taken only after the event. One taken earlier would still refer to the
    // character that was replaced.
    Character& dad = *play->dad;
    EXPECT_EQ(dad.curCharacter, "swapper");
    EXPECT_TRUE(dad.visible);
    EXPECT_EQ(dad.y, play->dadGroup->y + 55);
    EXPECT_EQ(play->iconP2->getCharacter(), "pocho");
    EXPECT_EQ(dad.animation.name(), "singLEFT");
}

TEST_F(SavedCharactersTest, ACharacterSavedWithAnImageTheModLacksStillPlays) {
    auto e = openEditor<CharacterEditorState>(std::string("dad"), false);
    type(*e, e->imageInputText, "characters/NOT_IN_THE_MOD");
    pressButton("Reload Image");
    frames(2);
    // A missing picture must leave no frames at all; keeping dad's old ones would hide the error
    // in the editor.
    EXPECT_EQ(e->char_->numFrames(), 0);
    std::string data = saveAs("mods/cliffs/characters/lost.json", [&] { e->saveCharacter(); });
    ASSERT_EQ(onDisk("mods/cliffs/characters/lost.json"), data);

    writeChart("lost");
    auto play = playModSong();
    ASSERT_TRUE(play && play->dad);
    Character& dad = *play->dad;
    // The file is used as it is: its own values, no sheet, so no animations; nothing fails.
    EXPECT_EQ(dad.curCharacter, "lost");
    EXPECT_EQ(dad.imageFile, "characters/NOT_IN_THE_MOD");
    EXPECT_EQ(dad.healthIcon, "dad");
    EXPECT_EQ(play->iconP2->getCharacter(), "dad");
    // With no sheet there are no frames for a prefix to match, so even a pose listed in the file
    // is not created.
    EXPECT_FALSE(dad.animation.exists("singLEFT"));
    // Running past both notes makes the opponent sing poses it does not have, which must not stop
    // the song or leave the screen.
    runUntilSong(950);
    EXPECT_GE(Conductor::songPosition, 950);
    EXPECT_EQ(state<PlayState>(), play);
    EXPECT_TRUE(dad.exists);
}

TEST_F(SavedCharactersTest, AMenuCharacterSavedIntoAModStandsInTheStoryMenuAndConfirms) {
    copyIntoMod(std::string(TALVI_GAME_DIR) + "/assets/images/menucharacters/Menu_BF",
                "mods/cliffs/images/menucharacters/Menu_Climber");
    auto e = openEditor<MenuCharacterEditorState>();
    ASSERT_TRUE(e);
    tick(e->boyfriendCheckbox);
    // Type 1 is the middle of the three places, the same place climber takes in the week's list
    // below.
    ASSERT_EQ(e->curTypeSelected, 1);
    type(*e, e->imageInputText, "Menu_Climber");
    // These prefixes exist in the copied sheet, as it is Menu_BF under another name.
    type(*e, e->idleInputText, "M BF Idle");
    type(*e, e->confirmInputText, "M BF Confirm");
    step(*e, e->scaleStepper, 0.8);
    press(FlxKey::LEFT);
    press({FlxKey::SHIFT, FlxKey::DOWN});
    EXPECT_EQ(e->characterFile.get("position").toString(), "[1,-10]");
    std::string data = saveAs("mods/cliffs/images/menucharacters/climber.json", [&] { e->saveCharacter(); });
    // The proposed name is made from the image field: Menu_Climber gives climber.json.
    EXPECT_EQ(dialogs->saves.back().proposedName, "climber.json");
    ASSERT_EQ(onDisk("mods/cliffs/images/menucharacters/climber.json"), data);

    // Loaded again in a new editor, it shows what was saved and saves to the same text.
    auto again = openEditor<MenuCharacterEditorState>();
    // The answer is set before loadCharacter asks for a file. The queue is pumped afterwards so
    // that the loaded record arrives, and one frame follows before the fields are read.
    dialogs->answerComplete(fs::absolute("mods/cliffs/images/menucharacters/climber.json"));
    again->loadCharacter();
    talvi::MainThreadQueue::pump();
    frames(1);
    EXPECT_EQ(again->imageInputText->getText(), "Menu_Climber");
    EXPECT_EQ(again->confirmInputText->getText(), "M BF Confirm");
    EXPECT_EQ(again->scaleStepper->getValue(), 0.8);
    EXPECT_EQ(again->txtOffsets->text(), "[1,-10]");
    EXPECT_EQ(saveAs("mods/cliffs/images/menucharacters/climber.json", [&] { again->saveCharacter(); }),
              data);

    // The three characters are listed by file name, so "climber" leads to the climber.json saved
    // above.
    write("mods/cliffs/weeks/cliffside.json",
          talvi::toJson(Dynamic::object(
              {{"songs", Dynamic::array({Dynamic::array({"Groove", "dad", Dynamic::array({1, 2, 3})})})},
               {"weekCharacters", Dynamic::array({"dad", "climber", "gf"})},
               {"weekBackground", "stage"},
               {"storyName", "Cliffs"},
               {"weekName", "Cliff Side"},
               {"startUnlocked", true},
               {"hideStoryMode", false},
               {"hideFreeplay", false},
               {"difficulties", ""}})));
    talvi::files::invalidate();
    WeekData::reloadWeekFiles(true);
    // The mod's week must be the only one, so that the menu opens on it and ENTER selects it.
    ASSERT_EQ(WeekData::weeksList, (std::vector<std::string>{"cliffside"}));

    FlxG::save.bind("kovar", "dravemoss");
    // Set after binding, so that the flag lands in the save that is now bound.
    FlxG::save.data.set("flashing", true);
    MusicBeatState::skipNextTransOut = true;
    auto menu = start<StoryMenuState>();
    bindControls();
    // The count is checked before the middle member is taken by index.
    ASSERT_TRUE(menu && menu->grpWeekCharacters->members.size() == 3);
    MenuCharacter& climber = *menu->grpWeekCharacters->members[1];
    ASSERT_TRUE(climber.character);
    EXPECT_EQ(*climber.character, "climber");
    EXPECT_TRUE(climber.visible);
    EXPECT_GT(climber.numFrames(), 0) << "the sheet is read from the mod";
    EXPECT_EQ(climber.scale.x, 0.8);
    EXPECT_EQ(climber.scale.y, 0.8);
    // The file's position is used directly as the sprite's offset, so [1,-10] appears here without
    // a change of sign.
    EXPECT_EQ(climber.offset.x, 1);
    EXPECT_EQ(climber.offset.y, -10);
    EXPECT_FALSE(climber.flipX) << "menu characters are never mirrored";
    EXPECT_EQ(climber.animation.name(), "idle");
    EXPECT_TRUE(climber.animation.exists("confirm"));

    // Choosing the week is what makes the middle character go from idle to confirm.
    press(FlxKey::ENTER);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(climber.animation.name(), "confirm");
    EXPECT_EQ(climber.offset.x, 1) << "the saved offset stays through the confirm animation";
}

TEST_F(SavedCharactersTest, EveryPackCharacterSavedUnchangedKeepsItsFile) {
    for (const auto& name :
         {"bf", "dad", "gf", "spooky", "pocho", "bf-pixel", "gf-pixel", "harkun", "pocho-spooky", "gf-car",
          "bf-pixel-dead", "gf-christmas", "pocho-gold", "pocho-virus"}) {
        auto e = openEditor<CharacterEditorState>(std::string(name), false);
        ASSERT_TRUE(e && e->char_) << name;
        // Saved under the mod, so the pack's file stays as it was and can be compared with.
        std::string rel = std::string("mods/cliffs/characters/") + name + ".json";
        const Dynamic saved = talvi::parseJson(saveAs(rel, [&] { e->saveCharacter(); }));
        const Dynamic pack = talvi::parseJson(onDisk(std::string("assets/characters/") + name + ".json"));
        // Goes through the pack's keys, so a key that the editor adds is allowed while a changed
        // value fails. Both sides are written as compact JSON first, so spacing in the files does
        // not matter.
        for (const auto& key : pack.keys())
            EXPECT_EQ(talvi::toJsonCompact(saved.get(key)), talvi::toJsonCompact(pack.get(key)))
                << name << " " << key;
    }
}
