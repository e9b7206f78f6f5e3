/*
 * Checks how LoadingState hands over to the next screen: it sets the asset folder from the stage,
 * stops the music on request and returns the state it was given. StageData::loadDirectory leaves a
 * folder name behind, and the next getNextState call consumes it, so the order of those two calls
 * decides Paths::currentLevel.
 */
#include "MenuFixture.h"

#include "content/StageData.h"
#include "menus/LoadingState.h"

TEST_F(MenuTest, HandOverPicksTheStageFolderOnce) {
    write("mods/stages/capstage.json", R"({"directory": "WeekCaps"})");
    StageData::loadDirectory(talvi::Dynamic::object({{"stage", "capstage"}}));
    auto target = std::make_shared<FlxState>();
    EXPECT_EQ(LoadingState::getNextState(target), target);
    // The folder is lower-cased for the paths, while the trace keeps the spelling of the stage
    // file.
    EXPECT_EQ(Paths::currentLevel, "weekcaps");
    EXPECT_TRUE(traced("Setting asset folder to WeekCaps"));
    // The first hand-over used the folder up.
    LoadingState::getNextState(target);
    EXPECT_EQ(Paths::currentLevel, "shared");
    // A stage without a stage file leaves an empty folder: the shared one.
    StageData::loadDirectory(talvi::Dynamic::object({{"stage", "nofile"}}));
    EXPECT_EQ(StageData::forceNextDirectory, std::optional<std::string>(""));
    LoadingState::getNextState(target);
    EXPECT_EQ(Paths::currentLevel, "shared");
}

TEST_F(MenuTest, HandOverStopsTheMusicOnlyWhenAsked) {
    start<FlxState>();
    auto target = std::make_shared<FlxState>();
    LoadingState::getNextState(target, true); // no music: only the folder
    EXPECT_FALSE(FlxG::sound.music);
    FlxG::sound.playMusic(Paths::music("freakyMenu"));
    // Lets the playback position leave zero, so that the final check of 0 shows a real stop.
    wait(0.5);
    LoadingState::getNextState(target, false);
    EXPECT_TRUE(FlxG::sound.music->playing());
    LoadingState::getNextState(target, true);
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getTime(), 0);
}

TEST_F(MenuTest, LoadAndSwitchStateSwitchesToTheTarget) {
    start<FlxState>();
    MusicBeatState::skipNextTransIn = true;
    auto target = makeState<MusicBeatState>();
    LoadingState::loadAndSwitchState(target);
    frames(1);
    EXPECT_EQ(game().game().state, target);
    EXPECT_EQ(Paths::currentLevel, "shared");
}
