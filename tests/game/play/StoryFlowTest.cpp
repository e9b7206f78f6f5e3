// Whole songs played by the harness's perfect player: a story week from song to song into the story
// menu, and a free-play song back to free play.
#include "PlayHarness.h"

#include "HeadlessGame.h"
#include "content/WeekData.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

using talvi::test::PlayHarness;

namespace {
// Frames until the game shows a screen of type T other than `old` (null when none within `seconds`).
template <class T>
std::shared_ptr<T> nextScreen(PlayHarness& h, const std::shared_ptr<FlxState>& old, double seconds) {
    for (int i = 0; i < int(seconds * h.options().updateRate); ++i) {
        auto now = h.game().state<T>();
        if (now && now != old) return now;
        h.frame();
    }
    return nullptr;
}
} // namespace

TEST(StoryFlow, TheDefaultWeekOnHardGoesSongToSongIntoTheStoryMenu) {
    PlayHarness h;
    FlxG::save.bind("kovar", "dravemoss");
    WeekData::reloadWeekFiles(true);
    const auto& weeks = WeekData::weeksList;
    const auto it = std::find(weeks.begin(), weeks.end(), "week1");
    ASSERT_NE(it, weeks.end());
    PlayState::isStoryMode = true;
    PlayState::storyWeek = int(it - weeks.begin());
    PlayState::storyDifficulty = 2;
    PlayState::storyPlaylist = {"Sidestep", "Groove", "Night Duel"};
    h.useSong("sidestep", "-hard");
    PlayState::seenCutscene = true; // the intro dialogue waits for a reader

    std::shared_ptr<PlayState> play = h.start();
    std::shared_ptr<FlxObject> follower = play->camFollowPos;
    int sum = 0;
    for (const std::string song : {"Sidestep", "Groove", "Night Duel"}) {
        SCOPED_TRACE(song);
        ASSERT_TRUE(play);
        EXPECT_EQ(PlayState::SONG.get("song").asString(), song);
        EXPECT_EQ(play->camFollowPos, follower); // one camera object through the week
        h.setScript(h.perfectScript());
        ASSERT_TRUE(h.runToEnd(240));
        EXPECT_EQ(play->songMisses, 0);
        EXPECT_GT(play->songScore, 0);
        EXPECT_FALSE(play->isDead);
        sum += play->songScore;
        if (song == "Night Duel") break;
        EXPECT_EQ(Highscore::getScore(song, 2), play->songScore);
        play = nextScreen<PlayState>(h, play, 3);
    }
    // The week without a miss earns its achievement: its pop-up comes before the menu.
    const int last = play->songScore;
    EXPECT_TRUE(nextScreen<StoryMenuState>(h, play, 10));
    EXPECT_EQ(Highscore::getScore("Night Duel", 2), last);
    EXPECT_TRUE(PlayState::storyPlaylist.empty());
    EXPECT_EQ(PlayState::campaignScore, sum);
    EXPECT_TRUE(StoryMenuState::weekCompleted["week1"]);
    EXPECT_EQ(Highscore::getWeekScore("week1", 2), sum);
    // Flushed: the file on disk has it.
    const auto text = talvi::files::readFile(FlxG::save.filePath().string());
    ASSERT_TRUE(text);
    EXPECT_TRUE(FlxSave::decode(*text).get("weekCompleted").get("week1").asBool());
}

TEST(StoryFlow, AFreePlaySongReturnsToFreePlayWithItsScore) {
    PlayHarness h;
    FlxG::save.bind("kovar", "dravemoss");
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = 1;
    h.useSong("sidestep");
    auto play = h.start();
    h.setScript(h.perfectScript());
    ASSERT_TRUE(h.runToEnd(240));
    EXPECT_GT(play->songScore, 0);
    EXPECT_EQ(Highscore::getScore("Sidestep", 1), play->songScore);
    EXPECT_TRUE(nextScreen<FreeplayState>(h, play, 3));
}
