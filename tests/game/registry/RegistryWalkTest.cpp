// What the shipped game offers by name: registered exactly as the game's start-up does, in a
// program that links no class's own test (so no test file's registration can stand in for it).
#include "app/GameClasses.h"
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each test calls this itself, so any of them can run alone or in any order. That relies on
// repeated registration being harmless, which RegistrationRunsOnce checks.
void registerAsTheGameDoes() {
    talvi::registerEngineTypes();
    registerGameClasses();
}

// Checks that the list of paths and the lookup agree: a path that is listed must also be found,
// and its type must have a name. The list has to be non-empty first, or the loop would pass
// without checking anything.
TEST(RegistryWalk, EveryClassPathHasANamedType) {
    registerAsTheGameDoes();
    auto paths = talvi::classPaths();
    ASSERT_FALSE(paths.empty());
    for (const auto& p : paths) {
        const talvi::TypeInfo* t = talvi::findClass(p);
        ASSERT_NE(t, nullptr) << p;
        EXPECT_FALSE(t->name().empty()) << p;
    }
}

// The list is compared whole, so a second registration that adds, drops or reorders a path fails
// as well as one that throws.
TEST(RegistryWalk, RegistrationRunsOnce) {
    registerAsTheGameDoes();
    auto before = talvi::classPaths();
    EXPECT_NO_THROW(registerAsTheGameDoes());
    EXPECT_EQ(talvi::classPaths(), before);
}

// Sampled per class: the statics and static methods scripts and menus reach by class path.
TEST(RegistryWalk, StaticsReachableByClassPath) {
    registerAsTheGameDoes();
    // One row per class path, with the static fields and static methods looked up on it. An empty
    // list means that nothing of that kind is sampled for the class, not that it has none.
    struct Case {
        const char* path;
        std::vector<const char*> statics;
        std::vector<const char*> methods;
    } cases[] = {
        {"flixel.FlxG",
         {"width", "height", "elapsed", "state", "camera", "keys", "mouse", "gamepads", "sound"},
         {"resetState"}},
        {"Paths",
         {"SOUND_EXT", "VIDEO_EXT", "currentModDirectory", "currentLevel", "ignoreModFolders",
          "customImagesLoaded", "customSoundsLoaded"},
         {"setCurrentLevel",
          "getPath",
          "getLibraryPath",
          "getLibraryPathForce",
          "getPreloadPath",
          "file",
          "txt",
          "xml",
          "json",
          "lua",
          "font",
          "mods",
          "modFolders",
          "modsJson",
          "modsVideo",
          "modsMusic",
          "modsSounds",
          "modsSongs",
          "modsImages",
          "modsXml",
          "modsTxt",
          "getModDirectories",
          "addCustomGraphic",
          "image",
          "getSparrowAtlas",
          "getPackerAtlas",
          "sound",
          "soundRandom",
          "music",
          "inst",
          "voices",
          "returnSongFile",
          "video",
          "getTextFromFile",
          "fileExists",
          "formatToSongPath",
          "destroyLoadedImages"}},
        {"InputFormatter", {}, {"getKeyName"}},
        {"Conductor",
         {"bpm", "crochet", "stepCrochet", "songPosition", "offset", "safeZoneOffset", "bpmChangeMap"},
         {"judgeNote", "changeBPM", "mapBPMChanges"}},
        {"ClientPrefs",
         {"keyBinds", "downScroll", "ghostTapping"},
         {"saveSettings", "loadPrefs", "getGameplaySetting"}},
        {"Highscore", {"songScores"}, {"saveScore", "getScore", "resetSong", "formatSong", "getWeekScore"}},
        {"CoolUtil", {"difficulties"}, {"difficultyString", "coolTextFile", "boundTo", "numberArray"}},
        {"PlayState",
         {"SONG", "isStoryMode", "storyPlaylist", "storyWeek", "storyDifficulty", "campaignScore",
          "campaignMisses", "instance"},
         {}},
        {"PlayerSettings", {"player1", "player2"}, {}},
        {"MusicBeatState", {}, {"switchState", "resetState", "getState"}},
        {"WeekData", {"weeksLoaded"}, {"reloadWeekFiles", "getWeekFile", "getCurrentWeek"}},
        {"Note", {"swagWidth"}, {}},
    };
    for (const auto& c : cases) {
        // A missing class stops the test here, because the lookups below need the type. A missing
        // member only records a failure, so one run reports all the absent names of the classes it
        // reaches.
        const talvi::TypeInfo* t = talvi::findClass(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        for (const char* s : c.statics)
            EXPECT_NE(t->staticField(s), nullptr) << c.path << "." << s;
        for (const char* m : c.methods)
            EXPECT_NE(t->staticMethod(m), nullptr) << c.path << "." << m << "()";
    }
}

// Sampled per class: names of instances, own and inherited from the parent named in the class macro.
TEST(RegistryWalk, InstanceNamesIncludeTheParents) {
    registerAsTheGameDoes();
    // Rows mix a class's own names with those of its ancestors. Boyfriend lists "startedDeath" and
    // also "x", which its parent Character and the FlxSprite above it offer too, so the lookup has
    // to climb more than one level.
    struct Case {
        const char* path;
        const char* parentPath; // null: a root
        std::vector<const char*> fields;
        std::vector<const char*> methods;
    } cases[] = {
        {"flixel.FlxSprite",
         "flixel.FlxObject",
         {"x", "alpha", "animation", "scale"},
         {"loadGraphic", "makeGraphic", "screenCenter", "kill"}},
        {"flixel.text.FlxText", "flixel.FlxSprite", {"text", "size", "borderColor", "x"}, {"makeGraphic"}},
        {"flixel.FlxCamera", "flixel.FlxBasic", {"zoom", "bgColor", "visible"}, {"shake", "flash", "fade"}},
        {"flixel.sound.FlxSound",
         "flixel.FlxBasic",
         {"time", "volume", "looped"},
         {"play", "fadeIn", "stop"}},
        {"Note", "flixel.FlxSprite", {"x", "alpha"}, {"loadGraphic"}},
        {"BGSprite", "flixel.FlxSprite", {"x"}, {"screenCenter"}},
        {"Character", "flixel.FlxSprite", {"x"}, {"makeGraphic"}},
        {"Boyfriend", "Character", {"startedDeath", "x"}, {}},
        {"PlayState", "MusicBeatState", {"curBeat", "members"}, {"add"}},
        {"editors.ChartingState", "MusicBeatState", {"curStep"}, {"beatHit"}},
        {"Controls", "flixel.input.actions.FlxActionSet", {"name"}, {}},
    };
    for (const auto& c : cases) {
        const talvi::TypeInfo* t = talvi::findClass(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        if (c.parentPath) {
            // Types are compared by address, so the parent link must lead to the very object
            // registered under the parent's path, not to a second description of the same class.
            EXPECT_EQ(t->parent(), talvi::findClass(c.parentPath)) << c.path;
        }
        for (const char* f : c.fields)
            EXPECT_NE(t->field(f), nullptr) << c.path << "." << f;
        for (const char* m : c.methods)
            EXPECT_NE(t->method(m), nullptr) << c.path << "." << m << "()";
    }
}

// Builds objects from nothing but a path and a list of dynamic values, then reads the position
// back by field name, so construction, argument conversion and field access are tested together.
TEST(RegistryWalk, ScriptsBuildSpritesByClassPath) {
    registerAsTheGameDoes();
    struct Case {
        const char* path;
        // Arguments in constructor order. BGSprite takes its image before the position, so 30 and
        // 40 are its second and third values, while the other two classes start with the position.
        std::vector<talvi::Dynamic> args;
        double x, y;
    } cases[] = {
        {"flixel.FlxSprite", {10, 20}, 10, 20},
        {"flixel.text.FlxText", {5, 6, 100, "hi"}, 5, 6},
        {"BGSprite", {"missing-image", 30, 40}, 30, 40},
    };
    for (const auto& c : cases) {
        auto made = talvi::construct(c.path, c.args);
        ASSERT_NE(made, nullptr) << c.path;
        // Wrapped in a Dynamic because getField works on dynamic values. The coordinates go in as
        // integers and are read back as floating-point numbers.
        talvi::Dynamic d(made);
        // The object must report the exact type registered under the path; a base class such as
        // FlxSprite returned for "BGSprite" would fail here.
        EXPECT_EQ(made->typeInfo(), talvi::findClass(c.path)) << c.path;
        EXPECT_EQ(talvi::getField(d, "x").asFloat(), c.x) << c.path;
        EXPECT_EQ(talvi::getField(d, "y").asFloat(), c.y) << c.path;
    }
}

} // namespace
