/*
 * Drives the free play screen from week files to the gameplay screen, the chart editor or the main
 * menu. Two tests call the colour and rating helpers directly; the rest write weeks and charts,
 * open the screen through FreeplayTest and press keys. Selection, difficulty and preview voices
 * are static in FreeplayState, and the chosen chart is static in PlayState, so a test can set them
 * before open() as if an earlier visit had left them. Files have to be written before open(),
 * because the song list is built from the weeks on opening.
 */
#include "MenuFixture.h"

#include "content/HealthIcon.h"
#include "editors/ChartingState.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/gfx/ImagePrefetch.h"
#include "engine/save/FlxSave.h"
#include "engine/tween/ColorTween.h"
#include "menus/FreeplayState.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/MainMenuState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"

using talvi::Dynamic;

TEST(FreeplayColours, EntryColourClampsOrFallsBack) {
    const std::pair<const char*, uint32_t> cases[] = {
        {R"(["a", "bf", [1, 2, 3]])", 0xFF010203},   {R"(["a", "bf", [300, -5, 128]])", 0xFFFF0080},
        {R"(["a", "bf", [1.7, 2, 3]])", 0xFF010203}, {R"(["a", "bf"])", 0xFF9271FD},
        {R"(["a", "bf", [1, 2]])", 0xFF9271FD},      {R"(["a", "bf", "red"])", 0xFF9271FD},
        {R"(["a", "bf", [1, "x", 3]])", 0xFF9271FD},
    };
    for (const auto& [json, colour] : cases)
        EXPECT_EQ(uint32_t(FreeplayState::entryColor(talvi::parseJson(json))), colour) << json;
}

TEST(FreeplayRating, FlooredPercentWithTwoDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.9876, "98.76"}, {1, "100.00"}, {0, "0.00"}, {0.95, "95.00"}, {0.57, "56.99"},
    };
    for (const auto& [rating, text] : cases)
        EXPECT_EQ(FreeplayState::ratingText(rating), text) << rating;
}

class FreeplayTest : public MenuTest {
  public:
    // A week in mods/ (or in a mod folder) with songs given as [name, icon, colour] JSON entries.
    void week(const std::string& name, const std::string& entries, const std::string& mod = "") {
        // The entries are pasted into the JSON unchecked, so a test can pass malformed ones on
        // purpose.
        std::string dir = mod.empty() ? "mods/weeks/" : "mods/" + mod + "/weeks/";
        write(dir + name + ".json", R"({"songs": [)" + entries + R"(], "weekName": ")" + name + R"("})");
    }
    // The file name is separate from the folder because a difficulty may have a chart file of its
    // own; the same name for both makes the plain chart.
    void chart(const std::string& folder, const std::string& file, const std::string& song) {
        write("mods/data/" + folder + "/" + file + ".json",
              R"({"song": {"song": ")" + song +
                  R"(", "bpm": 100, "needsVoices": true, "speed": 1, "notes": []}})");
    }
    // Leaves the static selection and difficulty alone, so values set by a test before the call
    // are what the screen opens with.
    std::shared_ptr<FreeplayState> open() {
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        auto fp = start<FreeplayState>();
        bindControls();
        return fp;
    }
    static std::vector<std::string> names(const FreeplayState& fp) {
        std::vector<std::string> out;
        for (auto& s : fp.songs)
            out.push_back(s.songName);
        return out;
    }
    // Builds entries from "Song 0" to "Song 9", with a comma before each but the first, ready for
    // week().
    static std::string tenSongs() {
        std::string out;
        for (int i = 0; i < 10; ++i)
            out += std::string(i ? "," : "") + R"(["Song )" + std::to_string(i) + R"(", "bf"])";
        return out;
    }
};

TEST_F(FreeplayTest, ListComesFromTheWeeksWithTheirFolders) {
    write("modsList.txt", "modA|1\n");
    // Only Beta is usable: the second entry is empty and the third has a number where the name
    // belongs. Both are skipped with a trace and leave no gap in the list.
    week("root", R"(["Beta", "dad"], [], [7, "bf"])");
    week("wa", R"(["Alpha", "bf", [300, -5, 128]])", "modA");
    auto fp = open();
    EXPECT_EQ(names(*fp), (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_EQ(fp->songs[0].folder, "");
    EXPECT_EQ(uint32_t(fp->songs[0].color), 0xFF9271FD);
    EXPECT_EQ(fp->songs[1].folder, "modA");
    EXPECT_EQ(uint32_t(fp->songs[1].color), 0xFFFF0080);
    // This is the index of the week, not of the song: the mod's week is the second one loaded.
    EXPECT_EQ(fp->songs[1].week, 1);
    EXPECT_TRUE(traced("without a name is skipped"));
    ASSERT_EQ(fp->iconArray.size(), 2u);
    EXPECT_EQ(fp->iconArray[0]->getCharacter(), "dad");
    EXPECT_EQ(Paths::currentModDirectory, "") << "the selection's folder";
    EXPECT_EQ(DiscordClient::lastPresence.details, "In the Menus");
    EXPECT_EQ(DiscordClient::lastPresence.state, "");
    press(FlxKey::DOWN);
    EXPECT_EQ(Paths::currentModDirectory, "modA");
}

// A step past an end does not carry its remainder over. From 8, a step of 3 reaches 11 and lands
// on 0, not 1; from 1, a step back reaches -2 and lands on 9, not 8. The overlay opened by SHIFT
// has to be closed before the next keys reach the list.
TEST_F(FreeplayTest, SelectionPastEitherEndLandsOnTheOtherEnd) {
    week("ten", tenSongs());
    FreeplayState::curSelected = 8;
    auto fp = open();
    EXPECT_EQ(sounds("scrollMenu"), 1) << "opening reads the selection once";
    press({FlxKey::SHIFT, FlxKey::DOWN}); // SHIFT steps by 3 and opens the modifiers overlay
    EXPECT_EQ(FreeplayState::curSelected, 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameplayChangersSubstate>(fp->subState));
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(fp->subState);
    FreeplayState::curSelected = 1;
    press({FlxKey::SHIFT, FlxKey::UP});
    EXPECT_EQ(FreeplayState::curSelected, 9);
    press(FlxKey::ESCAPE);
    press(FlxKey::DOWN);
    EXPECT_EQ(FreeplayState::curSelected, 0);
    EXPECT_EQ(fp->grpSongs->members[0]->targetY, 0);
    EXPECT_DOUBLE_EQ(fp->grpSongs->members[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(fp->grpSongs->members[1]->alpha, 0.6);
    EXPECT_DOUBLE_EQ(fp->iconArray[0]->scale.x, 1);
    EXPECT_DOUBLE_EQ(fp->iconArray[1]->scale.x, 0.8);
}

// The selection outlives the screen, and the list may have shrunk since. Index 12 of five songs
// restarts at 0 instead of being clamped to the last song, which would be 4.
TEST_F(FreeplayTest, AKeptSelectionPastAShorterListStartsAtTheTop) {
    week("five", R"(["A", "bf"], ["B", "bf"], ["C", "bf"], ["D", "bf"], ["E", "bf"])");
    FreeplayState::curSelected = 12;
    open();
    EXPECT_EQ(FreeplayState::curSelected, 0);
}

// Opposite keys in the same frame add up to no step. LEFT then goes from 1 to 0 and wraps to 2,
// and PlayState's difficulty follows.
TEST_F(FreeplayTest, DifficultyWrapsAndLeftWithRightCancel) {
    week("one", R"(["Alpha", "bf"])");
    auto fp = open();
    press({FlxKey::LEFT, FlxKey::RIGHT});
    EXPECT_EQ(FreeplayState::curDifficulty, 1);
    EXPECT_EQ(fp->diffText->text(), "< NORMAL >");
    press(FlxKey::LEFT);
    EXPECT_EQ(fp->diffText->text(), "< EASY >");
    press(FlxKey::LEFT);
    EXPECT_EQ(FreeplayState::curDifficulty, 2);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(fp->diffText->text(), "< HARD >");
    // The difficulty line sits centred under the score strip.
    EXPECT_NEAR(fp->diffText->x + fp->diffText->width / 2, fp->scoreBG->x + fp->scoreBG->width / 2, 1);
}

TEST_F(FreeplayTest, ShownScoreEasesToTheSavedOne) {
    week("one", R"(["Alpha", "bf"], ["Beta", "bf"])");
    // Scores are keyed by the lower-case song name, with no suffix for the normal difficulty the
    // screen opens on.
    Highscore::songScores["alpha"] = 1000;
    Highscore::songRating["alpha"] = 0.9876;
    auto fp = open();
    EXPECT_EQ(fp->lerpScore, 400) << "24 x 1/60 of the way in the first frame";
    // Each frame leaves 0.6 of the gap, so after forty frames far less than one point of the 1000
    // would remain.
    frames(40);
    EXPECT_EQ(fp->scoreText->text(), "PERSONAL BEST: 1000 (98.76%)");
    EXPECT_NEAR(fp->scoreText->x + fp->scoreText->width, FlxG::width - 6, 1e-9);
    press(FlxKey::DOWN);
    frames(40);
    EXPECT_EQ(fp->scoreText->text(), "PERSONAL BEST: 0 (0.00%)");
}

// The first colour is set directly. Later a fade starts only when the target differs, so moving
// from A to B starts none while B to C does.
TEST_F(FreeplayTest, ColourTweenOnlyForANewColour) {
    week("c", R"(["A", "bf", [10, 10, 10]], ["B", "bf", [10, 10, 10]], ["C", "bf", [200, 0, 0]])");
    auto fp = open();
    EXPECT_EQ(fp->bg->color, 0x0A0A0Au);
    EXPECT_FALSE(fp->colorTween);
    press(FlxKey::DOWN);
    EXPECT_FALSE(fp->colorTween) << "same colour: no tween";
    press(FlxKey::DOWN);
    auto first = fp->colorTween;
    ASSERT_TRUE(first);
    EXPECT_EQ(uint32_t(fp->intendedColor), 0xFFC80000u);
    // Ten frames leave the fade still running, so moving back has to cancel it; otherwise two
    // fades would write the same background colour.
    frames(10);
    press(FlxKey::UP);
    EXPECT_TRUE(first->cancelled());
    ASSERT_TRUE(fp->colorTween);
    EXPECT_NE(fp->colorTween, first);
    wait(1.1);
    // A finished fade clears its handle, so a set pointer means a fade is in progress.
    EXPECT_FALSE(fp->colorTween);
    EXPECT_EQ(fp->bg->color & 0xFFFFFF, 0x0A0A0Au);
}

// SPACE starts the instrumental as music and the voices as a separate looping sound, and
// instPlaying remembers the entry being previewed. Pressing it again on that entry restarts
// nothing; on another entry the old voices are destroyed before new ones take over.
TEST_F(FreeplayTest, PreviewPlaysTheSelectionOnce) {
    week("pack", R"(["Tutorial", "gf"], ["Sidestep", "dad"])");
    auto fp = open();
    press(FlxKey::SPACE);
    // This copy keeps the old sound object alive, so it can still be asked below whether it was
    // destroyed.
    auto voices = FreeplayState::vocals;
    ASSERT_TRUE(voices);
    EXPECT_TRUE(voices->persist);
    EXPECT_TRUE(voices->looped);
    EXPECT_TRUE(voices->playing());
    EXPECT_DOUBLE_EQ(voices->getVolume(), 0.7);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("tutorial/Inst.ogg"), std::string::npos);
    EXPECT_EQ(fp->instPlaying, 0);
    EXPECT_EQ(PlayState::SONG.get("song"), Dynamic("Tutorial"));
    press(FlxKey::SPACE);
    EXPECT_EQ(FreeplayState::vocals, voices) << "the same entry plays on";
    press(FlxKey::DOWN);
    press(FlxKey::SPACE);
    EXPECT_TRUE(voices->isDestroyed());
    ASSERT_TRUE(FreeplayState::vocals);
    EXPECT_NE(FreeplayState::vocals, voices);
    EXPECT_EQ(fp->instPlaying, 1);
}

TEST_F(FreeplayTest, MissingDifficultyFallsBackToThePlainChart) {
    week("g", R"(["Gamma", "bf"])");
    chart("gamma", "gamma", "Gamma");
    // Hard is asked for, but only the plain chart exists. Confirming then lowers both difficulty
    // fields to 1, so the song runs under the difficulty that was really loaded.
    FreeplayState::curDifficulty = 2;
    auto fp = open();
    press(FlxKey::SPACE);
    EXPECT_EQ(PlayState::SONG.get("song"), Dynamic("Gamma")) << "the preview takes the plain chart too";
    // Raised to full first, so that the 0 checked after confirming can only come from the
    // confirmation.
    FlxG::sound.music->setVolume(1);
    press(FlxKey::ENTER);
    EXPECT_EQ(FreeplayState::curDifficulty, 1);
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyWeek, 0);
    EXPECT_TRUE(traced("Couldnt find file"));
    EXPECT_TRUE(traced("CURRENT WEEK: g"));
    EXPECT_EQ(sounds("confirmMenu"), 1);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 0);
    EXPECT_FALSE(FreeplayState::vocals);
    wait(0.8);
    EXPECT_TRUE(state<PlayState>());
}

// The chosen song's sheets decode while the screen fades out; the song's screen takes them all.
TEST_F(FreeplayTest, ConfirmingASongDecodesItsSheetsDuringTheFade) {
    week("g", R"(["Gamma", "bf"])");
    chart("gamma", "gamma", "Gamma");
    auto fp = open();
    // The press returns while the fade is still running, so the count is read before the song's
    // screen can take the images.
    press(FlxKey::ENTER);
    EXPECT_GT(talvi::prefetchedImageCount(), 0u);
    wait(0.8);
    EXPECT_TRUE(state<PlayState>());
    EXPECT_EQ(talvi::prefetchedImageCount(), 0u);
}

// Neither preview nor confirmation may leave traces of a failed load: no voices, no previewed
// entry, no confirm sound, and the previously loaded chart still in place.
TEST_F(FreeplayTest, ASongWithoutAnyChartChangesNothing) {
    week("d", R"(["Delta", "bf"])");
    auto fp = open();
    auto before = PlayState::SONG;
    press(FlxKey::SPACE);
    EXPECT_FALSE(FreeplayState::vocals);
    EXPECT_EQ(fp->instPlaying, -1);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    press(FlxKey::ENTER);
    EXPECT_EQ(sounds("confirmMenu"), 0);
    EXPECT_TRUE(traced("no chart to play for Delta"));
    EXPECT_EQ(PlayState::SONG, before);
    // Longer than the 0.8 seconds other tests allow for reaching the next screen, so a delayed
    // start would show here.
    wait(1);
    EXPECT_TRUE(state<FreeplayState>());
}

// With no week written there is nothing to index, so each of these keys must be ignored, SHIFT's
// overlay included. The single cancel sound at the end also shows that SPACE and ENTER made none.
TEST_F(FreeplayTest, AnEmptyListOnlyGoesBack) {
    auto fp = open();
    EXPECT_TRUE(fp->songs.empty());
    for (int key : {FlxKey::UP, FlxKey::DOWN, FlxKey::LEFT, FlxKey::SPACE, FlxKey::ENTER, FlxKey::SHIFT})
        press(key);
    EXPECT_FALSE(fp->subState);
    EXPECT_TRUE(state<FreeplayState>());
    press(FlxKey::ESCAPE);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    wait(0.8);
    EXPECT_TRUE(state<MainMenuState>());
}

TEST_F(FreeplayTest, ShiftHeldAtConfirmationOpensTheChartEditor) {
    week("pack", R"(["Tutorial", "gf"])");
    auto fp = open();
    press(FlxKey::SPACE);
    // SHIFT has to stay down until ENTER has been handled, so it is released only after that
    // press. The overlay it opens is closed in between, while the key is still held.
    down(FlxKey::SHIFT);
    frames(1); // SHIFT going down opens the modifiers first
    press(FlxKey::ESCAPE);
    ASSERT_FALSE(fp->subState);
    press(FlxKey::ENTER);
    up(FlxKey::SHIFT);
    // Checked without waiting: the editor is entered at once, unlike a song, which starts after a
    // fade.
    EXPECT_TRUE(state<ChartingState>()) << "no fade, no hand-over";
    EXPECT_EQ(PlayState::SONG.get("song"), Dynamic("Tutorial"));
    EXPECT_FALSE(FreeplayState::vocals);
}

TEST_F(FreeplayTest, ClosingAnOverlayReadsTheSelectionAgain) {
    week("one", R"(["Alpha", "bf"])");
    auto fp = open();
    int before = sounds("scrollMenu");
    down(FlxKey::SHIFT);
    frames(1);
    up(FlxKey::SHIFT);
    // Changed while the overlay is open, so the screen can only know the new score by reading the
    // selection again on closing.
    Highscore::songScores["alpha"] = 50;
    press(FlxKey::ESCAPE);
    EXPECT_EQ(fp->intendedScore, 50);
    EXPECT_GT(sounds("scrollMenu"), before);
}
