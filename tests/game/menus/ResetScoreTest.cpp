/*
 * Drives the dialog that asks before a score is wiped, in song mode and in week mode. ask() opens
 * it over an empty holder state and runs one frame, so a test can look at the dialog or press keys
 * at once. The dialog starts on No; left or right changes the choice, accept carries it out and
 * back leaves the score alone. Highscore is read afterwards to see whether the score went.
 */
#include "MenuFixture.h"

#include "content/HealthIcon.h"
#include "content/WeekData.h"
#include "menus/ResetScoreSubState.h"
#include "shell/Alphabet.h"
#include "shell/CoolUtil.h"
#include "shell/Highscore.h"

class ResetScoreTest : public MenuTest {
  public:
    class Holder : public MusicBeatState {};
    void SetUp() override {
        MenuTest::SetUp();
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        start<Holder>();
    }
    std::shared_ptr<ResetScoreSubState> ask(const std::string& song, int diff, const std::string& character,
                                            int week = -1) {
        auto dialog = std::make_shared<ResetScoreSubState>(song, diff, character, week);
        FlxG::state()->openSubState(dialog);
        game().frame();
        return dialog;
    }
};

TEST_F(ResetScoreTest, LongNamesShrinkPastEighteenCharacters) {
    struct Case {
        const char* song;
        double size;
    };
    // "<name> (Normal)?" is the name plus 10 characters; letters outside ASCII count once.
    const Case cases[] = {{"12345678", 1}, {"123456789", 0.8}, {"Señorita", 1}, {"Señorita!", 0.8}};
    // 8 letters plus 10 make 18, which keeps full size; 9 plus 10 make 19, which shrinks to 0.8.
    // The accented name takes 9 bytes in UTF-8 but counts as 8 letters.
    for (const auto& c : cases) {
        auto d = ask(c.song, 1, "bf");
        EXPECT_DOUBLE_EQ(d->alphabetArray[1]->textSize, c.size) << c.song;
        ASSERT_TRUE(d->icon);
        EXPECT_NEAR(d->icon->width, 150 * c.size, 1) << c.song;
        d->close();
        game().frame();
    }
    // A difficulty number outside the list gives empty brackets instead of failing.
    EXPECT_EQ(ResetScoreSubState::question("Sidestep", 7, -1), "Sidestep ()?");
}

TEST_F(ResetScoreTest, SongModeResetsOnlyOnYes) {
    Highscore::setScore(Highscore::formatSong("sidestep", 2), 500);
    auto d = ask("Sidestep", 2, "bf");
    EXPECT_EQ(d->alphabetArray[1]->text, "Sidestep (Hard)?");
    EXPECT_FALSE(d->onYes);
    EXPECT_DOUBLE_EQ(d->noText->scale.x, 1);
    EXPECT_DOUBLE_EQ(d->yesText->scale.x, 0.75);
    EXPECT_EQ(d->icon->animation.getFrameIndex(), 0);
    press({FlxKey::LEFT, FlxKey::RIGHT}); // toggles once
    EXPECT_TRUE(d->onYes);
    EXPECT_EQ(d->icon->animation.getFrameIndex(), 1);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    press({FlxKey::ESCAPE, FlxKey::ENTER}); // back wins
    EXPECT_FALSE(FlxG::state()->subState);
    EXPECT_EQ(Highscore::getScore("Sidestep", 2), 500);
    EXPECT_EQ(sounds("cancelMenu"), 1);

    d = ask("Sidestep", 2, "bf");
    press(FlxKey::ENTER); // "No" selected
    EXPECT_EQ(Highscore::getScore("Sidestep", 2), 500);
    d = ask("Sidestep", 2, "bf");
    press(FlxKey::RIGHT);
    press(FlxKey::ENTER);
    EXPECT_EQ(Highscore::getScore("Sidestep", 2), 0);
}

TEST_F(ResetScoreTest, WeekModeShowsTheWeekNameAndResetsByFileName) {
    write("mods/weeks/w1.json", R"({"songs": [["A", "bf"]], "weekName": "A Very Long Week Name"})");
    WeekData::reloadWeekFiles(true);
    // The dialog gets an index into this list, so index 0 has to be w1.
    ASSERT_EQ(WeekData::weeksList, std::vector<std::string>{"w1"});
    Highscore::setWeekScore(Highscore::formatSong("w1", 0), 77);
    auto d = ask("", 0, "", 0);
    EXPECT_EQ(d->alphabetArray[1]->text, "A Very Long Week Name (Easy)?");
    // 21 characters plus 8 for the difficulty make 29, well past 18.
    EXPECT_DOUBLE_EQ(d->alphabetArray[1]->textSize, 0.8);
    EXPECT_FALSE(d->icon);
    // The background and text fade in, so their final alpha shows only after a wait.
    wait(0.5);
    EXPECT_DOUBLE_EQ(d->bg->alpha.get(), 0.6);
    EXPECT_DOUBLE_EQ(d->alphabetArray[0]->alpha.get(), 1);
    press(FlxKey::LEFT);
    press(FlxKey::ENTER);
    EXPECT_EQ(Highscore::getWeekScore("w1", 0), 0);
}
