// changePresence offered to a script through the host's table of game functions.
#include "../script/ScriptFixture.h"

#include "menus/MainMenuState.h"
#include "shell/DiscordClient.h"

using scripttest::ScriptTest;

TEST_F(ScriptTest, ScriptsReportPresenceThroughTheHostsTable) {
    auto host = script("presence", R"(
        function one(a) changePresence(a) end
        function all() changePresence('Story', 'Harkun', 'dad', true, 90000) end
    )");
    DiscordClient::addLuaCallbacks(*host);
    host->call("one", {"Just details"});
    // A reference to the static record, not a copy, so the checks after the second call see the
    // new values.
    const auto& p = DiscordClient::lastPresence;
    EXPECT_EQ(p.details, "Just details");
    // The script passed one argument; those it left out must arrive as empty texts and zero times.
    EXPECT_EQ(p.state, "");
    EXPECT_EQ(p.smallImageKey, "");
    EXPECT_EQ(p.startTimestamp, 0);
    EXPECT_EQ(p.endTimestamp, 0);
    EXPECT_EQ(p.largeImageKey, "icon");
    EXPECT_EQ(p.largeImageText, "Engine Version: " + MainMenuState::talviEngineVersion);
    host->call("all", {});
    EXPECT_EQ(p.state, "Harkun");
    EXPECT_EQ(p.smallImageKey, "dad");
    // The start comes from the real clock, so only a lower bound is checked. The 90000 ms passed
    // become 90 seconds.
    EXPECT_GT(p.startTimestamp, 1700000000);
    EXPECT_EQ(p.endTimestamp, p.startTimestamp + 90);
}
