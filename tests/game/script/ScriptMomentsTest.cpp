// Every script function called at every moment a script can run: onCreate of the global, stage and
// character scripts (before the receptor rows exist), set-up's end, the countdown, play, pause, the
// end of the song, the game-over screen and the screen's end; with sensible and nonsense arguments.
// Nothing may crash (the fuzz build runs this under the address sanitizer too) and the game goes on.
#include "../editors/ModEditorFixture.h"

#include "PlayHarness.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/script/LuaState.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"

using talvi::Dynamic;

namespace {

// The walker every test script carries; `skip` names the functions it leaves out.
std::string walker(const std::vector<std::string>& skip) {
    std::string names, skipped;
    for (const auto& n : KovarLua::functionOrder())
        names += "'" + n + "', ";
    for (const auto& n : skip)
        skipped += n + " = true, ";
    return "local names = {" + names + "}\nlocal skip = {" + skipped + "}\n" + R"(
local sets = {
    {},
    {'walkSprite', 'characters/BOYFRIEND', 0, 0, true},
    {'walkSprite', 'idle', 'BF idle dance', 24, true},
    {'boyfriend', 'singLEFT', true, 1, 2},
    {'dad', 0.5, 'linear', 'hud', 100},
    {'strumLineNotes', 0, 'x', 50, true},
    {'notes', 0, 'alpha', 0.5, false},
    {nil, -1, 1e308, '', false},
    {'x.y.z', {1, {2}}, {a = 1}, -1e308, '0xFF00FF'},
    {'camGame.zoom', 0 / 0, 'other', 'Hey!', 'dialogue'},
}
local walking = false
walks = 0
function walk()
    if walking then return end
    walking = true
    -- Each message line stays on screen for seconds: one per walk is enough.
    pcall(debugPrint, 'walk', nil, 1e308, {}, true)
    for _, n in ipairs(names) do
        if not skip[n] and n ~= 'debugPrint' and _G[n] then
            for _, a in ipairs(sets) do
                pcall(_G[n], a[1], a[2], a[3], a[4], a[5])
            end
        end
    end
    walks = walks + 1
    walking = false
end
-- Each callback walks the first two times it comes and then every 60th time, so that the frequent
-- ones (every frame, every beat, every hit) reach every moment without walking on each.
local seen = {}
local function moment(cb)
    return function()
        seen[cb] = (seen[cb] or 0) + 1
        if seen[cb] <= 2 or seen[cb] % 60 == 0 then walk() end
    end
end
for _, cb in ipairs({'onCreate', 'onCreatePost', 'onStartCountdown', 'onCountdownTick', 'onSongStart',
        'onUpdate', 'onUpdatePost', 'onBeatHit', 'onPause', 'onResume', 'onKeyPress', 'goodNoteHit', 'opponentNoteHit',
        'noteMiss', 'noteMissPress', 'onEvent', 'onMoveCamera', 'onRecalculateRating', 'onEndSong',
        'onGameOver', 'onGameOverStart', 'onGameOverConfirm', 'onNextDialogue', 'onSkipDialogue',
        'onDestroy'}) do
    _G[cb] = moment(cb)
end
)";
}

Dynamic walkChart() {
    auto note = [](int t, int lane) { return Dynamic::array({t, lane, 0}); };
    std::vector<Dynamic> entries = {note(600, 0), note(900, 3), note(1200, 4), note(1300, 5),
                                    Dynamic::array({700, -1, "Hey!", "BF", "0.5"})};
    Dynamic song = talvi::test::playChart({{false, entries}, {true, entries}});
    song.set("song", "Groove");
    return Dynamic::object({{"song", song}});
}

class ScriptMomentsTest : public ModEditorTest {
  public:
    // Writes the walker as a global, a stage and three character scripts, then plays the chart.
    std::shared_ptr<PlayState> startWalking(const std::vector<std::string>& skip) {
        std::string code = walker(skip);
        for (const char* file : {"scripts/walk.lua", "stages/stage.lua", "characters/bf.lua",
                                 "characters/dad.lua", "characters/gf.lua"})
            write(std::string("mods/") + file, code);
        write("mods/cliffs/data/groove/groove.json", talvi::toJson(walkChart()));
        talvi::files::invalidate();
        FlxG::save.bind("kovar", "dravemoss");
        PlayState::SONG = walkChart().get("song");
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto play = start<PlayState>();
        bindControls();
        return play;
    }
    // The walks of the scripts still open (each script counts its own).
    static int walks(const std::shared_ptr<PlayState>& play) {
        int n = 0;
        for (const auto& h : play->luaArray)
            if (h->lua) n += h->lua->getGlobal("walks").asInt();
        return n;
    }
};

} // namespace

TEST_F(ScriptMomentsTest, EveryFunctionIsSafeAtEveryMomentOfASong) {
    // Closing and ending are walked last, on their own; health stays, so the song reaches its end.
    auto play = startWalking({"close", "endSong", "setHealth", "addHealth"});
    ASSERT_TRUE(play);
    EXPECT_GE(walks(play), 5 * 2) << "onCreate and onCreatePost of the five scripts";
    for (const char* file :
         {"scripts/walk", "stages/stage", "characters/bf", "characters/dad", "characters/gf"})
        EXPECT_TRUE(traced(std::string("Lua file loaded succesfully:mods/") + file + ".lua")) << file;
    wait(1);
    press(FlxKey::ENTER); // pause: onPause walks, then the pause screen resumes with its first row
    wait(0.5);
    press(FlxKey::ENTER);
    wait(1);
    for (int i = 0; i < 3 * 60 && state<PlayState>(); ++i)
        frames(1);
    if (auto still = state<PlayState>()) {
        for (const auto& h : still->luaArray)
            if (h->lua) h->lua->runString("endSong() close()");
        wait(1);
    }
    EXPECT_TRUE(game().game().state) << "the game goes on after the song";
}

TEST_F(ScriptMomentsTest, EveryFunctionIsSafeWhileGameOverIsShown) {
    auto play = startWalking({"close", "endSong"});
    ASSERT_TRUE(play);
    wait(2);
    // The walk set the health to 0 at its first step: the game-over screen walks on its frames.
    EXPECT_GE(PlayState::deathCounter, 1);
    wait(1);
    press(FlxKey::ENTER);
    wait(3);
    EXPECT_TRUE(game().game().state) << "the game goes on after the game-over screen";
}
