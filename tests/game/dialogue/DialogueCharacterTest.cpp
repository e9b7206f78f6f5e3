/*
 * Builds DialogueCharacter portraits from JSON files and checks which file is used, how an
 * expression gets its talking and idle forms, and what remains of a broken file. Tests write a
 * file into their own folder first and construct the character afterwards, since the constructor
 * reads it. Tests that use bf or an unknown name rely on the pack's own default portrait. Bad
 * files show up in the fixture's traces and leave a portrait without animations, not an exception.
 */
#include "DialogueFixture.h"

#include "cutscenes/DialogueCharacter.h"

#include <set>

namespace {

// A portrait file over the pack's bf atlas.
std::string portrait(const std::string& animations, const std::string& extra = "") {
    // The animations are pasted between the brackets as they are, so a caller with several has to
    // supply the commas.
    return R"({"image": "bfPortraits", "dialogue_pos": "left", "position": [0, 0], "scale": 1)" + extra +
           R"(, "animations": [)" + animations + "]}";
}

// The four offsets differ, so a mix-up of talking with idle or of x with y would show.
const char* kTalk = R"({"anim": "talk", "loop_name": "bf talk talking", "loop_offsets": [1, 2],
                        "idle_name": "bf talk still", "idle_offsets": [3, 4]})";

} // namespace

using Portrait = DialogueTest;

TEST_F(Portrait, AMissingPortraitLooksLikeTheDefaultButKeepsItsName) {
    for (const char* name : {"nobody", "../../outside", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        DialogueCharacter ch(0, 0, name);
        EXPECT_EQ(ch.curCharacter, name);
        EXPECT_EQ(ch.jsonFile.get("image").asString(), "bfPortraits");
        // Three expressions are counted here, though each is registered twice with the animation
        // controller, under its own name and with -IDLE added.
        EXPECT_EQ(ch.dialogueAnimations.size(), 3u);
        EXPECT_TRUE(ch.animation.exists("talk"));
        EXPECT_TRUE(ch.animation.exists("talk-IDLE"));
    }
    DialogueCharacter unnamed;
    EXPECT_EQ(unnamed.curCharacter, "bf");
}

TEST_F(Portrait, AModFileComesBeforeTheAssets) {
    write("mods/images/dialogue/bf.json", portrait(R"({"anim": "modded", "loop_name": "bf happy talking",
        "loop_offsets": [0, 0], "idle_name": "bf happy still", "idle_offsets": [0, 0]})"));
    DialogueCharacter ch(0, 0, "bf");
    // A count of one shows that the mod file replaces the default's three expressions and is not
    // merged with them.
    ASSERT_EQ(ch.dialogueAnimations.size(), 1u);
    EXPECT_TRUE(ch.dialogueAnimations.count("modded"));
}

TEST_F(Portrait, TalkingAndIdleFormsWithTheirOffsets) {
    write("assets/images/dialogue/p.json", portrait(kTalk));
    DialogueCharacter ch(0, 0, "p");
    EXPECT_FALSE(ch.animationIsLoop()) << "nothing played yet";
    ch.playAnim("talk");
    EXPECT_EQ(ch.animation.name(), "talk");
    EXPECT_TRUE(ch.animationIsLoop());
    EXPECT_EQ(ch.offset.x, 1);
    EXPECT_EQ(ch.offset.y, 2);
    EXPECT_FALSE(ch.animation.curAnim->looped) << "the box restarts it while letters appear";
    // The second argument asks for the idle form, which has its own name, its own offsets and,
    // unlike the talking form, loops.
    ch.playAnim("talk", true);
    EXPECT_EQ(ch.animation.name(), "talk-IDLE");
    EXPECT_FALSE(ch.animationIsLoop());
    EXPECT_TRUE(ch.animation.curAnim->looped);
    EXPECT_EQ(ch.offset.x, 3);
    EXPECT_EQ(ch.offset.y, 4);

    DialogueCharacter ghost(0, 0, "p");
    ghost.isGhost = true;
    // The constructor has already built the animations with isGhost unset, so they must be rebuilt
    // for the flag to make the talking form loop.
    ghost.reloadAnimations();
    ghost.playAnim("talk");
    EXPECT_TRUE(ghost.animation.curAnim->looped);
}

TEST_F(Portrait, AnExpressionWithoutATalkingFormAlwaysIdles) {
    struct Case {
        const char* what;
        const char* loopName;
    } cases[] = {
        {"equal", R"("loop_name": "bf talk still",)"}, {"empty", R"("loop_name": "",)"}, {"missing", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("assets/images/dialogue/q.json",
              portrait(
                  std::string(R"({"anim": "still", )") + c.loopName +
                  R"( "loop_offsets": [9, 9], "idle_name": "bf talk still", "idle_offsets": [12, null]})"));
        DialogueCharacter ch(0, 0, "q");
        // The talking form is asked for, yet the idle one plays with its own offset of 12 and not
        // the 9 of the talking form.
        ch.playAnim("still", false);
        EXPECT_EQ(ch.animation.name(), "still-IDLE");
        EXPECT_FALSE(ch.animationIsLoop());
        EXPECT_EQ(ch.offset.x, 12);
        EXPECT_EQ(ch.offset.y, 0) << "a null element counts as 0";
    }
}

TEST_F(Portrait, AnUnknownExpressionPicksOneAtRandom) {
    DialogueCharacter ch(0, 0, "bf");
    std::set<std::string> seen;
    // Forty draws among three names leave one out with a chance of roughly 3 in 10 million, and
    // the seed set in the fixture makes the sequence repeat from run to run. Both an unknown and
    // an empty name lead to a draw.
    for (int i = 0; i < 40; ++i) {
        ch.playAnim(i % 2 ? "nope" : "");
        seen.insert(ch.animation.name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"angry", "happy", "talk"}));
    EXPECT_FALSE(traced("Offsets not found!"));
}

TEST_F(Portrait, ALaterAnimationOfTheSameNameReplacesTheEarlier) {
    write("assets/images/dialogue/r.json",
          portrait(std::string(kTalk) + R"(, {"anim": "talk", "loop_name": "bf angry talking",
              "loop_offsets": [7, 7], "idle_name": "bf angry still", "idle_offsets": [8, 8]})"));
    DialogueCharacter ch(0, 0, "r");
    ASSERT_EQ(ch.dialogueAnimations.size(), 1u);
    ch.playAnim("talk");
    // The 7 comes from the second entry. The first would have given 1.
    EXPECT_EQ(ch.offset.x, 7);
}

TEST_F(Portrait, BrokenFilesGiveAnEmptyPortraitWithATrace) {
    struct Case {
        const char* what;
        std::string text;
        const char* trace;
    } cases[] = {
        {"not JSON", "{", "not JSON"},
        {"no image", R"({"position": [0, 0], "animations": []})", "lacks"},
        {"no position", R"({"image": "bfPortraits", "animations": []})", "lacks"},
        {"not a record", "[1, 2]", "lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows expect the same words, so traces of an earlier row must not satisfy a later
        // one.
        traces.clear();
        write("assets/images/dialogue/broken.json", c.text);
        DialogueCharacter ch(5, 6, "broken");
        EXPECT_TRUE(traced(c.trace));
        EXPECT_TRUE(ch.dialogueAnimations.empty());
        // filePosition reads the position in the file, which is missing or unusable here, and not
        // the 5 and 6 given to the constructor.
        EXPECT_EQ(ch.filePosition(0), 0);
        EXPECT_EQ(ch.filePosition(1), 0);
        ch.playAnim("talk", true);
        EXPECT_TRUE(
            traced("Offsets not found! Dialogue character is badly formatted, anim: talk, idle anim"));
        // With no expressions to draw from, an empty name cannot be replaced by a random one and
        // appears in the trace as it is.
        ch.playAnim("", false);
        EXPECT_TRUE(traced("Offsets not found! Dialogue character is badly formatted, anim: , loop anim"));
        EXPECT_FALSE(ch.animationIsLoop());
    }
    // The default file missing too.
    std::filesystem::remove("assets/images/dialogue/bf.json");
    traces.clear();
    DialogueCharacter lost(0, 0, "nobody");
    EXPECT_TRUE(traced("not found"));
    EXPECT_TRUE(lost.dialogueAnimations.empty());
    EXPECT_EQ(lost.curCharacter, "nobody");
}
