/*
 * Follows a chart's stage to the asset folder that is loaded next. StageData::stageOfChart picks
 * the stage name, getStageFile finds its JSON, loadDirectory stores the file's directory in the
 * static forceNextDirectory, and LoadingState::getNextState takes it from there into
 * Paths::currentLevel. The static has three states that the tests keep apart: unset, an empty
 * string, and a folder name.
 */
#include "content/StageData.h"
#include "ContentFixture.h"
#include "app/GameClasses.h"
#include "menus/LoadingState.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

using StageFiles = ContentTree;

TEST_F(StageFiles, StageOfAChart) {
    struct Case {
        const char* chart;
        // A string in the chart's "stage" wins, even an empty one, while null counts as absent and
        // lets the song name decide. Names match whatever their capitals, so "FROST haunt" gives
        // mallEvil; an unlisted or missing song falls back to "stage".
        const char* stage;
    } cases[] = {
        {R"({"song": "Velvet Road"})", "limo"},
        {R"({"song": "Test"})", "stage"},
        {R"({"song": "FROST haunt"})", "mallEvil"},
        {R"({"song": "Brambles", "stage": "school"})", "school"},
        {R"({"song": "Brambles", "stage": ""})", ""},
        {R"({"song": "Brambles", "stage": null})", "schoolEvil"},
        {R"({})", "stage"},
        {R"({"song": "metro night"})", "philly"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageData::stageOfChart(talvi::parseJson(c.chart)), c.stage) << c.chart;
}

TEST_F(StageFiles, NextDirectoryFromTheStageFile) {
    write("assets/stages/limo.json", R"({"directory": "week4", "defaultZoom": 0.9})");
    write("assets/stages/nodir.json", R"({"defaultZoom": 1})");
    write("assets/stages/broken.json", R"({"directory": "week9",)");
    write("assets/stages/list.json", R"(["week9"])");
    struct Case {
        const char* stage;
        // A stage file that is a record without a directory unsets the value. Where no record can
        // be read, because the file is missing, broken or a list, the result is an empty string.
        const char* expected; // null: unset
    } cases[] = {
        {"limo", "week4"},
        {"nodir", nullptr},
        {"none", ""},
        {"", ""},
        {"broken", ""},
        {"list", ""},
        {"../assets/stages/limo", ""},
    };
    for (const auto& c : cases) {
        // Starting from a known value proves that loadDirectory itself cleared or replaced it.
        StageData::forceNextDirectory = "previous";
        StageData::loadDirectory(Dynamic::object({{"stage", c.stage}}));
        if (c.expected)
            EXPECT_EQ(StageData::forceNextDirectory.value_or("<unset>"), c.expected) << c.stage;
        else
            EXPECT_FALSE(StageData::forceNextDirectory.has_value()) << c.stage;
    }
    EXPECT_TRUE(traced("broken.json"));
    EXPECT_TRUE(traced("list.json"));
}

TEST_F(StageFiles, DirectoryThatIsAPathNamesNoLibrary) {
    // The entries are raw JSON, quotes included, so the last one tests a number in place of a
    // string.
    for (const char* dir : {R"("../../..")", R"("/etc")", R"("week4/../..")", R"("a:b")", "7"}) {
        write("assets/stages/odd.json", std::string(R"({"directory": )") + dir + "}");
        traces.clear();
        StageData::loadDirectory(Dynamic::object({{"stage", "odd"}}));
        EXPECT_EQ(StageData::forceNextDirectory.value_or("<unset>"), "") << dir;
        // The stage file itself is readable, so the single trace has to point at the field as well
        // as the file.
        ASSERT_EQ(traces.size(), 1u) << dir;
        EXPECT_NE(traces[0].find("assets/stages/odd.json: \"directory\""), std::string::npos) << traces[0];
    }
}

TEST_F(StageFiles, CurrentModFolderCopyWins) {
    write("assets/stages/mall.json", R"({"directory": "week5"})");
    write("mods/stages/mall.json", R"({"directory": "root"})");
    write("mods/Winter/stages/mall.json", R"({"directory": "winter"})");
    EXPECT_EQ(StageData::getStageFile("mall")["directory"].asString(), "root");
    Paths::currentModDirectory = "Winter";
    EXPECT_EQ(StageData::getStageFile("mall")["directory"].asString(), "winter");
    // No folder exists for this mod, so the search falls through to mods/stages. Deleting that
    // copy then uncovers the one in assets.
    Paths::currentModDirectory = "Other";
    EXPECT_EQ(StageData::getStageFile("mall")["directory"].asString(), "root");
    std::filesystem::remove("mods/stages/mall.json");
    EXPECT_EQ(StageData::getStageFile("mall")["directory"].asString(), "week5");
    EXPECT_TRUE(StageData::getStageFile("nothing").isNull());
}

TEST_F(StageFiles, ReachableByName) {
    registerGameClasses();
    talvi::registerEngineTypes();
    // The static outlives each test, and the next line needs it unset to see null.
    StageData::forceNextDirectory.reset();
    EXPECT_TRUE(talvi::getClassPath("StageData", "forceNextDirectory").isNull());
    talvi::setClassPath("StageData", "forceNextDirectory", "week2");
    EXPECT_EQ(StageData::forceNextDirectory.value_or(""), "week2");
    write("assets/stages/stage.json", R"({"defaultZoom": 0.9})");
    Dynamic f =
        talvi::callMethod(talvi::classValue("StageData"), "getStageFile", std::vector<Dynamic>{"stage"});
    EXPECT_EQ(f["defaultZoom"].asFloat(), 0.9);
}

TEST_F(StageFiles, TheLoadingScreenTakesTheFolderOnce) {
    write("assets/stages/limo.json", R"({"directory": "week4"})");
    StageData::loadDirectory(Dynamic::object({{"stage", "limo"}}));
    LoadingState::getNextState(nullptr);
    EXPECT_EQ(Paths::currentLevel.value_or(""), "week4");
    EXPECT_FALSE(StageData::forceNextDirectory.has_value());
    // The first call used up the stored folder, so this one falls back to "shared". If the value
    // stayed set, later loads would keep returning to week4.
    LoadingState::getNextState(nullptr);
    EXPECT_EQ(Paths::currentLevel.value_or(""), "shared");
}
