// A song's dialogue file that the game cannot use, met when the song starts on the gameplay screen.
#include "PlayFixture.h"

#include "shell/Conductor.h"

#include <gtest/gtest.h>

using namespace playtest;
using talvi::Dynamic;

namespace {
using BrokenDialogue = TempFolderFixture;
} // namespace

TEST_F(BrokenDialogue, TheStorySongStartsWithoutIt) {
    struct Case {
        const char* what;
        const char* text;
        bool traced; // the reader reports it; a readable record without lines is only empty
    } cases[] = {
        {"not JSON", "{ \"dialogue\": [ {\"text\": ", true},
        {"no text at all", "", true},
        {"no dialogue list", R"({"lines": [{"text": "hi"}]})", false},
        {"a list of the wrong kind", R"({"dialogue": "hi"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        // The pack's song that has a dialogue file, with that file replaced.
        write("assets/data/sidestep/dialogue.json", c.text);
        PlayState::isStoryMode = true;
        PlayState::seenCutscene = false;
        PlayState::storyPlaylist = {"Sidestep"};
        PlayState::SONG = chart({{true, {Dynamic::array({1200, 0, 0})}}});
        PlayState::SONG.set("song", "Sidestep");
        auto play = start();
        ASSERT_TRUE(play);
        EXPECT_EQ(traced("no dialogue for this song"), c.traced);
        EXPECT_EQ(play->dialogueJson.isNull(), c.traced);
        EXPECT_FALSE(play->inCutscene);
        EXPECT_TRUE(play->startedCountdown);
        run(3.5);
        EXPECT_FALSE(play->startingSong) << "the music has begun";
        EXPECT_GT(Conductor::songPosition, 0);
        EXPECT_FALSE(play->notes->members.empty()) << "the note is on its way";
    }
}

// The song's own script opens the dialogue, as the pack's one does after its intro video: the reader's
// error fails that call, and the countdown the script meant to hold goes on.
TEST_F(BrokenDialogue, AScriptOpeningItDoesNotHoldTheSong) {
    write("assets/data/sidestep/dialogue.json", "{ \"dialogue\": [ {\"text\": ");
    write("assets/data/sidestep/script.lua", R"(
function onCreate() luaDebugMode = true end
local asked = false
function onStartCountdown()
    if isStoryMode and not seenCutscene and not asked then
        asked = true
        startDialogue('dialogue')
        return Function_Stop
    end
    return Function_Continue
end
)");
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    PlayState::storyPlaylist = {"Sidestep"};
    PlayState::SONG = chart({{true, {Dynamic::array({1200, 0, 0})}}});
    PlayState::SONG.set("song", "Sidestep");
    auto play = start();
    ASSERT_TRUE(play);
    EXPECT_TRUE(traced("Trying to load dialogue: assets/data/sidestep/dialogue.json"));
    run(3.5);
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_FALSE(play->inCutscene);
    EXPECT_FALSE(play->startingSong);
    EXPECT_FALSE(play->notes->members.empty());
}
