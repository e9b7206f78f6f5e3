// Scripts of a mod folder through a headless song: one prints and fades the HUD, one changes the
// drawing order, one does not parse.
#include "PlayFixture.h"

#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/script/LuaState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"

using talvi::Dynamic;

namespace {
using ScriptEndToEnd = playtest::TempFolderFixture;
} // namespace

// Set-up loads the three files in the order a, b, c, and the checks count on it: index 1 of
// `luaArray` has to be b_order.lua. The two good scripts act through hooks, so the song must run
// before anything can be seen of them.
TEST_F(ScriptEndToEnd, ModScriptsRunThroughASongAndABrokenOneIsReported) {
    write("mods/scripts/a_print.lua", R"(
        function onCreatePost() debugPrint("hello from a script") setProperty("camHUD.alpha", 0.5) end
    )");
    write("mods/scripts/b_order.lua", R"(
        ticks = 0
        function onCreatePost() setObjectOrder("gfGroup", 0) end
        function onCountdownTick() ticks = ticks + 1 end
    )");
    write("mods/scripts/c_broken.lua", "function onCreate( this is not Lua");
    ClientPrefs::gameplaySettings["botplay"] = true;
    // A note entry holds its time in milliseconds, its lane, its hold length and its type, so the
    // second one is a hold of 300 ms.
    PlayState::SONG = playtest::chart({
        {false, {Dynamic::array({600, 1, 0, ""}), Dynamic::array({1200, 2, 300, ""})}},
        {true, {Dynamic::array({3000, 0, 0, ""}), Dynamic::array({3600, 3, 0, ""})}},
        {true, {Dynamic::array({5400, 1, 0, ""})}},
    });
    auto screen = start();
    ASSERT_TRUE(screen);
    run(5);

    // Exactly one alert also shows that the two good scripts raised none. The assert guards the
    // reads of element 0 below.
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Error on .LUA script!");
    EXPECT_NE(alerts->alerts[0].message.find("c_broken.lua"), std::string::npos);
    ASSERT_EQ(screen->luaArray.size(), 3u); // the broken one stays, inert
    EXPECT_DOUBLE_EQ(screen->camHUD->alpha, 0.5);
    EXPECT_EQ(screen->members[0], screen->gfGroup);
    // The line may sit in any slot of the debug group, and slots can be null, so the loop searches
    // for the text instead of expecting it at a fixed position.
    bool shown = false;
    for (const auto& line : screen->luaDebugGroup->members)
        shown = shown || (line && line->exists && line->text() == "hello from a script");
    EXPECT_TRUE(shown);
    // The count reaches five only if the whole countdown fits into the five seconds run above.
    EXPECT_EQ(screen->luaArray[1]->lua->getGlobal("ticks"), Dynamic(5));
}
