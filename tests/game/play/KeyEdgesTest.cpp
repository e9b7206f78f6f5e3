// Presses and releases fed through the harness's input script: which key events are judged, which
// notes one press takes, when a press is a miss press, and what the scripts hear of it.
#include "PlayHarness.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/StrumNote.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"
#include "shell/Conductor.h"

#include "engine/input/FlxKey.h"
#include "engine/script/LuaState.h"
#include "engine/sys/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using talvi::Dynamic;
using talvi::test::playChart;
using talvi::test::PlayHarness;
using talvi::test::ScriptedKey;

namespace {
// Counts what the key callbacks were raised with.
std::shared_ptr<KovarLua> countingScript() {
    // The path is fixed, so each call overwrites the script of the case before it.
    const auto path = std::filesystem::temp_directory_path() / "talvi-key-edges.lua";
    // The counters are Lua globals, not locals, so that they can be read from C++. They are zeroed
    // when the script loads.
    talvi::files::writeAtomic(path.string(), "presses, releases, missPresses = 0, 0, 0\n"
                                             "function onKeyPress(l) presses = presses + 1 end\n"
                                             "function onKeyRelease(l) releases = releases + 1 end\n"
                                             "function noteMissPress(l) missPresses = missPresses + 1 end\n");
    return std::make_shared<KovarLua>(path.string());
}
int counted(const KovarLua& script, const char* name) {
    // The -1 passed to asFloat is a count no case expects, so a variable that cannot be read as a
    // number does not pass for zero.
    return int(script.lua->getGlobal(name).asFloat(-1));
}

// Times are song positions in milliseconds, and the lane is turned into its bound key, so the
// press takes the same path as a real one.
ScriptedKey down(double t, int lane) {
    return {t, PlayHarness::laneKey(lane), true};
}
ScriptedKey up(double t, int lane) {
    return {t, PlayHarness::laneKey(lane), false};
}

// Expected values default to nothing happening, and a case names only what differs. Designated
// initialisers must follow the order of declaration, so a new field has to be placed with the
// existing cases in mind.
struct KeyCase {
    const char* name;
    std::vector<Dynamic> notes; // the player's: [time, lane, sustain]
    std::vector<ScriptedKey> keys;
    bool ghostTapping = false;
    bool botplay = false;
    // Runs after the state is set up but before the first scripted key, so a flag it sets is
    // already in force for every press of the case.
    std::function<void(PlayState&)> before = nullptr; // once the countdown has begun
    double until = 4150;                              // before a note at 4000 is lost
    // Expected.
    int hits = 0, misses = 0, presses = 0, releases = 0, missPresses = 0;
    // A separate value is needed when a miss press follows a hit: the hit still counts, but the
    // combo is back to 0.
    int combo = -1;               // -1: the hits
    // Set by a hit or a miss press in lane 0 and kept after the key is let go. A press that is not
    // judged, as when stunned or while the song ends, leaves it false.
    bool laneZeroPressed = false; // keysPressed[0]
    // Lane 0 only: "confirm" after a hit while held, "pressed" for a held press that hit nothing,
    // "static" once released or never pressed.
    const char* receptor = "static";
};
} // namespace

TEST(KeyEdges, WhichKeyEventsAreJudgedAndWhatOnePressTakes) {
    const int unbound = FlxKey::Q;
    // The limit for taking two notes at once is strict: 4000 and 4000.6 go with one press, 4000
    // and 4001 do not. In the sustain case the note is hit at 4000 and let go at 4020; the press
    // at 4160 finds only a sustain piece, so it costs a miss and the combo, and the held key then
    // takes the piece without adding to the hits.
    const KeyCase cases[] = {
        {.name = "an unbound key does nothing, not even a miss press",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {{3990, unbound, true}, {4000, unbound, false}}},
        {.name = "a repeated key-down while held is not judged again",
         .notes = {Dynamic::array({4000, 0, 0}), Dynamic::array({4100, 0, 0})},
         .keys = {down(3995, 0), down(4095, 0)},
         .hits = 1,
         .presses = 1,
         .laneZeroPressed = true,
         .receptor = "confirm"},
        {.name = "botplay ignores the keys and raises nothing",
         .notes = {Dynamic::array({4000, 1, 0})},
         .keys = {down(1000, 0), up(1100, 0)},
         .botplay = true,
         .until = 3000},
        {.name = "while paused the keys do nothing",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {down(3995, 0), up(4005, 0)},
         .before = [](PlayState& p) { p.paused = true; },
         .until = 4010},
        {.name = "a stunned player judges nothing but the receptor still shows the press",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {down(3995, 0)},
         .before = [](PlayState& p) { p.boyfriend->stunned = true; },
         .presses = 1,
         .receptor = "pressed"},
        {.name = "a press while the song is ending judges nothing",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {down(3995, 0)},
         .before = [](PlayState& p) { p.endingSong = true; },
         .until = 4000,
         .presses = 1,
         .receptor = "pressed"},
        {.name = "two notes under 1 ms apart in one lane are both taken by one press",
         .notes = {Dynamic::array({4000, 0, 0}), Dynamic::array({4000.6, 0, 0})},
         .keys = {down(4000, 0), up(4050, 0)},
         .hits = 2,
         .presses = 1,
         .releases = 1,
         .laneZeroPressed = true},
        {.name = "two notes 1 ms apart need two presses",
         .notes = {Dynamic::array({4000, 0, 0}), Dynamic::array({4001, 0, 0})},
         .keys = {down(4000, 0), up(4010, 0)},
         .hits = 1,
         .presses = 1,
         .releases = 1,
         .laneZeroPressed = true},
        {.name = "ghost tapping, nothing hittable: a harmless press",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {down(1000, 1), up(1100, 1)},
         .ghostTapping = true,
         .until = 1200,
         .presses = 1,
         .releases = 1},
        {.name = "ghost tapping, a hittable note in another lane: a miss press",
         .notes = {Dynamic::array({4000, 1, 0})},
         .keys = {down(4000, 0)},
         .ghostTapping = true,
         .misses = 1,
         .presses = 1,
         .missPresses = 1,
         .laneZeroPressed = true,
         .receptor = "pressed"},
        {.name = "no ghost tapping: a press far from any note is a miss press",
         .notes = {Dynamic::array({4000, 0, 0})},
         .keys = {down(1000, 0), up(1100, 0)},
         .until = 1200,
         .misses = 1,
         .presses = 1,
         .releases = 1,
         .missPresses = 1,
         .laneZeroPressed = true},
        {.name = "a hittable sustain piece is no candidate, but makes the press a miss press",
         .notes = {Dynamic::array({4000, 0, 900})},
         .keys = {down(4000, 0), up(4020, 0), down(4160, 0)},
         .ghostTapping = true,
         .until = 4165,
         .hits = 1,
         .misses = 1,
         .presses = 2,
         .releases = 1,
         .missPresses = 1,
         .combo = 0,
         .laneZeroPressed = true,
         .receptor = "confirm"}, // the held key then takes the piece
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps hits, misses and held keys from leaking into the next
        // one.
        PlayHarness h({.ghostTapping = c.ghostTapping, .botplay = c.botplay});
        h.useChart(playChart({{true, c.notes}}));
        auto play = h.start();
        ASSERT_TRUE(play);
        auto script = countingScript();
        // Added by hand after set-up, so it hears the callbacks raised from here on. That is early
        // enough, as the first scripted key comes at 1000.
        play->luaArray.push_back(script);
        // The order matters: reach the countdown, change the state, then hand over the keys.
        // Changing the state before start() would leave set-up free to overwrite it.
        h.runUntil(500);
        if (c.before) c.before(*play);
        h.setScript(c.keys);
        h.runUntil(c.until, 2000);

        EXPECT_EQ(int(h.hits().size()), c.hits);
        EXPECT_EQ(play->combo, c.combo < 0 ? c.hits : c.combo);
        EXPECT_EQ(counted(*script, "presses"), c.presses);
        EXPECT_EQ(counted(*script, "releases"), c.releases);
        EXPECT_EQ(counted(*script, "missPresses"), c.missPresses);
        // Misses are left unchecked under botplay; those cases are about the keys and callbacks.
        if (!c.botplay) {
            EXPECT_EQ(play->songMisses, c.misses);
        }
        // The list may still be empty when no press was judged, so that is tested before the index
        // is used.
        EXPECT_EQ(!play->keysPressed.empty() && play->keysPressed[0], c.laneZeroPressed);
        EXPECT_EQ(play->playerStrums->members[0]->animation.name(), c.receptor);
    }
}

// The first of two notes 1 ms apart is the one taken; the second needs its own press.
TEST(KeyEdges, TheEarlierOfTwoCloseNotesIsHitFirst) {
    PlayHarness h;
    // The later note is listed first, so the hits can come out in the right order only if notes
    // are taken by time and not by their place in the chart.
    h.useChart(playChart({{true, {Dynamic::array({4001, 0, 0}), Dynamic::array({4000, 0, 0})}}}));
    auto play = h.start();
    // The release at 4000.3 is essential, because a second key-down on a held key is not judged.
    // The press at 4000.6 then takes the note at 4001, 0.4 ms early.
    h.setScript({down(4000, 0), up(4000.3, 0), down(4000.6, 0), up(4010, 0)});
    h.runUntil(4100);
    // Fatal on failure, since both entries are indexed below.
    ASSERT_EQ(h.hits().size(), 2u);
    EXPECT_DOUBLE_EQ(h.hits()[0].strumTime, 4000);
    EXPECT_DOUBLE_EQ(h.hits()[1].strumTime, 4001);
}

// A held lane keeps the sing pose however long; once let go, the pose ends in the first frame its
// hold time passes the sing duration.
TEST(KeyEdges, AHeldLaneKeepsTheSingPoseUntilReleased) {
    PlayHarness h;
    // The later note keeps the song going.
    h.useChart(playChart({{true, {Dynamic::array({4000, 0, 0}), Dynamic::array({9000, 3, 0})}}}));
    auto play = h.start();
    h.setScript({down(4000, 0), up(6100, 0)});
    // Stops 110 ms before the release, with the lane held for almost two seconds.
    h.runUntil(5990);
    ASSERT_EQ(h.hits().size(), 1u);
    // The step length is in milliseconds and the sing duration is a number of steps, so the factor
    // 0.001 brings the limit to seconds, the unit of holdTimer.
    const double singSeconds = Conductor::stepCrochet * 0.001 * play->boyfriend->singDuration;
    // Shows that the limit has already passed, so the pose checked next can only be kept by the
    // held lane.
    EXPECT_GT(play->boyfriend->holdTimer, singSeconds);
    EXPECT_EQ(play->boyfriend->animation.name(), "singLEFT");
    // 40 ms after the release is enough: the hold time is long past the limit, so the pose ends
    // without a further wait.
    h.runUntil(6140);
    // A search backwards from position 0 finds "sing" only at the very start, so this rejects
    // every sing animation, not just the left one.
    EXPECT_NE(play->boyfriend->animation.name().rfind("sing", 0), 0u) << play->boyfriend->animation.name();
}
