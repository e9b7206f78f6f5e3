// A song script that drives one function of each family through ten seconds of a headless song.
#include "PlayFixture.h"

#include "engine/display/FlxCamera.h"
#include "engine/script/LuaState.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"

using talvi::Dynamic;

namespace {
using ScriptFunctionsSong = playtest::TempFolderFixture;
} // namespace

// The script does its work in hooks and keeps its results in globals, which the test reads once
// the ten seconds are over. A Lua error would otherwise stop the hook it occurs in, so each group
// of calls goes through `try`, which notes the error under the group's name and lets the next
// group run.
TEST_F(ScriptFunctionsSong, EveryFamilyRunsThroughASongWithoutFailing) {
    write("mods/scripts/families.lua", R"(
        failures = {}
        local function try(name, f)
            local ok, err = pcall(f)
            if not ok then failures[#failures + 1] = name .. ": " .. tostring(err) end
        end
        timers, tweens, updates = 0, 0, 0
        function onTimerCompleted() timers = timers + 1 end
        function onTweenCompleted() tweens = tweens + 1 end
        function onCreatePost()
            try("sprites", function()
                makeLuaSprite('box', '', 10, 10) makeGraphic('box', 20, 20, 'FF0000') addLuaSprite('box')
                setObjectCamera('box', 'hud') setBlendMode('box', 'add') scaleObject('box', 2, 2)
            end)
            try("tweens", function()
                doTweenAlpha('fade', 'box', 0.5, 1, 'quadOut') runTimer('tick', 0.5, 4)
                doTweenColor('tint', 'box', '00FF00', 2, 'linear')
            end)
            try("score", function()
                addScore(10) setHealth(1.5) getColorFromHex('FF00FF') keyPressed('left') mousePressed()
                getMouseX('hud')
            end)
            try("gameplay", function()
                setCharacterY('bf', getCharacterY('bf')) getCharacterX('dad') characterDance('gf')
                cameraShake('game', 0.01, 0.2) getSongPosition() cameraSetTarget('dad')
                triggerEvent('Add Camera Zoom', 0.015, 0.03) precacheImage('none')
            end)
            try("media", function()
                playSound('scrollMenu', 0.5, 'fx') getSoundTime('fx') soundFadeOut('fx', 0.5, 0)
                getSoundVolume()
            end)
        end
        function onUpdate()
            updates = updates + 1
            try("update", function() setProperty('box.angle', getProperty('box.angle') + 1) end)
        end
        function failureText() return table.concat(failures, "\n") end
    )");
    // Without the late note the song could end inside the ten seconds, and the checks below would
    // then meet a screen that is finishing.
    PlayState::SONG = playtest::chart({
        {false, {Dynamic::array({600, 1, 0, ""})}},
        {true, {Dynamic::array({3000, 0, 0, ""})}},
        {true, {}},
        {true, {}},
        {true, {Dynamic::array({11000, 2, 0, ""})}}, // the song lasts past the ten seconds
    });
    auto screen = start();
    ASSERT_TRUE(screen);
    run(10);
    ASSERT_EQ(screen->luaArray.size(), 1u);
    auto& host = *screen->luaArray[0];
    // The interpreter must still be open here, because the calls below go through it.
    ASSERT_TRUE(host.lua);
    // `failureText` joins the notes with line breaks, so a failing run prints the name of each
    // broken group with its Lua error.
    EXPECT_EQ(host.call("failureText", {}), Dynamic(""));
    // The timer hook runs once per loop, not once per timer: 'tick' has 4 loops of 0.5 s, so it is
    // through after 2 s and counts 4.
    EXPECT_EQ(host.lua->getGlobal("timers"), Dynamic(4));
    // 'fade' takes 1 s and 'tint' 2 s, and each reports once. The sound fade does not count as a
    // tween here.
    EXPECT_EQ(host.lua->getGlobal("tweens"), Dynamic(2));
    // Ten seconds at 60 frames each make about 600 updates. The lower bound leaves room for frames
    // in which the hook does not run.
    EXPECT_GT(host.lua->getGlobal("updates").asInt(), 500);
    // The check has to come before the subscript below, which would insert an empty entry for a
    // missing tag.
    ASSERT_TRUE(screen->modchartSprites.count("box"));
    auto box = screen->modchartSprites["box"];
    EXPECT_TRUE(box->wasAdded);
    EXPECT_NE(screen->indexOf(box), -1);
    EXPECT_EQ(box->cameras.at(0), screen->camHUD);
    // Finished tweens and timers take their tags out of the maps, so anything left here would be
    // one that did not complete.
    EXPECT_TRUE(screen->modchartTweens.empty());
    EXPECT_TRUE(screen->modchartTimers.empty());
    EXPECT_TRUE(alerts->alerts.empty());
}
