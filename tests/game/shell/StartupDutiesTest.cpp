/*
 * Exercises what the title screen does when it is created: it picks the mod folder from
 * modsList.txt, binds the save and loads settings, scores and finished weeks from it. A last test
 * covers how LoadingState chooses Paths::currentLevel. The title tests set up the save home and
 * working folder before the game, because the screen reads from both. They close FlxG::save at the
 * end, since that static would otherwise stay bound beyond the life of its temporary folder.
 */
#include "GameState.h"
#include "HeadlessGame.h"
#include "SaveHome.h"
#include "TempDir.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Trace.h"
#include "menus/LoadingState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

TEST(TitleModsList, FirstEnabledFolder) {
    // The first line whose second part is exactly "1" wins, so in the first case A is off, B is
    // taken and C no longer matters. A list with nothing enabled gives nullopt, which tells the
    // caller to leave the current folder as it is.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"A|0\nB|1\nC|1", "B"},
        {"A|1\r\nB|1\r\n", "A"},
        {"  Spaced |1", "Spaced "}, // the line is trimmed, the folder name is not
        {"NoFlag\nB|1", "B"},       // a line without a flag is skipped
        {"A|01\nB|1|x", "B"},       // element 1 must be exactly "1"
        {"|1", ""},                 // an enabled line naming no folder selects the mod root
        {"A|0", std::nullopt},
        {"", std::nullopt},
        {"Missing|1", "Missing"}, // whether or not the folder exists
    };
    for (const auto& [text, mod] : cases)
        EXPECT_EQ(TitleState::modFromList(text), mod) << text;
}

// The title screen runs its set-up each time it is entered; a mods list with nothing enabled leaves
// the folder another screen chose.
TEST(TitleDuties, NoEnabledModKeepsTheCurrentFolder) {
    shelltest::SaveHome home;
    talvi::test::TempWorkDir dir;
    dir.write("modsList.txt", "Off|0\n");
    Paths::currentModDirectory = "ChosenByFreeplay";
    {
        // The inner scope ends the game before the save is closed and the state reset.
        talvi::test::HeadlessGame game([] { return makeState<TitleState>(); });
        game.frame();
    }
    EXPECT_EQ(Paths::currentModDirectory, "ChosenByFreeplay");
    FlxG::save.close();
    talvi::test::resetGameState();
}

TEST(TitleDuties, CreationRunsTheDuties) {
    shelltest::SaveHome home;
    talvi::test::TempWorkDir dir;
    dir.write("modsList.txt", "Off|0\nOn|1\n");
    {
        // The seed uses the same name and path that the title screen binds, so the screen finds
        // this data as if an earlier run had saved it.
        FlxSave seed;
        seed.bind("kovar", "dravemoss");
        seed.data.set("downScroll", true);
        seed.data.set("songScores", Dynamic::object({{"song-hard", 900}}));
        seed.data.set("weekCompleted", Dynamic::object({{"week1", true}}));
        seed.flush();
    }
    // Closing and resetting after the seed clears what is in memory, so the values checked below
    // must come from the saved file.
    FlxG::save.close();
    talvi::test::resetGameState();
    talvi::test::HeadlessGame game([] { return makeState<TitleState>(); });
    game.frame();
    EXPECT_EQ(Paths::currentModDirectory, "On");
    EXPECT_TRUE(FlxG::save.isBound());
    EXPECT_EQ(FlxG::save.name, "kovar");
    EXPECT_EQ(FlxG::save.path, "dravemoss");
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(Highscore::songScores.at("song-hard"), 900);
    EXPECT_EQ(StoryMenuState::weekCompleted.at("week1"), true);
    FlxG::save.close();
    talvi::test::resetGameState();
}

TEST(TitleDuties, TitleScreenIsAScreenBase) {
    shelltest::SaveHome home;
    talvi::test::TempWorkDir dir;
    talvi::test::HeadlessGame game([] { return makeState<TitleState>(); });
    game.frame();
    EXPECT_TRUE(std::dynamic_pointer_cast<MusicBeatState>(game.game().state));
    EXPECT_TRUE(FlxG::save.isBound());
    FlxG::save.close();
}

TEST(LoadingStateFolder, TakesAndTracesTheLibrary) {
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    std::optional<std::string> forced = "week3";
    // The hook hands out its folder once: it returns the value and clears it, so a second call
    // gets nullopt.
    LoadingState::takeForcedDirectory = [&] {
        auto v = forced;
        forced.reset();
        return v;
    };
    auto target = std::make_shared<FlxState>();
    // The very object passed in comes back, and the level is set as a side effect of the call.
    EXPECT_EQ(LoadingState::getNextState(target), target);
    EXPECT_EQ(Paths::currentLevel, "week3");
    LoadingState::getNextState(target, true); // cleared by the first call: the shared library
    EXPECT_EQ(Paths::currentLevel, "shared");
    forced = "";
    LoadingState::getNextState(target);
    EXPECT_EQ(Paths::currentLevel, "shared");
    // The hook captures a local by reference but sits in a static, so it must be removed before
    // the test returns. The trace sink, which captures lines, is put back for the same reason.
    LoadingState::takeForcedDirectory = nullptr;
    talvi::setTraceSink(old);
    // An ASSERT, because the lines below index into the vector and must not run if it is too
    // short.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Setting asset folder to week3"), std::string::npos);
    EXPECT_NE(lines[1].find("Setting asset folder to shared"), std::string::npos);
    Paths::currentLevel.reset();
}
