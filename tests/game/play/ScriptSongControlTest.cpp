// Script functions that steer a running song: events run as chart events with their values as text,
// the camera target, and the end of the song.
#include "FlowSupport.h"

#include "script/KovarLua.h"

#include "engine/display/FlxCamera.h"
#include "engine/script/LuaState.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using ScriptSongControl = TempFolderFixture;

// The script keeps the last event as one string, name|value1|value2. `tostring` turns a missing
// value into the word nil, which keeps it apart from an empty text.
std::shared_ptr<PlayState> startPlaying(ScriptSongControl& f) {
    f.write("mods/scripts/control.lua", R"(
        last = ''
        function onEvent(name, v1, v2) last = name .. '|' .. tostring(v1) .. '|' .. tostring(v2) end
    )");
    flowtest::bindControls();
    PlayState::SONG = flowtest::twoNoteChart();
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}

KovarLua& hostOf(PlayState& play) {
    return *play.luaArray.at(0);
}
} // namespace

// `triggerEvent` reaches the script's own `onEvent` before it returns, so `last` can be read right
// after the call without running a frame.
TEST_F(ScriptSongControl, TriggeredEventsGetTheirValuesAsTextAndAbsentOnesAsNil) {
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto& host = hostOf(*play);
    // The last two rows differ on purpose: a value left out arrives as nil, while an empty text
    // stays an empty text and leaves nothing after the bar.
    struct Case {
        const char* call;
        const char* seen;
    } cases[] = {
        {"triggerEvent('Add Camera Zoom', 0.015, 0.03)", "Add Camera Zoom|0.015|0.03"},
        {"triggerEvent('Custom', true, 7)", "Custom|true|7"},
        {"triggerEvent('Custom', 'a b', 1000)", "Custom|a b|1000"},
        {"triggerEvent('Custom', -2.5)", "Custom|-2.5|nil"},
        {"triggerEvent('Custom')", "Custom|nil|nil"},
        {"triggerEvent('Custom', nil, '')", "Custom|nil|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Measured anew for each case, because the zoom event adds to what is there. No frame runs
        // in between, so the difference comes from the event alone.
        const double game = play->camGame->zoom, hud = play->camHUD->zoom;
        ASSERT_FALSE(host.lua->runString(c.call));
        EXPECT_EQ(host.lua->getGlobal("last"), Dynamic(c.seen));
        // Only the zoom event moves the cameras, by the values it was given.
        const bool zoom = std::string(c.call).find("Zoom") != std::string::npos;
        // The tolerance covers rounding: adding 0.015 to the zoom and subtracting the old value
        // need not give back exactly 0.015.
        EXPECT_NEAR(play->camGame->zoom - game, zoom ? 0.015 : 0, 1e-9);
        EXPECT_NEAR(play->camHUD->zoom - hud, zoom ? 0.03 : 0, 1e-9);
    }
}

// The two places the camera can look at are first recorded through `moveCamera` itself, so the
// cases compare against them and not against fixed coordinates.
TEST_F(ScriptSongControl, OnlyTheExactDadTurnsTheCameraToTheOpponent) {
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    play->moveCamera(true);
    // Copies the numbers, because `camFollow` is moved again by the next call.
    const FlxPoint dad(play->camFollow->x, play->camFollow->y);
    play->moveCamera(false);
    const FlxPoint player(play->camFollow->x, play->camFollow->y);
    // If both places had the same x, the cases below could not tell which side was chosen.
    ASSERT_NE(dad.x, player.x);
    struct Case {
        const char* call;
        bool toDad;
    } cases[] = {{"cameraSetTarget('dad')", true},
                 {"cameraSetTarget('Dad')", false},
                 {"cameraSetTarget('opponent')", false},
                 {"cameraSetTarget()", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Each case starts on the side opposite to the expected one, so a call that did nothing
        // would fail.
        play->moveCamera(!c.toDad);
        ASSERT_FALSE(hostOf(*play).lua->runString(c.call));
        const FlxPoint& want = c.toDad ? dad : player;
        EXPECT_EQ(play->camFollow->x, want.x);
        EXPECT_EQ(play->camFollow->y, want.y);
    }
}

TEST_F(ScriptSongControl, EndingTheSongClearsTheNotesBeforeTheyAreCharged) {
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    // A note waits in `unspawnNotes` or is already in `notes`. At least one of them must hold
    // something, or finding both empty later would prove nothing.
    ASSERT_FALSE(play->unspawnNotes.empty() && play->notes->members.empty());
    // Taken just before the call, with no frame in between, so any change comes from ending the
    // song.
    const double health = play->health;
    ASSERT_FALSE(hostOf(*play).lua->runString("endSong()"));
    EXPECT_TRUE(play->endingSong);
    EXPECT_TRUE(play->unspawnNotes.empty());
    EXPECT_TRUE(play->notes->members.empty());
    EXPECT_EQ(play->health, health); // notes still to come cost nothing once removed
    EXPECT_FALSE(play->isDead);
}
