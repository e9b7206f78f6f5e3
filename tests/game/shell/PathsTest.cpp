/*
 * Checks how content names turn into file paths, and which copy wins when a mod, a level library
 * and the plain assets folder could supply the same file. The fixture gives each test its own
 * working folder, so relative paths under mods/ and assets/ reach the files that test wrote. Tests
 * put files or libraries in place first, then set Paths::currentLevel or
 * Paths::currentModDirectory, and then ask for a path, since these two statics steer the lookup.
 */
#include "shell/Paths.h"
#include "GameState.h"
#include "TempDir.h"
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

using talvi::Assets;

namespace {
// The state is reset on both sides of a test because Paths and Assets keep theirs in statics,
// which outlive the fixture.
struct PathsFixture : ::testing::Test {
    talvi::test::TempWorkDir dir;
    void SetUp() override {
        talvi::test::resetGameState();
        Assets::reset();
    }
    void TearDown() override {
        talvi::test::resetGameState();
        Assets::reset();
    }
    // A library "name" holding the given files (written to disk too).
    void library(const std::string& name, const std::vector<std::string>& files) {
        // "default" lives directly in assets/, while a library such as "week3" gets its own
        // folder, assets/week3/.
        std::string folder = name == "default" ? "assets/" : "assets/" + name + "/";
        for (const auto& f : files)
            dir.write(folder + f, "x");
        // Written first, then registered by its path, then loaded by library name, so the manifest
        // is on disk before anything could read it.
        dir.write("manifest/" + name + ".json", Assets::makeManifest(name, files));
        Assets::registerLibrary(name, "manifest/" + name + ".json");
        Assets::loadLibrary(name);
    }
};
} // namespace

TEST_F(PathsFixture, PathForms) {
    // The paths are computed while the table is built, so they see the state SetUp left, not the
    // level set further down. getLibraryPath gives "default" no prefix, while getLibraryPathForce
    // keeps both the prefix and the folder. Song names are not trimmed: the two leading spaces,
    // the inner one and the trailing one of "  A B " each become a dash.
    const std::pair<std::string, std::string> cases[] = {
        {Paths::getLibraryPath("images/a.png"), "assets/images/a.png"},
        {Paths::getLibraryPath("images/a.png", "default"), "assets/images/a.png"},
        {Paths::getLibraryPath("images/a.png", "week2"), "week2:assets/week2/images/a.png"},
        {Paths::getLibraryPathForce("x.txt", "default"), "default:assets/default/x.txt"},
        {Paths::getPreloadPath(), "assets/"},
        {Paths::txt("k"), "assets/data/k.txt"},
        {Paths::json("k", "songs"), "songs:assets/songs/data/k.json"},
        {Paths::lua("scripts/s"), "assets/scripts/s.lua"},
        {Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf"},
        {Paths::mods(), "mods/"},
        {Paths::mods("a/b"), "mods/a/b"},
        {Paths::formatToSongPath("Night Duel"), "night-duel"},
        {Paths::formatToSongPath("  A B "), "--a-b-"},
        {Paths::video("intro"), "assets/videos/intro.mp4"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
    // The setter lowercases the name. The other tests assign currentLevel directly and so must
    // spell it in lower case themselves.
    Paths::setCurrentLevel("WEEK3");
    EXPECT_EQ(Paths::currentLevel, "week3");
}

TEST_F(PathsFixture, LibraryRuleWithCurrentLevel) {
    library("week3", {"images/only3.png", "images/both.png"});
    library("shared", {"images/both.png", "images/shared.png", "images/everywhere.png"});
    library("default", {"images/everywhere.png"});
    struct Case {
        std::optional<std::string> level;
        std::string file;
        std::string expected;
    };
    // With a level set, its own library is asked first, then shared, then the plain assets/ path
    // is returned. Libraries of other levels are not searched: only3.png under level "shared"
    // falls through although week3 has it. Without a level, default beats shared for
    // everywhere.png, but both.png, which default lacks, still comes from shared. none.png is in
    // no library and gets a path all the same, so a result does not prove that the file exists.
    const Case cases[] = {
        {"week3", "images/only3.png", "week3:assets/week3/images/only3.png"},
        {"week3", "images/both.png", "week3:assets/week3/images/both.png"},
        {"week3", "images/shared.png", "shared:assets/shared/images/shared.png"},
        {"week3", "images/none.png", "assets/images/none.png"},
        {"shared", "images/only3.png", "assets/images/only3.png"},
        {"shared", "images/both.png", "shared:assets/shared/images/both.png"},
        {std::nullopt, "images/both.png", "shared:assets/shared/images/both.png"},
        {std::nullopt, "images/only3.png", "assets/images/only3.png"},
        {std::nullopt, "images/everywhere.png", "assets/images/everywhere.png"},
        {"week3", "images/everywhere.png", "shared:assets/shared/images/everywhere.png"},
    };
    for (const auto& c : cases) {
        Paths::currentLevel = c.level;
        EXPECT_EQ(Paths::getPath(c.file, "IMAGE"), c.expected) << c.level.value_or("null") << " " << c.file;
    }
    Paths::currentLevel = "week3";
    EXPECT_EQ(Paths::getPath("images/only3.png", "SOUND"), "assets/images/only3.png"); // type must match
    // A library named by the caller is taken as it is: the current level week3 holds this file,
    // yet the path points into week2, which was never registered here.
    EXPECT_EQ(Paths::getPath("images/only3.png", "IMAGE", "week2"), "week2:assets/week2/images/only3.png");
}

TEST_F(PathsFixture, ModLookupOrder) {
    dir.write("mods/M/images/both.png", "m");
    dir.write("mods/images/both.png", "r");
    dir.write("mods/images/rootonly.png", "r");
    struct Case {
        std::string current;
        std::string key;
        std::string expected;
    };
    // The current mod's folder comes before the mods/ root, and the root path is also the answer
    // when neither has the file. "Other" has no folder on disk and so ends up at the root like an
    // unset mod.
    const Case cases[] = {
        {"M", "images/both.png", "mods/M/images/both.png"},
        {"M", "images/rootonly.png", "mods/images/rootonly.png"},
        {"M", "images/nowhere.png", "mods/images/nowhere.png"},
        {"", "images/both.png", "mods/images/both.png"},
        {"Other", "images/both.png", "mods/images/both.png"},
    };
    for (const auto& c : cases) {
        Paths::currentModDirectory = c.current;
        EXPECT_EQ(Paths::modFolders(c.key), c.expected) << c.current << " " << c.key;
    }
    Paths::currentModDirectory = "M";
    EXPECT_EQ(Paths::modsImages("both"), "mods/M/images/both.png");
    // Neither of these two files exists, so the results show the folder and extension each helper
    // adds, on the root fallback.
    EXPECT_EQ(Paths::modsSounds("x"), "mods/sounds/x.ogg");
    EXPECT_EQ(Paths::modsJson("song/song"), "mods/data/song/song.json");
}

TEST_F(PathsFixture, ModFilesFoundWhateverTheirCase) {
    dir.write("mods/M/Images/Face.PNG", "m");
    Paths::currentModDirectory = "M";
    // The result carries the spelling found on disk for both the folder and the file, so it can be
    // opened where the file system tells upper from lower case.
    EXPECT_EQ(Paths::modFolders("images/face.png"), "mods/M/Images/Face.PNG");
}

TEST_F(PathsFixture, ContentNamesCannotLeaveTheGameFolders) {
    // This file really exists one step above mods/, so a refusal below cannot be explained by a
    // missing target.
    dir.write("secret.txt", "s");
    dir.write("mods/M/ok.txt", "ok");
    // In the second key, "a/.." cancels out and the next ".." climbs above the starting folder, so
    // looking at the first step alone would not catch it. The last key does the same as the first
    // with a backslash.
    const char* bad[] = {"../secret.txt", "a/../../secret.txt", "/etc/passwd", "..\\secret.txt"};
    for (const char* key : bad) {
        EXPECT_EQ(Paths::modFolders(key), "") << key;
        EXPECT_EQ(Paths::getPath(key, "TEXT"), "") << key;
        EXPECT_EQ(Paths::mods(key), "") << key;
        EXPECT_FALSE(Paths::fileExists(key, "TEXT")) << key;
        EXPECT_FALSE(Paths::getTextFromFile(key).has_value()) << key;
    }
    EXPECT_EQ(Paths::formatToSongPath("../x"), "../x"); // only a name; joining is where it is checked
    EXPECT_EQ(Paths::getLibraryPath("a.png", "../x"), "");
    // A mod folder name that climbs out is never searched.
    Paths::currentModDirectory = "../mods/M";
    // mods/../mods/M/ok.txt would lead to the file written above. Getting the root fallback
    // instead shows that the folder was skipped.
    EXPECT_EQ(Paths::modFolders("ok.txt"), "mods/ok.txt");
}

TEST_F(PathsFixture, TextAndExistence) {
    // Each copy has its own text, so the value returned tells which file was read.
    dir.write("mods/data/t.txt", "root");
    dir.write("mods/M/data/t.txt", "mod");
    dir.write("mods/M/data/only.txt", "modonly");
    dir.write("assets/data/a.txt", "asset");
    library("default", {"data/lib.txt"});
    Paths::currentModDirectory = "M";
    EXPECT_EQ(Paths::getTextFromFile("data/t.txt"), "root"); // the mod root, not the current mod
    EXPECT_EQ(Paths::getTextFromFile("data/a.txt"), "asset");
    // With true the mods folder is left out, and data/t.txt exists nowhere else.
    EXPECT_EQ(Paths::getTextFromFile("data/t.txt", true), std::nullopt);
    EXPECT_EQ(Paths::getTextFromFile("data/lib.txt"), "x");
    EXPECT_TRUE(Paths::fileExists("data/t.txt", "TEXT"));
    // Unlike getTextFromFile, this check does look inside the current mod, where only.txt has its
    // one copy.
    EXPECT_TRUE(Paths::fileExists("data/only.txt", "TEXT"));
    EXPECT_TRUE(Paths::fileExists("data/lib.txt", "IMAGE")); // the registry is asked without a type
    EXPECT_FALSE(Paths::fileExists("data/none.txt", "TEXT"));
    Paths::currentModDirectory.clear();
    EXPECT_TRUE(Paths::fileExists("data/t.txt", "TEXT"));
    EXPECT_FALSE(Paths::fileExists("data/only.txt", "TEXT"));
}

TEST_F(PathsFixture, VideoPrefersTheModFile) {
    dir.write("mods/M/videos/cut.mp4", "v");
    Paths::currentModDirectory = "M";
    EXPECT_EQ(Paths::video("cut"), "mods/M/videos/cut.mp4");
    // Without a mod copy the assets path is returned, though no such file was written.
    EXPECT_EQ(Paths::video("other"), "assets/videos/other.mp4");
}

TEST_F(PathsFixture, ModDirectoriesSkipContentFoldersAndFiles) {
    // Nothing has been created yet, so a missing mods folder must give an empty list, not an
    // error.
    EXPECT_TRUE(Paths::getModDirectories().empty());
    dir.mkdir("mods/zeta");
    dir.mkdir("mods/Alpha");
    dir.mkdir("mods/images");
    dir.mkdir("mods/weeks");
    dir.mkdir("mods/Images"); // a different name: comparisons are exact
    dir.write("mods/readme.txt", "r");
    // The names come back sorted, not in the order of creation. images and weeks are left out as
    // content folders and readme.txt as a plain file. The test needs a file system that tells
    // images from Images.
    EXPECT_EQ(Paths::getModDirectories(), (std::vector<std::string>{"Alpha", "Images", "zeta"}));
}
