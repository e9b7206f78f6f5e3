/*
 * Plays through the story menu with week and chart files written for each test. week() must run
 * before open(), since the menu builds its rows, locks and texts from the week list as it starts.
 * From there the tests press keys and follow the selection, the shown score, the lock rule and the
 * start of a week, which fills PlayState's static fields before the state switches. Those statics,
 * and the menu's own current week and difficulty, live outside the menu object and outlast it.
 */
#include "MenuFixture.h"

#include "content/WeekData.h"
#include "engine/display/FlxText.h"
#include "menus/MainMenuState.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"
#include "menus/ResetScoreSubState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"
#include "shell/CoolUtil.h"
#include "shell/Highscore.h"

using talvi::Dynamic;

class StoryMenuTest : public MenuTest {
  public:
    // A week in mods/weeks with its songs, lock fields and characters.
    void week(const std::string& name, const std::string& songs, bool startUnlocked = true,
              const std::string& before = "", const std::string& characters = R"("dad", "bf", "gf")") {
        // The pieces are pasted in as raw JSON, so songs and characters come with their own quotes
        // and brackets.
        write("mods/weeks/" + name + ".json",
              R"({"songs": [)" + songs + R"(], "weekCharacters": [)" + characters +
                  R"(], "weekBackground": "stage",)" + R"( "weekBefore": ")" + before +
                  R"(", "storyName": "Story )" + name + R"(", "weekName": "Name )" + name +
                  R"(", "startUnlocked": )" + (startUnlocked ? "true" : "false") + "}");
        // The list file is rewritten whole with each week added, so weeks appear in the order of
        // the calls.
        listed += name + "\n";
        write("mods/weeks/weekList.txt", listed);
    }
    void chart(const std::string& song, const std::string& suffix = "") {
        write("mods/data/" + song + "/" + song + suffix + ".json",
              R"({"song": {"song": ")" + song +
                  R"(", "bpm": 100, "needsVoices": false, "speed": 1, "notes": []}})");
    }
    std::shared_ptr<StoryMenuState> open() {
        FlxG::save.bind("kovar", "dravemoss");
        FlxG::save.data.set("flashing", true);
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        return start<StoryMenuState>();
    }
    std::string listed;
};

TEST(StoryMenuScore, EasesFlooredAndSnapsBelowTen) {
    struct Case {
        int shown, intended;
        double elapsed;
        int next;
    };
    // A sixtieth of a second closes half the gap, 1/120 a quarter, and 0.1 s all of it: 0 to 15 at
    // 1/120 gives 3.75, floored to 3. 995 snaps to 1000 and 9 to 0, being less than ten away; 11
    // becomes 10.67, floored to 10, which is still ten away and stays.
    const Case cases[] = {
        {0, 1000, 1.0 / 60, 500}, {500, 1000, 1.0 / 60, 750}, {0, 1000, 0.1, 1000}, {995, 1000, 0.001, 1000},
        {0, 15, 1.0 / 120, 3},    {1000, 0, 1.0 / 60, 500},   {9, 0, 0.001, 0},     {11, 0, 0.001, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoryMenuState::easeScore(c.shown, c.intended, c.elapsed), c.next)
            << c.shown << "->" << c.intended;
}

TEST_F(StoryMenuTest, LockRule) {
    week("a", R"(["One", "dad"])", true, "nothing");
    week("b", R"(["Two", "dad"])", false, "");
    week("c", R"(["Three", "dad"])", false, "a");
    week("d", R"(["Four", "dad"])", false, "b");
    week("e", R"(["Five", "dad"])", false, "missing");
    StoryMenuState::weekCompleted = {{"a", false}, {"b", true}};
    auto menu = open();
    ASSERT_EQ(WeekData::weeksList, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Week a starts unlocked whatever comes before it, b names no earlier week and d follows the
    // completed b, so these are open. c waits for a, which is marked not completed, and e waits
    // for a week absent from the map, so these are locked.
    const bool locked[] = {false, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(StoryMenuState::weekIsLocked(i), locked[i]) << i;
    ASSERT_EQ(menu->grpLocks->length(), 2);
    EXPECT_EQ(menu->grpLocks->members[0]->ID, 2);
    frames(30);
    EXPECT_DOUBLE_EQ(menu->grpLocks->members[0]->y, menu->grpWeekText->members[2]->y);
}

TEST_F(StoryMenuTest, WeeksAndDifficultiesWrapAndTheTextsFollow) {
    week("a", R"(["Alpha", "dad"], ["Beta Song", "dad"])");
    week("b", R"(["Gamma", "dad"])", true, "", R"("", "bf", "")");
    auto menu = open();
    EXPECT_EQ(menu->txtTracklist->text(), "ALPHA\nBETA SONG\n");
    EXPECT_EQ(menu->txtWeekTitle->text(), "STORY A");
    press(FlxKey::UP);
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    EXPECT_EQ(menu->txtTracklist->text(), "GAMMA\n");
    // An empty character name in the week file leaves that place hidden.
    EXPECT_FALSE(menu->grpWeekCharacters->members[0]->visible);
    EXPECT_DOUBLE_EQ(menu->grpWeekText->members[1]->scale.x, 1);
    EXPECT_DOUBLE_EQ(menu->grpWeekText->members[0]->scale.x, 0.8);
    press(FlxKey::DOWN);
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    EXPECT_EQ(sounds("scrollMenu"), 2);
    EXPECT_EQ(StoryMenuState::curDifficulty, 1);
    wait(0.5); // the scroll sounds end
    // The three difficulties wrap as well: right goes 1, 2, 0, then left from 0 gives 2.
    press(FlxKey::RIGHT);
    press(FlxKey::RIGHT);
    EXPECT_EQ(StoryMenuState::curDifficulty, 0);
    press(FlxKey::LEFT);
    EXPECT_EQ(StoryMenuState::curDifficulty, 2);
    EXPECT_EQ(sounds("scrollMenu"), 0); // the difficulty is quiet
    int shown = 0;
    for (auto& p : menu->sprDifficultyGroup->members)
        shown += p->visible ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(menu->sprDifficultyGroup->members[2]->visible);
    frames(10);
    EXPECT_DOUBLE_EQ(menu->sprDifficultyGroup->members[2]->y, menu->leftArrow->y - 20);
}

TEST_F(StoryMenuTest, ScoreShowsTheStoredWeekScore) {
    week("a", R"(["Alpha", "dad"])");
    Highscore::setWeekScore(Highscore::formatSong("a", 1), 1234);
    auto menu = open();
    EXPECT_EQ(menu->intendedScore, 1234);
    // From 0, halving the gap each frame takes about eight frames to reach 1234, so 20 leave room.
    frames(20);
    EXPECT_EQ(menu->scoreText->text(), "WEEK SCORE:1234");
}

TEST_F(StoryMenuTest, ALockedWeekIsRefusedAndKeepsTheStatics) {
    week("a", R"(["Alpha", "dad"])", false, "z");
    // The chart exists, so a missing chart cannot be what stops this week.
    chart("alpha");
    auto menu = open();
    // A value the menu would not write itself shows that the static stays untouched.
    PlayState::storyWeek = 7;
    press(FlxKey::ENTER);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    EXPECT_FALSE(menu->selectedWeek);
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyWeek, 7);
    EXPECT_TRUE(PlayState::SONG.isNull());
    EXPECT_FALSE(menu->difficultySelectors->visible);
    EXPECT_TRUE(menu->sprDifficultyGroup->visible);
    EXPECT_TRUE(menu->sprDifficultyGroup->members[1]->visible);
    // Accept and back together on a locked week: refused, then back to the main menu.
    wait(0.5);
    press({FlxKey::ENTER, FlxKey::ESCAPE});
    // One sound comes from the refusal and one from going back; the sound of the first press has
    // ended during the wait.
    EXPECT_EQ(sounds("cancelMenu"), 2);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
}

TEST_F(StoryMenuTest, WeeksThatCannotStartAreRefusedBeforeAnyEffect) {
    week("a", "");                      // no songs
    week("b", R"(["Missing", "dad"])"); // no chart
    auto menu = open();
    // Week 0 fails on its empty song list and week 1 on the chart it cannot load; neither may
    // leave a half-started story behind.
    for (int w = 0; w < 2; ++w) {
        press(FlxKey::ENTER);
        EXPECT_FALSE(menu->selectedWeek) << w;
        EXPECT_FALSE(menu->stopspamming) << w;
        EXPECT_FALSE(PlayState::isStoryMode) << w;
        EXPECT_TRUE(PlayState::storyPlaylist.empty()) << w;
        press(FlxKey::DOWN);
    }
    EXPECT_TRUE(traced("has no songs"));
    EXPECT_TRUE(traced("cannot start"));
    EXPECT_EQ(sounds("confirmMenu"), 0);
}

TEST_F(StoryMenuTest, StartingAWeekWritesTheStaticsAndSwitchesAfterASecond) {
    week("a", R"(["Alpha", "dad"])");
    week("b", R"(["Beta", "dad"], ["Gamma", "bf"])");
    // Only the first song's chart for hard is written: the start loads that one, and Gamma's name
    // just goes into the playlist.
    chart("beta", "-hard");
    auto menu = open();
    press(FlxKey::DOWN);
    press(FlxKey::RIGHT);
    PlayState::campaignScore = 50;
    PlayState::campaignMisses = 3;
    press({FlxKey::ENTER, FlxKey::ESCAPE}); // back is ignored once the week is chosen
    EXPECT_EQ(sounds("cancelMenu"), 0);
    EXPECT_EQ(sounds("confirmMenu"), 1);
    EXPECT_TRUE(menu->selectedWeek);
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Beta", "Gamma"}));
    EXPECT_TRUE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(PlayState::SONG.get("song"), Dynamic("beta"));
    EXPECT_EQ(PlayState::storyWeek, 1);
    EXPECT_EQ(PlayState::campaignScore, 0);
    EXPECT_EQ(PlayState::campaignMisses, 0);
    EXPECT_EQ(menu->grpWeekCharacters->members[1]->animation.name(), "confirm");
    press(FlxKey::UP); // no more input
    EXPECT_EQ(StoryMenuState::curWeek, 1);
    // Just under the one-second delay the menu is still there; the longer second wait covers the
    // rest of the delay and the transition.
    wait(0.8);
    EXPECT_TRUE(state<StoryMenuState>());
    wait(1.2);
    EXPECT_TRUE(state<PlayState>());
}

TEST_F(StoryMenuTest, NoWeeksLeavesAnEmptyMenuWhereBackWorks) {
    // An index from a longer list must not survive when there are no weeks to point at.
    StoryMenuState::curWeek = 4;
    auto menu = open();
    EXPECT_EQ(StoryMenuState::curWeek, 0);
    EXPECT_EQ(menu->grpWeekText->length(), 0);
    press(FlxKey::ENTER);
    press(FlxKey::UP);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
}

TEST_F(StoryMenuTest, ResetKeyOpensTheWeekDialogAndClosingRefreshes) {
    week("a", R"(["Alpha", "dad"])");
    Highscore::setWeekScore(Highscore::formatSong("a", 1), 900);
    auto menu = open();
    press(FlxKey::R);
    auto dialog = std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->week, 0);
    // While the dialog is open the menu stops updating, so the keys for Yes and No do not move its
    // selection.
    EXPECT_FALSE(menu->persistentUpdate);
    EXPECT_EQ(dialog->alphabetArray[1]->text, "Name a (Normal)?");
    press(FlxKey::LEFT);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->subState);
    EXPECT_TRUE(menu->persistentUpdate);
    EXPECT_EQ(Highscore::getWeekScore("a", 1), 0);
    EXPECT_EQ(menu->intendedScore, 0);
}
