// Whole runs of the play loop through the headless harness: botplay, a perfect and a sloppy player.
#include "PlayHarness.h"
#include "TempDir.h"

#include "content/Note.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/script/LuaState.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using talvi::Dynamic;
using talvi::test::playChart;
using talvi::test::PlayHarness;

namespace {
// Heads in every lane, a hold, a hurt note and the opponent: 100 bpm, 150 ms a step.
Dynamic mixedChart() {
    // Notes sit on 600 ms beats. The section is the player's, so lanes 0 to 3 are the player's and
    // lane 6 is the opponent's lane 2. The holds of 450 and 300 ms last three steps and two steps.
    return playChart(
        {{true,
          {Dynamic::array({2400, 0, 0}), Dynamic::array({3000, 1, 0}), Dynamic::array({3600, 2, 450}),
           Dynamic::array({4200, 3, 0}), Dynamic::array({4800, 0, 0}), Dynamic::array({4800, 6, 0}),
           Dynamic::array({5400, 1, 0}), Dynamic::array({6000, 2, 0}),
           Dynamic::array({6600, 3, 0, "Hurt Note"}), Dynamic::array({7200, 0, 300}),
           Dynamic::array({7800, 1, 0}), Dynamic::array({8400, 2, 0}), Dynamic::array({9000, 3, 0}),
           Dynamic::array({9600, 0, 0}), Dynamic::array({10200, 1, 0}), Dynamic::array({10800, 2, 0}),
           Dynamic::array({11400, 3, 0}), Dynamic::array({12000, 0, 0})}}});
}

// Counts the notes the player is expected to hit, leaving out sustain pieces and notes that punish
// a hit. It reads the notes still waiting to spawn, so call it straight after start(): once the
// song runs, notes leave that list and the count shrinks.
int heads(const PlayState& play) {
    int n = 0;
    for (const auto& note : play.unspawnNotes)
        if (note->mustPress && !note->isSustainNote && !note->hitCausesMiss) ++n;
    return n;
}
} // namespace

TEST(PlayHarness, APerfectPlayerHitsEveryHeadSickAtEveryUpdateRate) {
    for (int rate : {30, 60, 144, 240}) {
        SCOPED_TRACE(rate);
        PlayHarness h({.updateRate = rate});
        h.useChart(mixedChart());
        auto play = h.start();
        ASSERT_TRUE(play);
        const int count = heads(*play);
        h.setScript(h.perfectScript());
        // The last head is at 12000 ms, which leaves a second for it to be judged.
        h.runUntil(13000);
        EXPECT_EQ(play->sicks, count);
        EXPECT_EQ(play->songMisses, 0);
        EXPECT_EQ(play->songScore, 350 * count);
        EXPECT_EQ(play->ratingName, "Perfect!!");
        EXPECT_EQ(play->ratingFC.value_or(""), "SFC");
        ASSERT_EQ(int(h.hits().size()), count);
        // A frame at 30 updates per second lasts 33.3 ms, so an offset this close to zero shows
        // that a press is judged at its own time and not at the time of the frame that handles it.
        for (const auto& hit : h.hits())
            EXPECT_NEAR(hit.offset, 0, 1e-6) << hit.strumTime;
    }
}

TEST(PlayHarness, BotplayJudgesEveryHeadSickAndEarnsNothing) {
    PlayHarness h({.botplay = true});
    h.useChart(mixedChart());
    auto play = h.start();
    const int count = heads(*play);
    // No key script is set, so the hits come from botplay itself. They count as sicks but leave
    // the score at 0 and the rating at its initial "?".
    h.runUntil(13000);
    EXPECT_EQ(play->sicks, count);
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->songScore, 0);
    EXPECT_EQ(play->ratingName, "?");
}

TEST(PlayHarness, ASloppyPlayerMatchesItsGoldenTraceAtEveryRate) {
    for (bool ghost : {false, true}) {
        // Holds the hits of the first rate, 30, as the reference for the other two. It starts
        // empty for each ghost setting, so the two settings are not compared with each other.
        std::string first;
        for (int rate : {30, 60, 240}) {
            SCOPED_TRACE(testing::Message() << "ghost " << ghost << " rate " << rate);
            PlayHarness h({.updateRate = rate, .seed = 7, .ghostTapping = ghost});
            h.useChart(mixedChart());
            auto play = h.start(); // held: the song ends before 13 s and the screen is left
            h.setScript(h.sloppyScript(11));
            h.runUntil(13000);
            std::set<std::string> seen;
            for (const auto& hit : h.hits())
                seen.insert(hit.judgement);
            // Makes sure the seeded player produces all four judgements, so the comparison between
            // rates covers each of them.
            EXPECT_EQ(seen, (std::set<std::string>{"sick", "good", "bad", "shit"}));
            EXPECT_GT(play->songMisses, 0);
            // Hits are judged alike at every rate; beat lines are sampled per frame, so only the hits.
            std::string hits;
            // One line per hit, such as "2400 sick". The offset is left out, so rates must agree
            // on which notes were hit, in what order and with what judgement.
            for (const auto& hit : h.hits())
                hits += std::to_string(int(hit.strumTime)) + " " + hit.judgement + "\n";
            if (first.empty())
                first = hits;
            else
                EXPECT_EQ(hits, first);
            // The full trace includes the beat lines that vary with the frame rate, so the golden
            // file is compared at one rate only. An empty diff means a match.
            if (rate == 60) {
                const auto diff = PlayHarness::compareGolden(std::string("tests/game/play/golden/sloppy-") +
                                                                 (ghost ? "ghost" : "noghost") + ".txt",
                                                             h.trace());
                EXPECT_EQ(diff, "");
            }
        }
    }
}

TEST(PlayHarness, ScriptsReachTheEnginesClassesByPath) {
    PlayHarness h;
    h.useChart(mixedChart());
    auto play = h.start();
    ASSERT_TRUE(play);
    talvi::test::TempDir dir;
    dir.write("reach.lua", "function onCreate() width = getPropertyFromClass('flixel.FlxG', 'width') end\n");
    // The test does not call onCreate itself; the global it sets is expected to be there once the
    // constructor returns.
    KovarLua host((dir.path / "reach.lua").string());
    ASSERT_TRUE(host.lua);
    EXPECT_EQ(host.lua->getGlobal("width"), Dynamic(1280));
}

// The song on a device that mixes 1024 frames at a time and wakes late, read at jittered frames:
// presses made when the device reaches their time are judged at that time, at a low and a high rate.
TEST(PlayHarness, PressesOnALateMixingDeviceAreJudgedAtTheirTime) {
    for (int rate : {30, 240}) {
        std::vector<Dynamic> notes;
        for (int i = 0; i < 12; ++i)
            notes.push_back(Dynamic::array({2000 + i * 300, i % 4, 0}));
        PlayHarness h({.updateRate = rate, .seed = 3, .loopback = true});
        Dynamic chart = playChart({{true, notes}});
        chart.set("song", "tutorial"); // a song whose music the device plays
        h.useChart(chart);
        h.start();
        std::vector<talvi::test::ScriptedKey> keys;
        for (int i = 0; i < 12; ++i) {
            // Cycles through -22.6, -11.3, 0, 11.3 and 22.6 ms. Note 3 stands at 2900 and is
            // pressed at 2911.3. With each release 50 ms after its press and notes 300 ms apart,
            // the keys stay in time order.
            const double off = (i % 5 - 2) * 11.3;
            keys.push_back({2000 + i * 300 + off, PlayHarness::laneKey(i % 4), true});
            keys.push_back({2000 + i * 300 + off + 50, PlayHarness::laneKey(i % 4), false});
        }
        h.setScript(keys);
        h.runUntil(5700);
        ASSERT_EQ(h.hits().size(), 12u) << rate;
        for (const auto& hit : h.hits()) {
            // Recovers the note's index from its time, so hits need not be matched by position:
            // 2900 gives 900 / 300 = 3.
            const int i = int(std::lround((hit.strumTime - 2000) / 300));
            // The sign flips because the offset is note time minus press time: a press 22.6 ms
            // early reads as +22.6. The tolerance of 0.5 ms is far below a frame at either rate.
            EXPECT_NEAR(hit.offset, -(i % 5 - 2) * 11.3, 0.5) << rate << " fps, note " << i;
        }
    }
}
