/*
 * Guards the names through which scripts reach the gameplay screen. The test takes the reflected
 * type of PlayState and looks up three lists in it: static fields, instance fields and methods.
 * Each lookup is by text, so renaming a member in C++ without keeping its reflected name still
 * compiles and shows up only here or in a running script.
 */
#include "ScriptFixture.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;
using namespace scripttest;

using GameplayNames = ScriptTest;

// Every name of the gameplay screen that the script functions reach by name.
TEST_F(GameplayNames, TheScreenExposesWhatScriptsUse) {
    // These belong to the class and not to one screen, so they are looked up with staticField.
    const char* statics[] = {"instance",          "SONG",           "isStoryMode",   "storyDifficulty",
                             "storyWeek",         "seenCutscene",   "daPixelZoom",   "ratingStuff",
                             "changedDifficulty", "campaignMisses", "storyPlaylist", "campaignScore"};
    // The type is taken straight from the C++ class, so this test does not depend on a class path
    // being registered.
    const talvi::TypeInfo& type = talvi::typeOf<PlayState>();
    for (const char* name : statics)
        EXPECT_TRUE(type.staticField(name)) << name;
    // Instance fields, looked up on the type alone: the test needs no started screen and reads no
    // values, so it proves that a name exists but not what it holds.
    const char* fields[] = {"luaArray",
                            "preventLuaRemove",
                            "luaDebugGroup",
                            "isDead",
                            "health",
                            "songScore",
                            "songMisses",
                            "songHits",
                            "ratingPercent",
                            "ratingName",
                            "ratingFC",
                            "healthGain",
                            "healthLoss",
                            "instakillOnMiss",
                            "cpuControlled",
                            "practiceMode",
                            "BF_X",
                            "BF_Y",
                            "DAD_X",
                            "DAD_Y",
                            "GF_X",
                            "GF_Y",
                            "endingSong",
                            "modchartSprites",
                            "modchartTweens",
                            "modchartTimers",
                            "modchartSounds",
                            "boyfriend",
                            "dad",
                            "gf",
                            "boyfriendGroup",
                            "dadGroup",
                            "gfGroup",
                            "camGame",
                            "camHUD",
                            "camOther",
                            "strumLineNotes",
                            "totalPlayed",
                            "totalNotesHit",
                            "achievementObj",
                            "inCutscene",
                            "paused",
                            "members",
                            "unspawnNotes",
                            "notes"};
    // EXPECT lets the loop go on after a failure, and the streamed name tells which entry is
    // missing.
    for (const char* name : fields)
        EXPECT_TRUE(type.field(name)) << name;
    // Only the presence of each method is checked. None is called, so a changed parameter list
    // would not be noticed here.
    const char* methods[] = {
        "callOnLuas",       "setOnLuas",          "removeLua",     "addTextToDebug", "RecalculateRating",
        "getControl",       "addCharacterToList", "moveCamera",    "startCountdown", "endSong",
        "triggerEventNote", "KillNotes",          "startDialogue", "startVideo",     "checkForAchievement",
        "startAchievement", "achievementEnd",     "killHenchmen",  "doDeathCheck",   "openSubState",
        "closeSubState",    "startCharacterLua"};
    for (const char* name : methods)
        EXPECT_TRUE(type.method(name)) << name;
}
