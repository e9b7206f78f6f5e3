// The play rules by table: spawning, note position, judgement, rating labels and the score text.
#include "play/PlayRules.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxMath.h"

#include <gtest/gtest.h>

namespace {

// Slow songs widen the window, 1500 / 0.5 = 3000 ms, while the speeds tested from 1 up keep 1500.
// A speed of 0.996 rounds to 1 first, so it gets exactly 1500. The bound is exclusive: a note
// precisely one window away does not spawn yet.
TEST(PlayRules, SpawnWindowByRoundedSpeed) {
    struct Row {
        double speed, window;
    };
    for (const Row& r : {Row{0.5, 3000}, Row{0.996, 1500}, Row{1, 1500}, Row{2.5, 1500}}) {
        const double speed = FlxMath::roundDecimal(r.speed, 2);
        EXPECT_DOUBLE_EQ(playrules::spawnWindow(speed), r.window) << r.speed;
        EXPECT_TRUE(playrules::spawns(r.window - 0.001, 0, speed)) << r.speed;
        EXPECT_FALSE(playrules::spawns(r.window, 0, speed)) << r.speed;
    }
}

// Distance is 0.45 pixels per millisecond times speed: 1000 ms at speed 2 is 900. Downscroll flips
// the sign. A note due now sits on the receptor at 50 whatever its speed, and one 100 ms late is
// 45 past it.
TEST(PlayRules, NotesApproachTheReceptorInBothDirections) {
    struct Row {
        double songPos, strumTime, speed;
        bool down;
        double y;
    };
    for (const Row& r :
         {Row{0, 1000, 1, false, 50 + 450}, Row{0, 1000, 2, false, 50 + 900}, Row{0, 1000, 1, true, 50 - 450},
          Row{1000, 1000, 3, true, 50}, Row{1100, 1000, 1, false, 50 - 45}})
        EXPECT_DOUBLE_EQ(playrules::noteY(50, r.songPos, r.strumTime, r.speed, r.down), r.y);
}

TEST(PlayRules, JudgementEdgesAreInclusive) {
    // The windows are static preferences, so they are set here to fix the edges tested below.
    ClientPrefs::sickWindow = 45;
    ClientPrefs::goodWindow = 90;
    ClientPrefs::badWindow = 135;
    struct Row {
        double diff;
        const char* judgement;
        double weight;
    };
    for (const Row& r :
         {Row{0, "sick", 1}, Row{45, "sick", 1}, Row{45.001, "good", 0.75}, Row{90, "good", 0.75},
          Row{135, "bad", 0.5}, Row{135.5, "shit", 0}, Row{166, "shit", 0}}) {
        // The note argument is empty, so the judgement rests on the time difference alone.
        EXPECT_EQ(Conductor::judgeNote({}, r.diff), r.judgement) << r.diff;
        EXPECT_DOUBLE_EQ(playrules::judgementWeight(r.judgement), r.weight);
    }
}

TEST(PlayRules, RatingLabelBoundsAreExclusive) {
    // Restores the static label table that the loop reads.
    PlayState::resetToDefaults();
    struct Row {
        double percent;
        const char* label;
    };
    // A value equal to a bound moves on to the next label: 0.2 already reads "You suck!!". Only a
    // full 1 is "Perfect!!"; 0.999 is still "Sick!".
    for (const Row& r : {Row{0, "Go play the tutorial lmao."}, Row{0.2, "You suck!!"}, Row{0.69, "Nice"},
                         Row{0.999, "Sick!"}, Row{1, "Perfect!!"}})
        EXPECT_EQ(playrules::ratingLabel(r.percent, PlayState::ratingStuff), r.label) << r.percent;
}

TEST(PlayRules, FullComboLabels) {
    struct Row {
        int sicks, goods, bads, shits, misses;
        const char* fc;
    };
    // Misses outrank the judgements: 1 and 9 give SDCB, 10 gives Clear. Without misses the worst
    // judgement decides, and with no notes judged the label is empty.
    for (const Row& r : {Row{0, 0, 0, 0, 0, ""}, Row{5, 0, 0, 0, 0, "SFC"}, Row{5, 1, 0, 0, 0, "GFC"},
                         Row{5, 1, 1, 0, 0, "FC"}, Row{5, 0, 0, 1, 0, "FC"}, Row{5, 0, 0, 0, 1, "SDCB"},
                         Row{5, 0, 0, 0, 9, "SDCB"}, Row{5, 0, 0, 0, 10, "Clear"}})
        EXPECT_EQ(playrules::fcLabel(r.sicks, r.goods, r.bads, r.shits, r.misses), r.fc);
}

TEST(PlayRules, ScoreText) {
    EXPECT_EQ(playrules::scoreText(0, 0, "?", 0, ""), "Score: 0 | Misses: 0 | Rating: ?");
    // The percentage is cut to two decimals, not rounded: 95.456 shows as 95.45. A "?" rating
    // drops both the percentage and the label.
    EXPECT_EQ(playrules::scoreText(700, 1, "Sick!", 0.95456, "SDCB"),
              "Score: 700 | Misses: 1 | Rating: Sick! (95.45%) - SDCB");
    EXPECT_EQ(playrules::scoreText(350, 0, "Perfect!!", 1, "SFC"),
              "Score: 350 | Misses: 0 | Rating: Perfect!! (100%) - SFC");
}

} // namespace
