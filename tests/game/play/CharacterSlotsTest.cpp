// Characters placed in their slots, preloaded for "Change Character", and the health bar's colours.
#include "PlayFixture.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "script/KovarLua.h"

#include "engine/display/FlxBar.h"
#include "engine/display/FlxSpriteGroup.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using CharacterSlots = PlayFixture;
using CharacterScripts = TempFolderFixture;
} // namespace

TEST_F(CharacterSlots, PreloadingTwiceMakesOneAndPlacesItAlmostInvisibly) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    int members = play->boyfriendGroup->length();
    play->addCharacterToList("pocho", 0);
    play->addCharacterToList("pocho", 0);
    ASSERT_EQ(play->boyfriendMap.size(), 1u);
    EXPECT_EQ(play->boyfriendGroup->length(), members + 1);
    auto c = play->boyfriendMap["pocho"];
    EXPECT_DOUBLE_EQ(c->alpha, 0.00001);
    EXPECT_FALSE(c->alreadyLoaded);
    EXPECT_DOUBLE_EQ(c->x, play->BF_X + c->positionArray[0]);
    EXPECT_DOUBLE_EQ(c->y, play->BF_Y + c->positionArray[1]);

    play->addCharacterToList("pocho", 1); // another slot: another character
    EXPECT_EQ(play->dadMap.size(), 1u);
    EXPECT_NE(play->dadMap["pocho"], c);
    play->addCharacterToList("pocho", 7); // no such slot
    EXPECT_EQ(play->gfMap.size(), 0u);
}

TEST_F(CharacterSlots, AGirlfriendAsOpponentStandsWhereTheGirlfriendStands) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    play->addCharacterToList("gf-car", 1);
    auto c = play->dadMap["gf-car"];
    ASSERT_TRUE(c);
    // Placed after joining the opponent's group, so the group's position does not add to it.
    EXPECT_DOUBLE_EQ(c->x, play->GF_X + c->positionArray[0]);
    EXPECT_DOUBLE_EQ(c->y, play->GF_Y + c->positionArray[1]);
    EXPECT_DOUBLE_EQ(c->scrollFactor.x, 0.95);

    play->addCharacterToList("gf-car", 2);
    auto g = play->gfMap["gf-car"];
    EXPECT_DOUBLE_EQ(g->x, play->GF_X + g->positionArray[0]);
    // Its 0.95 was set before joining the group, which hands every new member its own scroll factor.
    EXPECT_DOUBLE_EQ(g->scrollFactor.y, play->gfGroup->scrollFactor.y);
}

TEST_F(CharacterSlots, AMissingCharacterIsKeptUnderTheAskedName) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    play->addCharacterToList("nobody-at-all", 2);
    ASSERT_TRUE(play->gfMap.count("nobody-at-all"));
}

TEST_F(CharacterSlots, SetUpPlacesBeforeAddingAndColoursTheBar) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    // Set-up places at (0, 0) plus the file's offset, then the group moves it by its own position.
    EXPECT_DOUBLE_EQ(play->boyfriend->x, play->BF_X + play->boyfriend->positionArray[0]);
    EXPECT_DOUBLE_EQ(play->dad->y, play->DAD_Y + play->dad->positionArray[1]);
    EXPECT_DOUBLE_EQ(play->gf->scrollFactor.x, play->gfGroup->scrollFactor.x);

    struct Case {
        std::vector<int> dad, bf;
        uint32_t empty, fill;
    } cases[] = {
        {{10, 20, 30}, {40, 50, 60}, 0xFF0A141E, 0xFF28323C},
        {{10, 300}, {-5, 0, 255}, 0xFF0AFF00, 0xFF0000FF},
        {{}, {1, 2, 3, 4}, 0xFF000000, 0xFF010203},
    };
    for (const auto& c : cases) {
        play->dad->healthColorArray = c.dad;
        play->boyfriend->healthColorArray = c.bf;
        play->reloadHealthBarColors();
        EXPECT_EQ(play->healthBar->emptyColor, c.empty);
        EXPECT_EQ(play->healthBar->fillColor, c.fill);
    }
}

TEST_F(CharacterScripts, APreloadedCharactersScriptLoadsOnce) {
    write("mods/characters/pocho.lua", "loads = (loads or 0) + 1");
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    play->addCharacterToList("pocho", 0);
    play->addCharacterToList("pocho", 1);
    int hosts = 0;
    for (const auto& h : play->luaArray)
        if (h->scriptName == "mods/characters/pocho.lua") ++hosts;
    EXPECT_EQ(hosts, 1);
}
