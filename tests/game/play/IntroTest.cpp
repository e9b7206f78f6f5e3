// The built-in story intros, and a screen that has no chart to play.
#include "PlayFixture.h"

#include "content/HealthIcon.h"
#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "menus/FreeplayState.h"
#include "shell/Conductor.h"
#include "shell/DiscordClient.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using Intro = PlayFixture;
using NoChart = TempFolderFixture;

// Story mode, the seen flag and the song name are statics that set-up reads, so they are written
// before start(). The name is replaced after chart() because that builds the chart under its own
// name.
std::shared_ptr<PlayState> storySong(PlayFixture& f, const char* song, bool seen = false) {
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = seen;
    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("song", song);
    return f.start();
}
} // namespace

// The song has an intro in story mode, so this shows that the song name alone does not trigger
// one, nor mark it as seen.
TEST_F(Intro, FreePlayStartsTheCountdownAtOnce) {
    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("song", "Ghoul");
    auto play = start();
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_FALSE(play->inCutscene);
    EXPECT_FALSE(PlayState::seenCutscene);
}

// Each intro is probed on both sides of its end: 0.1 s before it the countdown must still be held,
// and 0.2 s after it the countdown must be running. For "ghoul" that is 1.0 s and 1.3 s.
TEST_F(Intro, TheIntrosHoldTheCountdownUntilTheyEnd) {
    struct Case {
        const char* song;
        double seconds; // until the countdown starts
        // "virus" holds the countdown like the others but leaves the HUD on screen.
        bool hudHidden;
    } cases[] = {{"ghoul", 1.1, true}, {"frost-haunt", 0.8 + 2.5, true}, {"virus", 0.8 + 2.5, false}};
    for (const auto& c : cases) {
        auto play = storySong(*this, c.song);
        EXPECT_TRUE(PlayState::seenCutscene) << c.song;
        EXPECT_TRUE(play->inCutscene) << c.song;
        EXPECT_FALSE(play->startedCountdown) << c.song;
        EXPECT_EQ(!play->camHUD->visible, c.hudHidden) << c.song;
        run(c.seconds - 0.1);
        EXPECT_FALSE(play->startedCountdown) << c.song;
        run(0.3);
        EXPECT_TRUE(play->startedCountdown) << c.song;
        EXPECT_TRUE(play->camHUD->visible) << c.song;
        EXPECT_FALSE(play->inCutscene) << c.song;
        // An intro may move the camera's zoom, so it has to be back at the default by the time
        // play starts.
        EXPECT_NEAR(play->camGame->zoom, play->defaultCamZoom, 1e-9) << c.song;
    }
}

TEST_F(Intro, ASeenIntroOrAnotherSongCountsDownAtOnce) {
    auto play = storySong(*this, "ghoul", true);
    EXPECT_TRUE(play->startedCountdown);
    // The helper clears the seen flag again here, so finding it true below proves that set-up
    // turned it on even for a song without an intro.
    play = storySong(*this, "tutorial");
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_TRUE(PlayState::seenCutscene); // set after any story song's intro step
    // The pixel songs' intro holds the countdown for its dialogue box.
    play = storySong(*this, "harkun");
    EXPECT_FALSE(play->startedCountdown);
    EXPECT_TRUE(play->inCutscene);
}

TEST_F(Intro, RichPresenceNamesTheSongAndDifficulty) {
    PlayState::SONG = chart({{true, {}}});
    // Difficulties count from zero, so 2 is the third one, "Hard".
    PlayState::storyDifficulty = 2;
    auto play = start();
    EXPECT_EQ(play->storyDifficultyText, "Hard");
    EXPECT_EQ(play->detailsText, "Freeplay");
    EXPECT_EQ(play->detailsPausedText, "Paused - Freeplay");
    EXPECT_EQ(DiscordClient::lastPresence.details, "Freeplay");
    EXPECT_EQ(DiscordClient::lastPresence.state, "Test Song (Hard)");
    // The small image follows the icon of the second player, not a fixed key.
    EXPECT_EQ(DiscordClient::lastPresence.smallImageKey, play->iconP2->getCharacter());
}

TEST_F(NoChart, AChartThatCannotLoadGoesBackToTheMenu) {
    // A null chart makes set-up fail, which has to end in one alert and a trace, not in a crash.
    PlayState::SONG = Dynamic(); // and no tutorial chart in this folder
    auto play = start();
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Error");
    EXPECT_TRUE(traced("cannot play this chart"));
    // The switch to the menu takes effect in a later frame, so the state is checked only after one
    // has run.
    game->frame();
    EXPECT_TRUE(game->state<FreeplayState>());
    // The instance is held weakly; once the menu is up, locking it must give nothing.
    EXPECT_FALSE(PlayState::instance.lock());
}

// Bad JSON and a missing file raise the same exception type, so a caller needs only one handler
// for both.
TEST_F(NoChart, TheSongsJsonDialogueIsReadWhenItsAssetExists) {
    write("dialogue.json", R"({"dialogue": [{"text": "hi"}]})");
    write("broken.json", "{");
    EXPECT_EQ(DialogueBoxTalvi::parseDialogue("dialogue.json").get("dialogue").size(), 1u);
    EXPECT_THROW(DialogueBoxTalvi::parseDialogue("broken.json"), DialogueParseError);
    EXPECT_THROW(DialogueBoxTalvi::parseDialogue("missing.json"), DialogueParseError);
}

// A song's dialogue comes as JSON or as text. "sidestep" has JSON, so the text list keeps its two
// default lines; "harkun" has no JSON, so its text replaces those defaults and is passed on to the
// dialogue box.
TEST_F(Intro, DialogueFilesOfTheSongAreRead) {
    loadChart("sidestep");
    auto play = start();
    EXPECT_TRUE(play->dialogueJson.isObject());
    EXPECT_FALSE(play->dialogueJson.get("dialogue").empty());
    EXPECT_EQ(play->dialogue, (std::vector<std::string>{"blah blah blah", "coolswag"})); // no text dialogue

    loadChart("harkun");
    play = start();
    EXPECT_TRUE(play->dialogueJson.isNull());
    EXPECT_NE(play->dialogue, (std::vector<std::string>{"blah blah blah", "coolswag"}));
    // Must stop here when the box is missing, as the next lines dereference it.
    ASSERT_TRUE(play->doof);
    EXPECT_EQ(play->doof->dialogueList, play->dialogue);
    EXPECT_EQ(play->indexOf(play->doof), -1); // held for the intro, not shown
}
