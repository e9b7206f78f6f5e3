// The cutscenes of the gameplay screen: the school intro's timing, the JSON dialogue's wiring and
// counts, and the choice of video file.
#include "PlayFixture.h"

#include "LuaRecorder.h"
#include "controls/PlayerSettings.h"
#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"

#include <gtest/gtest.h>

using namespace playtest;
using talvi::Dynamic;

namespace {
using Cutscene = PlayFixture;
using VideoFiles = TempFolderFixture;

// A story song's first play: its intro holds the countdown.
std::shared_ptr<PlayState> story(PlayFixture& f, const char* song) {
    // All of this is set before the start, because the intro is chosen while the screen is made,
    // by the song's name and by whether the cutscene was seen.
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("song", song);
    return f.start();
}

// A null member counts as not shown, so a box or sprite that was never made can be asked about
// too.
bool shown(const PlayState& play, const std::shared_ptr<FlxBasic>& member) {
    return member && play.indexOf(member) >= 0;
}

// With 0 lines the list is still there but empty, which is a different case from a record without
// a list.
Dynamic dialogueOf(int lines) {
    Dynamic list = Dynamic::array();
    for (int i = 0; i < lines; ++i)
        list.push(Dynamic::object({{"text", "line " + std::to_string(i)}}));
    return Dynamic::object({{"dialogue", list}});
}

// Searches from the end because an earlier box may still be among the members; the newest one was
// added last.
std::shared_ptr<DialogueBoxTalvi> lastBox(const PlayState& play) {
    for (auto it = play.members.rbegin(); it != play.members.rend(); ++it)
        if (auto box = std::dynamic_pointer_cast<DialogueBoxTalvi>(*it)) return box;
    return nullptr;
}

// The (event, first argument) pairs the recorder got for the dialogue callbacks.
std::vector<std::pair<std::string, int>> dialogueCalls(KovarLua& lua) {
    std::vector<std::pair<std::string, int>> out;
    const Dynamic calls = talvi::test::recordedCalls(lua);
    for (const auto& c : calls.elements()) {
        auto event = c.get("event").asString();
        if (event == "onNextDialogue" || event == "onSkipDialogue")
            out.emplace_back(event, c.get("args").at(0).asInt());
    }
    return out;
}
} // namespace

TEST_F(Cutscene, TheSchoolIntroFadesFromBlackThenOpensTheBox) {
    struct Case {
        const char* song;
        bool blackShown;
    } cases[] = {{"harkun", true}, {"briars", false}};
    for (const auto& c : cases) {
        auto play = story(*this, c.song);
        EXPECT_TRUE(play->inCutscene) << c.song;
        // The black screen is the member added last before the intro's timers.
        const bool black = !play->members.empty() &&
                           std::dynamic_pointer_cast<FlxSprite>(play->members.back()) &&
                           !std::dynamic_pointer_cast<DialogueBox>(play->members.back());
        EXPECT_EQ(black, c.blackShown) << c.song;
        // Together with the next run this brackets the box's arrival: not yet there at 2.0 s,
        // there by 2.4 s.
        run(2.0);
        EXPECT_FALSE(shown(*play, play->doof)) << c.song;
        run(0.4);
        EXPECT_TRUE(shown(*play, play->doof)) << c.song;
        EXPECT_FALSE(play->startedCountdown) << c.song;
        // Opening the box leaves the countdown held. Only the box's closing callback, called here
        // by hand, lets it start.
        play->doof->finishThing(); // the box closed
        EXPECT_TRUE(play->startedCountdown) << c.song;
    }
}

TEST_F(Cutscene, BramblesShowsTheFigureThenTheBoxAfterItsSound) {
    auto play = story(*this, "brambles");
    EXPECT_FALSE(play->camHUD->visible);
    // The red screen is the member added last at this point. It is told apart by the colour in its
    // graphic's key, and the check allows for a sprite without a graphic.
    auto red = std::dynamic_pointer_cast<FlxSprite>(play->members.back());
    ASSERT_TRUE(red);
    EXPECT_EQ(red->graphic() ? red->graphic()->key.find("FF1B31") != std::string::npos : false, true);
    run(2.4);
    auto figure = std::dynamic_pointer_cast<FlxSprite>(play->members.back());
    ASSERT_TRUE(figure);
    EXPECT_NE(figure, red);
    // The figure is still fading in at 2.4 s, so its alpha is compared with a limit, not an exact
    // value.
    EXPECT_LT(figure->alpha.get(), 0.5);
    EXPECT_FALSE(shown(*play, play->doof));
    run(2.2); // the figure is in by 4.2 s and its sound plays
    EXPECT_EQ(figure->animation.name(), "idle");
    // Covers the rest of the sound and the clean-up after it. Then the figure and the red screen
    // are gone, the HUD is back and the box is open, but the countdown still waits for the box.
    run(12);
    EXPECT_FALSE(shown(*play, figure));
    EXPECT_FALSE(shown(*play, red));
    EXPECT_TRUE(shown(*play, play->doof));
    EXPECT_TRUE(play->camHUD->visible);
    EXPECT_FALSE(play->startedCountdown);
}

TEST_F(Cutscene, DialogueLinesAreCountedAcrossTheScreensDialogues) {
    auto play = story(*this, "harkun");
    auto lua = std::make_shared<KovarLua>(talvi::test::recorderScriptPath());
    play->luaArray.push_back(lua);

    play->startDialogue(dialogueOf(3));
    auto box = lastBox(*play);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->cameras.size(), 1u);
    EXPECT_EQ(box->cameras[0], play->camHUD);
    // A skip is reported with the count as it stands, 0, and does not raise it. The two calls
    // after it report 1 and 2.
    box->skipDialogueThing();
    box->nextDialogueThing();
    box->nextDialogueThing();
    box->finishThing();
    EXPECT_TRUE(play->startedCountdown);

    play->startDialogue(dialogueOf(2));
    auto second = lastBox(*play);
    ASSERT_NE(second, box);
    second->nextDialogueThing();
    using Calls = std::vector<std::pair<std::string, int>>;
    // The second box goes on with 3, not 1, because the count belongs to the screen and not to a
    // box.
    EXPECT_EQ(
        dialogueCalls(*lua),
        (Calls{{"onSkipDialogue", 0}, {"onNextDialogue", 1}, {"onNextDialogue", 2}, {"onNextDialogue", 3}}));
    EXPECT_EQ(play->dialogueCount, 3);
}

TEST_F(Cutscene, TheDialoguesEndIsChosenWhenTheBoxIsMade) {
    auto play = story(*this, "harkun");
    // The flag is true only while the box is being made. When the box finishes, the flag is false
    // again, yet it must still take the song's end and not the countdown.
    play->endingSong = true;
    play->startDialogue(dialogueOf(1));
    play->endingSong = false;
    lastBox(*play)->finishThing();
    EXPECT_FALSE(play->startedCountdown) << "the song's end was chosen";

    struct Case {
        const char* what;
        Dynamic file;
    } empty[] = {{"an empty list", dialogueOf(0)},
                 {"no list", Dynamic::object({{"lines", 1}})},
                 {"no file", Dynamic()}};
    // Nothing to show must not hold the song: for an empty list, a missing list and a null file
    // the countdown starts inside the call and no box is added.
    for (const auto& c : empty) {
        play = story(*this, "harkun");
        play->startDialogue(c.file);
        EXPECT_TRUE(play->startedCountdown) << c.what;
        EXPECT_FALSE(lastBox(*play)) << c.what;
    }
}

TEST_F(Cutscene, AMissingVideoGoesOnAtOnce) {
    auto play = story(*this, "harkun");
    // With no file to play there is no end of video to wait for, so the countdown starts before
    // the call returns.
    play->startVideo("no-such-video");
    EXPECT_TRUE(play->startedCountdown);
}

TEST_F(VideoFiles, TheModsVideoComesBeforeTheAssetsOne) {
    write("mods/videos/both.mp4", "m");
    write("assets/videos/both.mp4", "a");
    write("assets/videos/only.mp4", "a");
    // Both folders hold this name, so the result shows the order of the search; the next name
    // exists only in the assets and shows the fallback.
    EXPECT_EQ(PlayState::cutsceneVideoPath("both").value_or(""), "mods/videos/both.mp4");
    EXPECT_EQ(PlayState::cutsceneVideoPath("only").value_or(""), "assets/videos/only.mp4");
    EXPECT_FALSE(PlayState::cutsceneVideoPath("none"));
    EXPECT_FALSE(PlayState::cutsceneVideoPath("../assets/videos/only"));
}

TEST_F(Cutscene, HarkunsStoryIntroRunsIntoTheTextBoxAndAcceptClosesIt) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    // The default keys and the player's controls must be ready before the screen is made, or the
    // injected ENTER would not count as accept.
    ClientPrefs::loadDefaultKeys();
    PlayerSettings::init();
    loadChart("harkun");
    auto play = start();
    run(2.4);
    ASSERT_TRUE(shown(*play, play->doof));
    // Each round sends the key down for one frame and up for the next, so every round is a new
    // press, then runs half a second for the text to move on. Eighty rounds are the limit, so a
    // box that never closes fails the test instead of hanging it.
    for (int press = 0; press < 80 && !play->startedCountdown; ++press) {
        for (bool down : {true, false}) {
            game->game().injectEvent(
                talvi::makeKeyEvent(FlxKey::ENTER, down, uint32_t(game->game().ticks())));
            game->frame();
        }
        run(0.5);
    }
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_GT(play->dialogueCount, 0);
}
