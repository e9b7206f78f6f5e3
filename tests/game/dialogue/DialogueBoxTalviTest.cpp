/*
 * Plays whole conversations through a DialogueBoxTalvi on the headless game and checks bubble,
 * portraits, typed text, music and the callbacks to the owner. Tests build a record with line and
 * file, hand it to open, then move game time along with frame, wait, typeOut and accept. A press
 * counts only once the box has run a frame, and a press during typing completes the text instead
 * of moving on, so tests with several lines run typeOut before they accept. The callbacks add to
 * one Calls record held by the test, not by the box.
 */
#include "DialogueFixture.h"

#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"
#include "shell/Alphabet.h"
#include "shell/Paths.h"

using talvi::Dynamic;

namespace {

// A null boxState or a speed below -1 leaves that key out of the record, which is how a test asks
// for a missing field. A speed such as -0.2 is still written, because small negative speeds are
// test input themselves.
Dynamic line(const char* portrait, const char* text, const char* boxState = "normal", double speed = 0.05) {
    Dynamic e = Dynamic::object({{"portrait", portrait}, {"expression", "talk"}, {"text", text}});
    if (boxState) e.set("boxState", boxState);
    if (speed >= -1) e.set("speed", speed);
    return e;
}

// Null entries go into the list like any other, so a test can put gaps between lines.
Dynamic file(std::vector<Dynamic> lines) {
    Dynamic list = Dynamic::array();
    for (auto& l : lines)
        list.push(l);
    return Dynamic::object({{"dialogue", list}});
}

struct Calls {
    int finish = 0, next = 0, skip = 0;
};

} // namespace

class DialogueBoxTalviTest : public DialogueTest {
  public:
    // The callbacks are attached after the constructor has run, so whatever it does with the first
    // line is not counted. They capture the test, whose counters they change.
    std::shared_ptr<DialogueBoxTalvi> open(Dynamic record, const std::string& song = "") {
        auto box = std::make_shared<DialogueBoxTalvi>(record, song);
        box->finishThing = [this] { ++calls.finish; };
        box->nextDialogueThing = [this] { ++calls.next; };
        box->skipDialogueThing = [this] { ++calls.skip; };
        screen().add(box);
        return box;
    }
    // Frames until the typed text is complete.
    static void typeOut(DialogueTest& t, DialogueBoxTalvi& box) {
        // The cap of 600 frames is ten seconds at the 60 frames a second that wait assumes, so a
        // text that never completes fails a later check instead of hanging the run. A box without
        // daText counts as done, since there is nothing left to type.
        for (int i = 0; i < 600 && box.daText && !box.daText->finishedText; ++i)
            t.frame();
    }
    Calls calls;
};

TEST_F(DialogueBoxTalviTest, OneLineFromOpeningToClosing) {
    auto box = open(file({line("bf", "Hello there")}));
    EXPECT_EQ(box->box->animation.name(), "normalOpen");
    EXPECT_TRUE(box->box->visible);
    // currentText already points past the line on show, so it reads 1 while the first line is
    // being typed.
    EXPECT_EQ(box->currentText, 1);
    EXPECT_EQ(calls.next, 0) << "the first line is set up before the owner hears";
    accept(); // the first frame ignores it
    EXPECT_EQ(calls.skip, 0);
    EXPECT_EQ(sounds("dialogueClose"), 0);
    ASSERT_TRUE(box->daText);
    EXPECT_FALSE(box->daText->finishedText);
    // This press finds the text half typed: it fills in the rest, reports a skip and plays the
    // sound, but stays on the same line.
    accept();
    EXPECT_EQ(calls.skip, 1);
    ASSERT_TRUE(box->daText);
    EXPECT_TRUE(box->daText->finishedText);
    EXPECT_EQ(sounds("dialogueClose"), 1);
    wait(1);
    EXPECT_EQ(box->box->animation.name(), "normal") << "the opening turns into its looping form";
    EXPECT_NEAR(box->bgFade->alpha, 0.5, 1e-9) << "the veil stops at half";
    // A fresh baseline, since sounds counts what the list holds at this moment and a second of
    // play may have changed that.
    int before = sounds("dialogueClose");
    accept();
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_EQ(sounds("dialogueClose"), before + 1);
    EXPECT_FALSE(box->daText);
    // Closing plays the opening animation backwards, so the name is the same as at the start and
    // only the reversed flag tells the two apart.
    EXPECT_EQ(box->box->animation.name(), "normalOpen");
    EXPECT_TRUE(box->box->animation.curAnim->reversed);
    EXPECT_EQ(calls.finish, 0);
    accept(); // ignored while closing
    EXPECT_EQ(sounds("dialogueClose"), before + 1);
    wait(1.1);
    EXPECT_EQ(calls.finish, 1);
    EXPECT_FALSE(box->alive);
    EXPECT_FALSE(box->exists);
    EXPECT_TRUE(box->arrayCharacters.empty());
    // More frames after the end show that finish is reported once and not again while the dead box
    // stays on the screen.
    wait(0.5);
    EXPECT_EQ(calls.finish, 1);
}

TEST_F(DialogueBoxTalviTest, TheBubbleFollowsSpeakerAndType) {
    auto box = open(file({line("bf", "a", "normal"), line("bf", "b", "angry"), line("bf", "c", "angry"),
                          line("gf", "d", "normal"), line("bf", "e", "normal")}));
    // One row per accept, so the first line has none. The same speaker with a new type goes
    // straight to the looping bubble, angry, while a change of speaker plays the opening form
    // again and sets the mirroring anew.
    struct Step {
        const char* anim;
        bool flipped;
    } steps[] = {{"angry", false}, {"angry", false}, {"normalOpen", true}, {"normalOpen", false}};
    frame();
    typeOut(*this, *box);
    wait(0.5);
    for (const auto& s : steps) {
        std::string before = box->box->animation.name();
        accept();
        EXPECT_EQ(box->box->animation.name(),
                  std::string(s.anim) == "angry" && before == "angry" ? "angry" : s.anim)
            << "line " << box->currentText;
        EXPECT_EQ(box->box->flipX, s.flipped) << "line " << box->currentText;
        typeOut(*this, *box);
        wait(0.5);
    }
    // Five lines give four calls, because the first one is set up before the callback is attached.
    EXPECT_EQ(calls.next, 4);
    EXPECT_EQ(box->lastBoxType, "normal");
}

TEST_F(DialogueBoxTalviTest, ACenterPortraitUsesTheCenterBubbleUnmirrored) {
    write("assets/images/dialogue/mid.json", R"({"image": "bfPortraits", "dialogue_pos": "center",
        "position": [0, 0], "scale": 1, "animations": [{"anim": "talk", "loop_name": "bf talk talking",
        "loop_offsets": [0, 0], "idle_name": "bf talk still", "idle_offsets": [0, 0]}]})");
    auto box = open(file({line("mid", "x", "angry")}));
    // The name is put together from the center prefix, the box type and the opening suffix.
    EXPECT_EQ(box->box->animation.name(), "center-angryOpen");
    EXPECT_FALSE(box->box->flipX);
    auto& ch = *box->arrayCharacters[0];
    // The portrait starts 50 pixels below the bottom edge of the screen and is already centered
    // across it, so only y has to move.
    EXPECT_EQ(ch.y, FlxG::height + 50);
    EXPECT_NEAR(ch.x, FlxG::width / 2.0 - ch.width / 2.0, 1e-9);
    // For a center portrait startingPos is a resting y. For left and right ones it is a resting x,
    // as PortraitsArePlacedAndSized reads it.
    EXPECT_EQ(ch.startingPos, DialogueBoxTalvi::DEFAULT_CHAR_Y);
    wait(0.5);
    EXPECT_EQ(ch.y, ch.startingPos) << "the speaker rises to its place";
}

TEST_F(DialogueBoxTalviTest, BoxOffsetsByAnimationAndMirroring) {
    auto box = open(file({line("bf", "x")}));
    struct Case {
        const char* anim;
        bool flipped;
        double x, y;
    } cases[] = {{"angryOpen", false, 50, 75},
                 {"center-angry", false, 50, 40},
                 {"normal", true, 10, 0},
                 {"center-normal", false, 10, 10},
                 {"angry", true, 50, 65}};
    // The offsets depend on both the animation and the mirroring, so both are set before
    // updateBoxOffsets runs. The rows fit a rule that adds 10 to y when the bubble is not
    // mirrored: angry gives 65 mirrored and angryOpen 75 unmirrored, while normal gives 0 mirrored
    // and center-normal 10 unmirrored.
    for (const auto& c : cases) {
        box->box->animation.play(c.anim, true);
        box->box->flipX = c.flipped;
        DialogueBoxTalvi::updateBoxOffsets(*box->box);
        EXPECT_EQ(box->box->offset.x, c.x) << c.anim;
        EXPECT_EQ(box->box->offset.y, c.y) << c.anim;
    }
}

TEST_F(DialogueBoxTalviTest, LineDefaultsAreWrittenBack) {
    // The box fills in defaults on the caller's own records: odd and bare still refer to the
    // entries placed in the list, so the checks below can read the changes through them.
    Dynamic odd = Dynamic::object({{"portrait", "bf"}, {"boxState", "shouting"}, {"text", ""}});
    Dynamic bare = Dynamic::object({{"portrait", "bf"}, {"speed", "fast"}});
    auto box = open(file({odd, bare}));
    EXPECT_EQ(odd.get("text").asString(), " ");
    EXPECT_EQ(odd.get("boxState").asString(), "shouting") << "an unknown state stays";
    EXPECT_EQ(box->box->animation.name(), "normalOpen") << "and shows the normal bubble";
    EXPECT_EQ(odd.get("speed").asFloat(), 0.05);
    frame();
    typeOut(*this, *box);
    accept();
    // bare is checked once the accept has made it the current line. Its speed is a string, which
    // falls back to 0.05 just as the missing speed of odd does, and its missing text becomes a
    // single space like an empty one.
    EXPECT_EQ(bare.get("boxState").asString(), "normal");
    EXPECT_EQ(bare.get("text").asString(), " ");
    EXPECT_EQ(bare.get("speed").asFloat(), 0.05);
}

TEST_F(DialogueBoxTalviTest, TheSpeakerTalksAtARateFromTheSpeed) {
    // The rates fit 24 - (speed - 0.05) / 5 * 480 with a floor of 12. A speed of 0.175 gives
    // exactly 12, 0.2 would give 9.6 and is held at 12, 0 gives 28.8 and -0.2 gives 48. A missing
    // speed counts as 0.05 and gives 24. At zero or below there is nothing to wait for, so the
    // text is complete at once and the speaker already idles.
    struct Case {
        double speed; // below -1: missing
        double fps;
        bool completeAtOnce;
    } cases[] = {{-2, 24, false},    {0.05, 24, false}, {0.2, 12, false},
                 {0.175, 12, false}, {-0.2, 48, true},  {0, 24 + 480.0 / 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto box = open(file({line("bf", "Some words", "normal", c.speed)}));
        auto& ch = *box->arrayCharacters[0];
        ASSERT_TRUE(ch.animation.curAnim);
        EXPECT_NEAR(ch.animation.curAnim->frameRate, c.fps, 1e-9);
        EXPECT_EQ(box->daText->finishedText, c.completeAtOnce);
        EXPECT_EQ(ch.animation.name(), c.completeAtOnce ? "talk-IDLE" : "talk");
        box->kill();
        screen().remove(box, true);
    }
}

TEST_F(DialogueBoxTalviTest, TalkingWhileTypingThenIdle) {
    auto box = open(file({line("bf", "A rather long line of text to type", "normal", 0.05)}));
    auto& ch = *box->arrayCharacters[0];
    // At 0.05 seconds a letter the 34 characters take about 1.7 seconds, so 0.8 falls in the
    // middle of the typing.
    wait(0.8);
    EXPECT_FALSE(box->daText->finishedText);
    EXPECT_EQ(ch.animation.name(), "talk");
    EXPECT_FALSE(ch.animation.finished()) << "restarted while letters appear";
    typeOut(*this, *box);
    // The talking animation does not loop, so this leaves time for its last pass to run out before
    // the idle form is expected.
    wait(0.5);
    EXPECT_EQ(ch.animation.name(), "talk-IDLE");
}

TEST_F(DialogueBoxTalviTest, NullEntriesArePassedOver) {
    auto box = open(file({Dynamic(), line("bf", "one"), Dynamic(), line("gf", "two")}));
    ASSERT_EQ(box->arrayCharacters.size(), 2u);
    // Skipped nulls count in currentText: entry 0 is null and entry 1 is shown, which gives 2. The
    // next accept passes entry 2 and shows entry 3, which gives 4 but a single call of next.
    EXPECT_EQ(box->currentText, 2);
    EXPECT_EQ(box->textToType, "one");
    frame();
    typeOut(*this, *box);
    accept();
    EXPECT_EQ(box->textToType, "two");
    EXPECT_EQ(box->currentText, 4);
    EXPECT_EQ(calls.next, 1);
}

TEST_F(DialogueBoxTalviTest, NullsToTheEndCloseTheBoxOnce) {
    struct Case {
        const char* what;
        std::vector<Dynamic> lines;
        int accepts; // after typing the last shown line
    } cases[] = {{"trailing nulls", {line("bf", "one"), Dynamic(), Dynamic()}, 1},
                 {"nulls only", {Dynamic(), Dynamic()}, 0},
                 {"no lines", {}, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters belong to the test and outlive the box of the previous row, so they are
        // cleared here.
        calls = {};
        auto box = open(file(c.lines));
        frame();
        typeOut(*this, *box);
        // Only the first row has a line to dismiss. The other two show nothing and must end
        // without a key press.
        for (int i = 0; i < c.accepts; ++i)
            accept();
        EXPECT_TRUE(box->dialogueEnded);
        wait(1.5);
        EXPECT_EQ(calls.finish, 1);
        EXPECT_FALSE(box->exists);
    }
}

TEST_F(DialogueBoxTalviTest, NoFinishHandlerIsNoCrash) {
    // Built without open, so none of the three callbacks is set. Speed 0 completes the text at
    // once, which lets a single accept start the closing after the frame that ignores keys.
    auto box = std::make_shared<DialogueBoxTalvi>(file({line("bf", "x", "normal", 0)}));
    screen().add(box);
    frame();
    accept();
    wait(1.5);
    EXPECT_FALSE(box->exists);
}

TEST_F(DialogueBoxTalviTest, MusicFadesInAndOut) {
    auto box = open(file({line("bf", "x", "normal", 0)}), "Recess");
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->looped);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0, 0.02);
    // The fade in takes two seconds from silence to full volume, so one second gives half and 2.1
    // seconds give 1.
    wait(1);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0.5, 0.05);
    wait(1.1);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 1, 1e-9);
    accept();
    // The fade out takes one second. The tolerance of 0.05 covers the two frames that accept
    // itself spends.
    wait(0.5);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0.5, 0.05);
    wait(0.6);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0, 1e-9);
}

TEST_F(DialogueBoxTalviTest, NoSongLeavesTheMusicAlone) {
    FlxG::sound.playMusic(Paths::music("Recess"), 0.7);
    auto before = FlxG::sound.music;
    auto box = open(file({line("bf", "x", "normal", 0)}), "");
    wait(1);
    // The same pointer shows that the music was not replaced, and the unchanged 0.7 that it was
    // not faded.
    EXPECT_EQ(FlxG::sound.music, before);
    EXPECT_NEAR(FlxG::sound.music->getVolume(), 0.7, 1e-9);
}

TEST_F(DialogueBoxTalviTest, PortraitsArePlacedAndSized) {
    write("assets/images/dialogue/big.json", R"({"image": "bfPortraits", "dialogue_pos": "right",
        "position": [5, -7], "scale": 2, "animations": []})");
    write("assets/images/dialogue/plain.json", R"({"image": "bfPortraits", "dialogue_pos": "left",
        "position": [0, 0], "animations": []})");
    write("assets/images/dialogue/odd.json", R"({"image": "bfPortraits", "dialogue_pos": "above",
        "position": [0, 0], "scale": 1, "animations": []})");
    auto box = open(file({line("big", "x"), line("plain", "y"), line("odd", "z")}));
    ASSERT_EQ(box->arrayCharacters.size(), 3u);
    auto& big = *box->arrayCharacters[0];
    auto& plain = *box->arrayCharacters[1];
    auto& odd = *box->arrayCharacters[2];
    EXPECT_EQ(big.curCharacter, "big");
    // The file's scale of 2 is multiplied by 0.7, hence 1.4, and one pixel is allowed for
    // rounding. Without a scale in the file not even the 0.7 applies, as plain shows.
    EXPECT_NEAR(big.width, std::trunc(big.frameWidth * 1.4), 1.0);
    EXPECT_EQ(plain.width, plain.frameWidth) << "no scale: the image's size";
    // A right-hand portrait is measured from the right edge: screen width less its own width, plus
    // the constant, plus the 5 from the file's position.
    double rest = FlxG::width - big.width + DialogueBoxTalvi::RIGHT_CHAR_X + 5;
    EXPECT_EQ(big.startingPos, rest);
    // Portraits wait 600 pixels outward from their resting place, to the right for a right one and
    // to the left for a left one.
    EXPECT_EQ(big.x, rest + 600);
    EXPECT_EQ(big.y, DialogueBoxTalvi::DEFAULT_CHAR_Y - 7);
    EXPECT_EQ(plain.startingPos, DialogueBoxTalvi::LEFT_CHAR_X);
    EXPECT_EQ(plain.x, DialogueBoxTalvi::LEFT_CHAR_X - 600);
    EXPECT_EQ(big.alpha, 0.00001);
    wait(0.5);
    EXPECT_EQ(big.x, rest) << "the speaker slides in";
    EXPECT_EQ(big.alpha, 1);
    frame();
    // Two rounds go from big over plain to odd, and the wait after them gives the earlier speakers
    // time to slide out.
    for (int i = 0; i < 2; ++i) {
        typeOut(*this, *box);
        accept();
    }
    wait(0.5);
    EXPECT_EQ(box->textToType, "z");
    EXPECT_EQ(odd.x, DialogueBoxTalvi::LEFT_CHAR_X - 600) << "another position never slides";
    EXPECT_FALSE(box->box->flipX) << "nor mirrors";
    EXPECT_EQ(big.x, rest + 600) << "the others slide out";
}

TEST_F(DialogueBoxTalviTest, ParseDialogueReadsFilesAndAssets) {
    write("mine.json", R"({"dialogue": [null]})");
    EXPECT_EQ(DialogueBoxTalvi::parseDialogue("mine.json").get("dialogue").size(), 1u);
    EXPECT_TRUE(DialogueBoxTalvi::parseDialogue("assets/data/sidestep/dialogue.json").isObject());
    write("broken.json", "{");
    struct Case {
        const char* path;
    } cases[] = {{"broken.json"}, {"missing.json"}};
    // Text that does not parse and a file that does not exist raise the same error type, which
    // carries the path as it was given. ADD_FAILURE is reached only when nothing is thrown.
    for (const auto& c : cases) {
        try {
            DialogueBoxTalvi::parseDialogue(c.path);
            ADD_FAILURE() << c.path;
        } catch (const DialogueParseError& e) {
            EXPECT_EQ(e.file, c.path);
            EXPECT_FALSE(e.reason.empty());
        }
    }
}
