/*
 * Checks the DialogueBox of the pixel songs, from splitting raw lines into speaker and text to the
 * closing fade. open puts the song into PlayState::SONG and builds the box, and untilStarted then
 * sits out the introduction, during which keys do nothing. From there typeOut and accept take
 * turns, one pair for each line, and the accept after the last line starts the closing. The
 * callbacks count into fields of the test, which a loop over several songs has to reset itself.
 */
#include "DialogueFixture.h"

#include "cutscenes/DialogueBox.h"
#include "engine/display/FlxText.h"
#include "engine/ui/FlxTypeText.h"
#include "play/PlayState.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

using talvi::Dynamic;

class DialogueBoxTest : public DialogueTest {
  public:
    std::shared_ptr<DialogueBox> open(const std::string& song, std::vector<std::string> lines) {
        // Song and level are set before the box is built, because the constructor is handed
        // nothing but the lines and has to find the song here.
        PlayState::SONG = Dynamic::object({{"song", song}});
        // As a story week of the pixel songs runs: its library and the shared one.
        for (const char* lib : {"shared", "week6"})
            if (talvi::Assets::hasLibrary(lib) && !talvi::Assets::isLoaded(lib))
                talvi::Assets::loadLibrary(lib);
        Paths::setCurrentLevel("week6");
        auto box = std::make_shared<DialogueBox>(false, std::move(lines));
        box->finishThing = [this] { ++finished; };
        // Unlike in the Talvi box, this is attached in time for the first line, which is reported
        // when the dialogue starts and not during construction.
        box->nextDialogueThing = [this] { ++next; };
        box->skipDialogueThing = [this] { ++skipped; };
        screen().add(box);
        return box;
    }
    // Frames until the first line is being typed.
    void untilStarted(DialogueBox& box) {
        // At most five seconds of frames, so a box that never starts, such as one for another
        // song, does not hang the test.
        for (int i = 0; i < 300 && !box.dialogueStarted; ++i)
            frame();
    }
    void typeOut(DialogueBox& box) {
        // dialogueEnded means that the current line is fully typed, not that the conversation is
        // over. The latter is isEnding.
        for (int i = 0; i < 900 && !box.dialogueEnded; ++i)
            frame();
    }
    int finished = 0, next = 0, skipped = 0;
};

TEST(DialogueBoxLines, SpeakerAndTextOfALine) {
    // The speaker is what stands between the first two colons, and the text is the rest after
    // speaker length plus 2 characters, trimmed. For bf that skips 4 characters. Without a colon
    // the speaker is empty and 2 characters still go, so "no colon at all" loses its "no". Later
    // colons stay in the text, and a line shorter than the cut gives an empty one.
    struct Case {
        const char* line;
        const char* speaker;
        const char* text;
    } cases[] = {
        {":bf:Beep bop!", "bf", "Beep bop!"},
        {":dad:Time: 3:15, be quick", "dad", "Time: 3:15, be quick"},
        {":dad:   spaced   ", "dad", "spaced"},
        {"no colon at all", "", "colon at all"},
        {":bf:", "bf", ""},
        {":longname", "longname", ""},
        {"x", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto l = DialogueBox::splitLine(c.line);
        EXPECT_EQ(l.speaker, c.speaker) << c.line;
        EXPECT_EQ(l.text, c.text) << c.line;
    }
}

TEST_F(DialogueBoxTest, TheBackdropRisesInFiveSteps) {
    auto box = open("harkun", {":bf:hi"});
    // The veil gains 0.14 every 0.83 seconds, so 0.8 lies just before the first step and 0.9 just
    // after it. Five steps make 0.7, and the two seconds at the end would show a sixth.
    wait(0.8);
    EXPECT_EQ(box->bgFade->alpha, 0);
    wait(0.1);
    EXPECT_NEAR(box->bgFade->alpha, 0.14, 1e-9);
    wait(0.83 * 4);
    EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
    wait(2);
    EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
}

TEST_F(DialogueBoxTest, SpeakersShowTheirPortraitsPerSong) {
    struct Case {
        const char* song;
        bool leftShown;
    } cases[] = {{"harkun", true}, {"briars", false}, {"Brambles", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        // The count is kept by the test, so it would otherwise carry over from the previous song.
        next = 0;
        auto box = open(c.song, {":dad:one", ":dad:two", ":bf:three", ":gf:four"});
        untilStarted(*box);
        ASSERT_TRUE(box->dialogueStarted);
        EXPECT_EQ(next, 1) << "the first line is told too";
        EXPECT_EQ(box->curCharacter, "dad");
        frame();
        EXPECT_EQ(box->portraitLeft->visible, c.leftShown);
        // The entering animation is played even for the songs that keep the left portrait hidden.
        EXPECT_EQ(box->portraitLeft->animation.name(), "enter");
        EXPECT_FALSE(box->portraitRight->visible);
        typeOut(*box);
        accept();
        // By now the stored line has lost its speaker prefix and holds the text alone.
        EXPECT_EQ(box->dialogueList.front(), "two");
        typeOut(*box);
        accept();
        EXPECT_TRUE(box->portraitRight->visible);
        EXPECT_FALSE(box->portraitLeft->visible);
        typeOut(*box);
        accept();
        EXPECT_EQ(box->curCharacter, "gf");
        EXPECT_TRUE(box->portraitRight->visible) << "another speaker keeps the portraits";
        EXPECT_EQ(next, 4);
        box->kill();
        screen().remove(box, true);
    }
}

TEST_F(DialogueBoxTest, BramblesPaintsItsText) {
    auto box = open("brambles", {":dad:boo"});
    ASSERT_TRUE(box->face);
    // Members are drawn in list order, so index 1 comes right after the backdrop and beneath
    // whatever was added later.
    EXPECT_EQ(box->members[1], box->face) << "behind the portraits and the box";
    frame();
    EXPECT_EQ(box->swagDialogue->color, 0xFFFFFFu);
    EXPECT_EQ(box->dropText->color, 0x000000u);
}

TEST_F(DialogueBoxTest, AcceptCompletesThenClosesOnTheLastLine) {
    auto box = open("harkun", {":bf:A line that takes a while to type out"});
    accept();
    EXPECT_EQ(skipped, 0) << "nothing before the dialogue starts";
    untilStarted(*box);
    // Three frames are far too few for the whole line, so the next press has to be a skip.
    frames(3);
    EXPECT_FALSE(box->dialogueEnded);
    accept();
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_TRUE(box->handSelect->visible);
    EXPECT_EQ(box->swagDialogue->text(), "A line that takes a while to type out");
    EXPECT_EQ(sounds("clickText"), 1);
    accept();
    EXPECT_TRUE(box->isEnding);
    accept(); // ignored while closing
    EXPECT_EQ(finished, 0);
    double music = FlxG::sound.music->getVolume();
    wait(0.2);
    // The box loses 0.2 of its alpha every 0.2 seconds, so one step has passed here and all five
    // within the next 0.8 seconds.
    EXPECT_NEAR(box->box->alpha, 0.8, 1e-9);
    EXPECT_NEAR(box->dropText->alpha, box->swagDialogue->alpha, 1e-9);
    wait(0.8);
    EXPECT_NEAR(box->box->alpha, 0, 1e-9);
    EXPECT_LT(FlxG::sound.music->getVolume(), music);
    // Finish is due about 1.5 seconds after the closing begins. The waits so far make 1.4, and the
    // frames spent in accept do not quite fill the gap, while the next 0.15 goes past it.
    wait(0.4);
    EXPECT_EQ(finished, 0);
    wait(0.15);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(box->exists);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0, 1e-9);
    wait(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, AnEmptyDialogueClosesAtOnce) {
    auto box = open("harkun", {});
    // With no line to show, the start of the dialogue turns into the closing without a key press.
    untilStarted(*box);
    EXPECT_TRUE(box->isEnding);
    wait(1.6);
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, OtherSongsKeepLinesAndBackdropOnly) {
    auto music = FlxG::sound.music;
    auto box = open("sidestep", {":bf:hi"});
    EXPECT_EQ(box->members.size(), 1u);
    EXPECT_FALSE(box->swagDialogue);
    wait(1);
    // The line still has its speaker prefix, because for this song no line is ever taken up.
    EXPECT_EQ(box->dialogueList, (std::vector<std::string>{":bf:hi"}));
    EXPECT_EQ(FlxG::sound.music, music);
}

TEST_F(DialogueBoxTest, ThePacksHarkunDialogueRunsItsFiveLines) {
    // The fixture's assets are links out of its folder, which the game's file lookup refuses: the
    // pack's file is read directly, then split as the gameplay screen splits it.
    std::ifstream in(std::string(TALVI_GAME_DIR) + "/assets/data/harkun/harkunDialogue.txt");
    auto lines = CoolUtil::listFromString(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(lines.size(), 5u);
    auto box = open("Harkun", lines);
    untilStarted(*box);
    std::vector<std::string> speakers;
    // The speaker is noted before accept, which already moves on to the next line. The fifth
    // accept finds no line left and starts the closing.
    for (int i = 0; i < 5; ++i) {
        speakers.push_back(box->curCharacter);
        typeOut(*box);
        accept();
    }
    EXPECT_EQ(speakers, (std::vector<std::string>{"dad", "bf", "dad", "bf", "dad"}));
    EXPECT_EQ(next, 5);
    EXPECT_TRUE(box->isEnding);
    wait(1.6);
    EXPECT_EQ(finished, 1);
}
