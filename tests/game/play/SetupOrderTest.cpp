// Which scripts set-up loads, from which folder, in which order, and what they are told.
#include "PlayFixture.h"

#include "LuaRecorder.h"
#include "script/KovarLua.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/sys/Files.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace playtest;
using talvi::Dynamic;

namespace {
// Adds a view of the loaded scripts to the folder fixture, so that a test can compare names and
// load order in one step.
class SetupOrder : public TempFolderFixture {
  public:
    // Keeps the order of `luaArray`, which is the order in which the scripts were loaded.
    static std::vector<std::string> loaded(const PlayState& play) {
        std::vector<std::string> out;
        for (const auto& host : play.luaArray)
            out.push_back(host->scriptName);
        return out;
    }
};
} // namespace

// Several folders hold a file of the same name, and the first one found wins: the current mod,
// then mods, then assets. The files are written out of load order, so the order seen comes from
// set-up and not from the test.
TEST_F(SetupOrder, FoldersOverrideInOrderAndOnCreatePostComesLast) {
    // Must be set before `start()`, because set-up uses it to find the folder of the current mod.
    Paths::currentModDirectory = "MyMod";
    script("mods/MyMod/scripts/a.lua");
    script("mods/scripts/a.lua"); // same name: the current mod's wins
    script("assets/scripts/a.lua");
    script("assets/scripts/b.lua"); // another name still loads
    write("assets/scripts/notes.txt", "not a script");
    script("mods/stages/teststage.lua");
    script("assets/stages/teststage.lua");
    script("mods/characters/bf.lua");
    script("mods/custom_notetypes/Hurt Note.lua");
    script("assets/custom_notetypes/Hurt Note.lua");
    script("assets/custom_events/Flash.lua");
    script("assets/data/test-song/song.lua");
    script("mods/data/test-song/song.lua");

    // The chart decides which scripts of the custom folders load: the type "Hurt Note" and the
    // event "Flash" each name a file. An entry with lane -1 is an event and has its name where a
    // note has its hold length.
    PlayState::SONG =
        chart({{true, {Dynamic::array({0, 0, 0, "Hurt Note"}), Dynamic::array({500, -1, "Flash", "", ""})}}});
    PlayState::SONG.set("stage", "teststage");
    auto play = start();
    ASSERT_TRUE(play);

    // Groups follow each other as scripts folder, stage, character, note types, events and the
    // song's own folder. Eleven scripts were written, and the four that are overridden by a file
    // of the same name are absent.
    std::vector<std::string> want = {
        "mods/MyMod/scripts/a.lua",
        "assets/scripts/b.lua",
        "mods/stages/teststage.lua",
        "mods/characters/bf.lua",
        "mods/custom_notetypes/Hurt Note.lua",
        "assets/custom_events/Flash.lua",
        "mods/data/test-song/song.lua",
    };
    EXPECT_EQ(loaded(*play), want);

    for (const auto& host : play->luaArray) {
        auto events = talvi::test::recordedEvents(*host);
        ASSERT_FALSE(events.empty()) << host->scriptName;
        EXPECT_EQ(events.front(), "onCreate") << host->scriptName;
        // The first frame's loop may follow set-up; its per-frame calls come after.
        auto last = std::find_if(events.rbegin(), events.rend(), [](const std::string& e) {
            // Searching from the back skips the calls a running frame makes, so the result is the
            // last call that belongs to set-up.
            return e != "onUpdate" && e != "eventEarlyTrigger";
        });
        ASSERT_NE(last, events.rend()) << host->scriptName;
        // Together with the count below this shows that the countdown was asked for inside set-up,
        // before `onCreatePost`.
        EXPECT_EQ(*last, "onCreatePost") << host->scriptName;
        EXPECT_EQ(std::count(events.begin(), events.end(), "onStartCountdown"), 1) << host->scriptName;
    }
    // The receptor globals reach every script once the countdown builds the rows.
    auto& song = *play->luaArray.back();
    EXPECT_EQ(talvi::test::globalValue(song, "defaultPlayerStrumX0"), Dynamic(732.0));
    EXPECT_EQ(talvi::test::globalValue(song, "startedCountdown"), Dynamic(true));
}

// The script reads the global `allowed` on each call. It is nil at first, which stops the
// countdown, and the test later sets it to let the same script pass.
TEST_F(SetupOrder, AStopFromOnStartCountdownHoldsTheScreenUntilAskedAgain) {
    write("mods/scripts/stop.lua",
          "function onStartCountdown() if not allowed then return Function_Stop end end");
    PlayState::SONG = chart({{true, {Dynamic::array({0, 0, 0})}}});
    auto play = start();
    ASSERT_EQ(play->luaArray.size(), 1u);
    EXPECT_FALSE(play->startedCountdown);
    EXPECT_FALSE(play->inCutscene);
    // The rows are built by the countdown, so a stopped one leaves the group empty.
    EXPECT_EQ(play->strumLineNotes->length(), 0);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -5000);
    run(1);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -5000); // the clock waits too

    // Sets a Lua global, so the script's next `onStartCountdown` no longer returns the stop.
    play->luaArray[0]->set("allowed", true);
    play->startCountdown();
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_EQ(play->strumLineNotes->length(), 8);
    play->startCountdown(); // a second call only asks the scripts
    EXPECT_EQ(play->strumLineNotes->length(), 8);
}

TEST_F(SetupOrder, DestroyTellsEveryScriptAndStopsThem) {
    script("mods/scripts/a.lua");
    script("mods/scripts/b.lua");
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    ASSERT_EQ(play->luaArray.size(), 2u);
    // A copy of the list, not a reference: it keeps the hosts alive after the screen has emptied
    // its own, so they can still be looked at.
    auto hosts = play->luaArray;
    game.reset(); // the game destroys its screen
    for (const auto& host : hosts)
        EXPECT_FALSE(host->lua) << host->scriptName;
    EXPECT_TRUE(play->luaArray.empty());
    // `play` still holds the screen here, so the pointer does not run out by itself. It is empty
    // because destroying the screen clears it.
    EXPECT_FALSE(PlayState::instance.lock());
}

TEST_F(SetupOrder, EachScriptSeesTheScreenAsItIsWhenItLoads) {
    // What a script reads while it loads (its onCreate): the stage script sees no characters yet, a
    // character's script sees its own character, the song's scripts see the notes and the interface.
    const char* probe = R"(function onCreate()
        sawDad = getProperty("dad.x") ~= nil
        sawBoyfriend = getProperty("boyfriend.x") ~= nil
        sawHealthBar = getProperty("healthBar.x") ~= nil
        sawGfGroup = getProperty("gfGroup.x") ~= nil
    end)";
    // The same probe goes into three places. They load as stage, character and song, which gives
    // them the indices 0, 1 and 2 used below.
    write("mods/stages/teststage.lua", probe);
    write("mods/characters/bf.lua", probe);
    write("mods/data/test-song/song.lua", probe);
    PlayState::SONG = chart({{true, {Dynamic::array({0, 0, 0})}}});
    PlayState::SONG.set("stage", "teststage");
    auto play = start();
    ASSERT_EQ(play->luaArray.size(), 3u);
    // Each row names a global of the probe and tells which script should have found the object.
    // Reading down, the group exists first, then the characters, then the interface.
    struct Row {
        const char* global;
        bool stage, character, song;
    } rows[] = {
        {"sawGfGroup", true, true, true},
        {"sawDad", false, true, true},
        {"sawBoyfriend", false, true, true},
        {"sawHealthBar", false, false, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(play->luaArray[0]->getBool(r.global), r.stage) << r.global;
        EXPECT_EQ(play->luaArray[1]->getBool(r.global), r.character) << r.global;
        EXPECT_EQ(play->luaArray[2]->getBool(r.global), r.song) << r.global;
    }
}
