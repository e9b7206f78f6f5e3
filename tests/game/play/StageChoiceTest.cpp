// Which stage a song plays on, the stage record it reads and the character groups it places.
#include "PlayFixture.h"

#include "content/Character.h"
#include "script/DebugLuaText.h"
#include "script/ModchartSprite.h"

#include "engine/display/FlxSpriteGroup.h"

using namespace playtest;
using talvi::Dynamic;

namespace {
using StageChoice = PlayFixture;
}

// The lookup takes names already in lower case with hyphens, such as "metro-night". A song it has
// no entry for, like "anything", lands on "balada".
TEST_F(StageChoice, SongNamesPickABuiltInStage) {
    struct Row {
        const char* song;
        const char* stage;
    } rows[] = {
        {"creepers", "spooky"},      {"dusk", "spooky"},     {"ghoul", "spooky"},
        {"striker", "philly"},       {"strobe", "philly"},   {"philly", "philly"},
        {"metro-night", "philly"},   {"turbo", "limo"},      {"velvet-road", "limo"},
        {"overpass", "limo"},        {"cinnamon", "mall"},   {"cider", "mall"},
        {"frost-haunt", "mallEvil"}, {"harkun", "school"},   {"briars", "school"},
        {"brambles", "schoolEvil"},  {"tutorial", "balada"}, {"anything", "balada"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PlayState::stageForSong(r.song), r.stage) << r.song;
}

// The first row shows which one wins: "Tutorial" alone would give "balada", yet the chart's
// "philly" is used. In the next two, "Metro Night" must become "metro-night" before the lookup can
// find "philly".
TEST_F(StageChoice, TheChartsStageWinsElseTheFormattedSongName) {
    struct Case {
        // A null value means that the key is taken out of the chart, an empty string that it is
        // present but blank. Both must fall back to the song name.
        Dynamic stage;
        const char* song;
        const char* want;
    } cases[] = {
        {"philly", "Tutorial", "philly"},
        {"", "Metro Night", "philly"},
        {Dynamic(), "Metro Night", "philly"},
        {"", "Tutorial", "balada"},
    };
    for (const auto& c : cases) {
        // SONG is static, so each row starts from a fresh chart; otherwise the stage of the row
        // before would still be set.
        PlayState::SONG = chart({{true, {}}});
        PlayState::SONG.set("song", c.song);
        if (c.stage.isNull())
            PlayState::SONG.remove("stage");
        else
            PlayState::SONG.set("stage", c.stage);
        auto play = start();
        EXPECT_EQ(PlayState::curStage, c.want) << c.song;
    }
}

// With neither a stage file nor built-in code, the default record supplies zoom and positions. No
// stage code shifts the groups, so they stand exactly on those positions.
TEST_F(StageChoice, AStageWithoutFileTakesTheBuiltInRecord) {
    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("stage", "nowhere");
    auto play = start();
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, 0.9);
    EXPECT_FALSE(PlayState::isPixelStage);
    EXPECT_EQ(play->introSoundsSuffix, "");
    EXPECT_DOUBLE_EQ(play->BF_X, 770);
    EXPECT_DOUBLE_EQ(play->BF_Y, 100);
    EXPECT_DOUBLE_EQ(play->GF_X, 400);
    EXPECT_DOUBLE_EQ(play->GF_Y, 130);
    EXPECT_DOUBLE_EQ(play->DAD_X, 100);
    EXPECT_DOUBLE_EQ(play->DAD_Y, 100);
    EXPECT_DOUBLE_EQ(play->boyfriendGroup->x, 770);
    EXPECT_DOUBLE_EQ(play->gfGroup->y, 130);
    EXPECT_DOUBLE_EQ(play->dadGroup->x, 100);
}

TEST_F(StageChoice, APixelStageFileGivesThePixelLookAndSounds) {
    loadChart("harkun");
    auto play = start();
    EXPECT_EQ(PlayState::curStage, "school");
    EXPECT_TRUE(PlayState::isPixelStage);
    EXPECT_EQ(play->introSoundsSuffix, "-pixel");
    // The character on stage has to agree with the name held in the chart.
    EXPECT_EQ(play->gf->curCharacter, PlayState::SONG.get("player3").asString());
}

TEST_F(StageChoice, TheGirlfriendComesFromTheStageWhenTheChartNamesNone) {
    struct Case {
        const char* stage;
        const char* gf;
    } cases[] = {
        {"limo", "gf-car"},     {"mall", "gf-christmas"},   {"mallEvil", "gf-christmas"},
        {"school", "gf-pixel"}, {"schoolEvil", "gf-pixel"}, {"balada", "gf"},
        {"stage", "gf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayState::girlfriendForStage(c.stage), c.gf) << c.stage;

    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("stage", "mallEvil");
    // A blank name counts as no name, so the stage's choice is used.
    PlayState::SONG.set("player3", "");
    auto play = start();
    EXPECT_EQ(PlayState::SONG.get("player3").asString(), "gf-christmas"); // written back into the chart
    EXPECT_EQ(play->gf->curCharacter, "gf-christmas");
}

TEST_F(StageChoice, TheBlackoutOverlaySitsUnderTheCharacters) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    auto black = play->modchartSprites["strobeLightsBlack"];
    ASSERT_TRUE(black);
    // Both pointers are brought to the same base type to show that the named entry and the field
    // are one object, not two overlays.
    EXPECT_EQ(std::static_pointer_cast<FlxSprite>(black),
              std::static_pointer_cast<FlxSprite>(play->strobeLightsBlack));
    EXPECT_TRUE(black->wasAdded);
    EXPECT_DOUBLE_EQ(black->alpha, 0);
    // From (-640, -360) a sheet of 2560x1440 reaches to (1920, 1080): a 1280x720 area plus half
    // its size on each side.
    EXPECT_DOUBLE_EQ(black->x, -640);
    EXPECT_DOUBLE_EQ(black->y, -360);
    EXPECT_DOUBLE_EQ(black->width, 2560);
    EXPECT_DOUBLE_EQ(black->height, 1440);
    int at = play->indexOf(black);
    EXPECT_LT(at, play->indexOf(play->gfGroup));
    // Directly below the girlfriend, with nothing in between, so the overlay darkens the props
    // behind the characters but not the characters themselves.
    EXPECT_EQ(play->indexOf(play->gfGroup), at + 1);
    EXPECT_LT(play->indexOf(play->gfGroup), play->indexOf(play->dadGroup));
    EXPECT_LT(play->indexOf(play->dadGroup), play->indexOf(play->boyfriendGroup));
    EXPECT_LT(play->indexOf(play->boyfriendGroup), play->indexOf(play->luaDebugGroup));
}

// When the opponent is "gf" herself, the separate girlfriend is hidden so that she does not appear
// twice. She is still created, and only her visible flag changes.
TEST_F(StageChoice, AGirlfriendStyleOpponentHidesTheGirlfriend) {
    struct Case {
        const char* opponent;
        bool gfShown;
    } cases[] = {{"gf", false}, {"tarvo-night", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        PlayState::SONG = chart({{true, {}}});
        PlayState::SONG.set("player2", c.opponent);
        auto play = start();
        EXPECT_EQ(play->dad->curCharacter, c.opponent);
        EXPECT_EQ(play->gf->visible, c.gfShown);
    }
}
