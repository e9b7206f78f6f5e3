// The built-in stages: what each builds, in which order, and where the characters stand.
#include "StageSupport.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/Character.h"
#include "play/GameOverSubstate.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"

#include <gtest/gtest.h>

using namespace playtest;

namespace {
using StageBuild = PlayFixture;

} // namespace

// Builds each stage in full and in low quality and compares the whole display list, so a missing,
// extra or swapped prop fails. The lists run from back to front: names before "black" stand behind
// the characters, names after "bf" in front of them. The limo shows why the order matters, as
// limo/limoDrive lies between "gf" and "dad" and so covers only the girlfriend.
TEST_F(StageBuild, EveryStageLaysOutItsPropsAroundTheCharactersInOrder) {
    struct Case {
        const char* stage;
        std::vector<std::string> full, low; // low empty: the same as full
    } cases[] = {
        {"balada",
         {"stages/balada/layer1D", "stages/balada/layer2D", "stages/balada/layer3D", "stages/balada/layer4D",
          "stages/balada/layer5D", "stages/balada/layer1", "stages/balada/layer2", "stages/balada/layer3",
          "stages/balada/layer4", "stages/balada/layer5", "black", "gf", "dad", "bf", "stages/balada/light"},
         {}},
        {"baladamedo",
         {"stages/baladamedo/layer0", "stages/baladamedo/layer1", "stages/baladamedo/spookers",
          "stages/baladamedo/dancefloor", "black", "gf", "dad", "bf"},
         {}},
        {"baladamedovirus",
         {"stages/baladamedo/layer0", "stages/baladamedo/layer1virus", "stages/baladamedo/dancefloor_virus",
          "stages/baladamedo/spookers_virus", "stages/baladamedo/selvine", "black", "gf", "dad", "bf",
          "stages/baladamedo/screen"},
         {}},
        {"favela",
         {"stages/favela/layer0",
          "stages/favela/layer6",
          "stages/favela/layer52",
          "stages/favela/layer5",
          "stages/favela/layer42",
          "stages/favela/layer4",
          "stages/favela/layer3",
          "stages/favela/morskzinho",
          "stages/favela/carrofoda",
          "stages/favela/busao",
          "stages/favela/layer2",
          "stages/favela/layer1",
          "black",
          "gf",
          "dad",
          "bf",
          "stages/favela/morsk",
          "stages/favela/pemrin",
          "stages/favela/layer7",
          "stages/favela/layer7"},
         {}},
        {"faveladia",
         {"stages/faveladia/layer0", "stages/faveladia/layer6", "stages/faveladia/layer52",
          "stages/faveladia/layer5", "stages/faveladia/layer42", "stages/faveladia/layer4",
          "stages/faveladia/layer3", "stages/faveladia/busao", "stages/faveladia/layer2",
          "stages/faveladia/layer1", "black", "gf", "dad", "bf", "stages/faveladia/layer7"},
         {}},
        {"favelanoite",
         {"stages/favelanoite/layer0", "stages/favelanoite/layer6", "stages/favelanoite/layer52",
          "stages/favelanoite/layer5", "stages/favelanoite/layer42", "stages/favelanoite/layer4",
          "stages/favelanoite/layer3", "stages/favelanoite/carrofoda", "stages/favelanoite/busao",
          "stages/favelanoite/layer2", "stages/favelanoite/layer1", "black", "gf", "dad", "bf",
          "stages/favelanoite/morsk", "stages/favelanoite/pemrin", "stages/favelanoite/layer7"},
         {}},
        {"floresta",
         {"stages/floresta/layer0", "stages/floresta/layer1", "stages/floresta/layer2",
          "stages/floresta/layer3", "stages/floresta/layer4", "stages/floresta/layer5",
          "stages/floresta/layer6", "black", "gf", "dad", "bf", "stages/floresta/layer7",
          "stages/floresta/layer8"},
         {}},
        {"stage",
         {"stageback", "stagefront", "stage_light", "stage_light", "stagecurtains", "black", "gf", "dad",
          "bf"},
         {"stageback", "stagefront", "black", "gf", "dad", "bf"}},
        {"spooky",
         {"halloween_bg", "black", "gf", "dad", "bf", "3840x2160:FFFFFFFF"},
         {"halloween_bg_low", "black", "gf", "dad", "bf", "3840x2160:FFFFFFFF"}},
        {"philly",
         {"philly/city", "phillyCityLights", "philly/behindTrain", "philly/train", "philly/street", "black",
          "phillyCityLightsEvent", "gf", "dad", "bf"},
         {"philly/city", "phillyCityLights", "philly/train", "philly/street", "black",
          "phillyCityLightsEvent", "gf", "dad", "bf"}},
        {"limo",
         {"limo/limoSunset", "gore/metalPole", "limo/bgLimo", "gore/noooooo", "gore/noooooo",
          "grpLimoDancers", "gore/coldHeartKiller", "grpLimoParticles", "limo/fastCarLol", "black", "gf",
          "limo/limoDrive", "dad", "bf"},
         {"limo/limoSunset", "limo/fastCarLol", "black", "gf", "limo/limoDrive", "dad", "bf"}},
        {"mall",
         {"christmas/bgWalls", "christmas/upperBop", "christmas/bgEscalator", "christmas/christmasTree",
          "christmas/bottomBop", "christmas/fgSnow", "christmas/santa", "black", "gf", "dad", "bf"},
         {"christmas/bgWalls", "christmas/christmasTree", "christmas/bottomBop", "christmas/fgSnow",
          "christmas/santa", "black", "gf", "dad", "bf"}},
        {"mallEvil",
         {"christmas/evilBG", "christmas/evilTree", "christmas/evilSnow", "black", "gf", "dad", "bf"},
         {}},
        {"school",
         {"retro/retroSky", "retro/retroSchool", "retro/retroStreet", "retro/retroTreesBack",
          "retro/retroTrees", "retro/petals", "bgGirls", "black", "gf", "dad", "bf"},
         {"retro/retroSky", "retro/retroSchool", "retro/retroStreet", "retro/retroTrees", "black", "gf",
          "dad", "bf"}},
        {"schoolEvil",
         {"retro/animatedEvilSchool", "retro/bgGhouls", "black", "trail", "gf", "dad", "bf"},
         {"retro/animatedEvilSchool_low", "black", "trail", "gf", "dad", "bf"}},
    };
    // Built from the content pack, every prop image is found.
    for (const auto& c : cases) {
        // Emptied for each row, so the messages checked at the end of the loop come from this
        // stage's two builds and a failure names the right stage.
        traces.clear();
        // The first build is in full quality; the second passes true for low quality.
        auto play = onStage(*this, c.stage);
        EXPECT_EQ(displayList(*play), c.full) << c.stage;
        play = onStage(*this, c.stage, true);
        // An empty low list falls back to the full one. For "mallEvil" both builds must give the
        // same seven names, while "stage" shrinks from nine to six, losing its two lights and the
        // curtains.
        EXPECT_EQ(displayList(*play), c.low.empty() ? c.full : c.low) << c.stage << " in low quality";
        for (const auto& t : traces) {
            // Only a "could not load" message fails the row, and not even that when it speaks of
            // images/song/. Other messages may appear freely.
            const bool banner = t.find("images/song/") != std::string::npos; // the test chart has none
            EXPECT_TRUE(banner || t.find("could not load") == std::string::npos) << c.stage << ": " << t;
        }
    }
}

// Checks how far each stage shifts the character groups from the positions its stage record gives.
// Zero means that the stage leaves the group where the record puts it.
TEST_F(StageBuild, CharacterGroupsMoveByStage) {
    struct Case {
        const char* stage;
        // Offsets from BF_X, BF_Y and their counterparts, not places on the screen.
        double bfX, bfY, dadX, dadY, gfX, gfY;
        double gfScroll; // x; 1 when the stage sets none
    } cases[] = {
        {"balada", 65, -10, -90, -10, -115, -10, 0.93},
        {"baladamedo", 35, -60, -180, -22, -80, -88, 0.9},
        {"favelanoite", 42, -80, -180, -35, -20, -15, 0.9},
        {"floresta", 390, 0, -440, 0, -100, -250, 0.85},
        {"mall", 200, 0, 0, 0, 0, 0, 1},
        {"mallEvil", 320, 0, 0, -80, 0, 0, 1},
        {"schoolEvil", 200, 220, 0, 0, 180, 300, 1},
        {"stage", 0, 0, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        auto play = onStage(*this, c.stage);
        // The base is read from the same play state, so a row stays valid when a stage file moves
        // its characters. With BF_X at 770, the 65 of "balada" would mean a group at 835.
        EXPECT_DOUBLE_EQ(play->boyfriendGroup->x - play->BF_X, c.bfX) << c.stage;
        EXPECT_DOUBLE_EQ(play->boyfriendGroup->y - play->BF_Y, c.bfY) << c.stage;
        EXPECT_DOUBLE_EQ(play->dadGroup->x - play->DAD_X, c.dadX) << c.stage;
        EXPECT_DOUBLE_EQ(play->dadGroup->y - play->DAD_Y, c.dadY) << c.stage;
        EXPECT_DOUBLE_EQ(play->gfGroup->x - play->GF_X, c.gfX) << c.stage;
        EXPECT_DOUBLE_EQ(play->gfGroup->y - play->GF_Y, c.gfY) << c.stage;
        // Only the horizontal scroll factor is compared; a stage that also changes the vertical
        // one is not caught here.
        EXPECT_DOUBLE_EQ(play->gfGroup->scrollFactor.x, c.gfScroll) << c.stage;
    }
    // Of the stages tried here, the scale is looked at for "floresta" alone. The play state is a
    // temporary that lasts until the value has been read.
    EXPECT_DOUBLE_EQ(onStage(*this, "floresta")->gfGroup->scale.x, 0.8);
}

// Checks the camera zoom and the names the game over screen will use. The rows run in sequence
// within one test, so each stage has to end up with its own names even after a different stage was
// built before it.
TEST_F(StageBuild, ZoomAndGameOverNamesByStage) {
    struct Case {
        const char* stage;
        double zoom; // 0: the stage file's
        const char *character, *deathSound;
    } cases[] = {
        {"balada", 0.57, "pocho", "dvl_loss_sfx"},
        {"baladamedovirus", 0.56, "pocho-virus", "dvl_loss_sfx"},
        {"favela", 0.68, "pocho-gold", "dvl_loss_sfx"},
        {"faveladia", 0.76, "pocho-gold", "dvl_loss_sfx"},
        {"floresta", 0.48, "pocho", "dvl_loss_sfx"},
        {"philly", 0.46, "pocho-spooky", "dvl_loss_sfx"},
        {"school", 0, "bf-pixel", "dvl_loss_sfx-pixel"},
        {"schoolEvil", 0, "bf-pixel-dead", "dvl_loss_sfx-pixel"},
    };
    for (const auto& c : cases) {
        auto play = onStage(*this, c.stage);
        // The "school" and "schoolEvil" rows carry 0 and skip this check, because their zoom comes
        // from the stage file and not from built-in code.
        if (c.zoom > 0) {
            EXPECT_DOUBLE_EQ(play->defaultCamZoom, c.zoom) << c.stage;
        }
        // These names are static and outlive the play state, so they must be read before the next
        // onStage call can replace them.
        EXPECT_EQ(GameOverSubstate::characterName, c.character) << c.stage;
        EXPECT_EQ(GameOverSubstate::deathSoundName, c.deathSound) << c.stage;
    }
    // Reads what the last row, "schoolEvil", left in the static names. A row for a stage without
    // pixel art added after it would make these two checks fail.
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver-pixel");
    EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd-pixel");
}

TEST_F(StageBuild, TheOddRowsOfTheClubAndFavelaStages) {
    // Set before onStage, so the club is already built with flashing turned off.
    ClientPrefs::flashing = false;
    auto play = onStage(*this, "baladamedo");
    EXPECT_FALSE(play->dancef->visible);
    // The floor is nearly transparent as well as invisible, so turning on visible alone would not
    // bring it into view.
    EXPECT_DOUBLE_EQ(play->dancef->alpha.get(), 0.001);
    EXPECT_TRUE(play->dancef->animation.exists("floor5"));
    EXPECT_EQ(play->dancef->animation.name(), "floor0a");

    play = onStage(*this, "baladamedovirus");
    EXPECT_DOUBLE_EQ(play->selvinevirus->x, -630);
    EXPECT_DOUBLE_EQ(play->selvinevirus->y, -630);
    // Stops the test before cameras[0] is read from an empty list. Exactly one camera also means
    // that the overlay is drawn on the HUD and not a second time in the game world.
    ASSERT_EQ(play->acidscreen->cameras.size(), 1u);
    EXPECT_EQ(play->acidscreen->cameras[0], play->camHUD);

    play = onStage(*this, "favela");
    // Starts far to the left of where the characters stand, out of the way until something moves
    // it.
    EXPECT_DOUBLE_EQ(play->morsk->x, -2000);
    EXPECT_EQ(play->pemrin->idleAnim.value_or(""), "pemrwalk");
    for (const char* anim : {"walk", "stop", "idle", "susto", "dance", "bala"})
        EXPECT_TRUE(play->pemrin->animation.exists(anim)) << anim;
    // The walk has to loop, as it is also the idle animation set two checks above and must not
    // freeze on its last frame.
    EXPECT_TRUE(play->pemrin->animation.getByName("walk")->looped);
    // This sprite belongs to "favelanoite" alone of the two stages compared here. Code shared by
    // both has to allow for a null pointer.
    EXPECT_FALSE(play->gfmedo);
    EXPECT_TRUE(onStage(*this, "favelanoite")->gfmedo);

    play = onStage(*this, "faveladia");
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 2000);
    EXPECT_DOUBLE_EQ(play->phillyTrain->y, 560);
    // Lets the stage run on before x is read again, so that any update which moved the prop would
    // show up as a changed position.
    run(3);
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 2000); // the train logic is philly's only
}

TEST_F(StageBuild, TheOddRowsOfTheClassicStages) {
    auto play = onStage(*this, "spooky");
    // The white sheet is 3840x2160 in the display list above, so from (-1280, -720) it reaches to
    // (2560, 1440). That is a 1280x720 area with one more such area on every side, which leaves a
    // margin when the camera moves or zooms out.
    EXPECT_DOUBLE_EQ(play->halloweenWhite->x, -1280);
    EXPECT_DOUBLE_EQ(play->halloweenWhite->y, -720);
    EXPECT_EQ(play->halloweenWhite->blend, talvi::BlendMode::Add);
    // Fully transparent after the build; a lightning strike raises the alpha later.
    EXPECT_DOUBLE_EQ(play->halloweenWhite->alpha.get(), 0);

    play = onStage(*this, "philly");
    // The length is asserted first, because the next lines index member 3 directly.
    ASSERT_EQ(play->phillyCityLights->length(), 5);
    EXPECT_DOUBLE_EQ(play->phillyCityLights->members[3]->x, -10);
    // The windows start hidden, and the beat code shows one of them at a time.
    EXPECT_FALSE(play->phillyCityLights->members[3]->visible);
    ASSERT_EQ(play->phillyCityLightsEvent->length(), 5);
    ASSERT_TRUE(play->trainSound);

    play = onStage(*this, "limo");
    ASSERT_EQ(play->grpLimoDancers->length(), 4);
    for (int i = 0; i < 4; ++i) {
        // Four dancers 370 apart, at x = 130, 500, 870 and 1240.
        EXPECT_DOUBLE_EQ(play->grpLimoDancers->members[size_t(i)]->x, 370 * i + 130);
        // Measured from the background limo and not as a fixed height, so moving the limo has to
        // move the dancers too.
        EXPECT_DOUBLE_EQ(play->grpLimoDancers->members[size_t(i)]->y, play->bgLimo->y - 400);
    }
    // The group already holds one almost transparent particle before any pole run, so code that
    // counts the pieces must not expect to start from zero.
    ASSERT_EQ(play->grpLimoParticles->length(), 1);
    EXPECT_DOUBLE_EQ(play->grpLimoParticles->members[0]->alpha.get(), 0.01);
    EXPECT_DOUBLE_EQ(play->limoCorpse->y, play->limoMetalPole->y - 130);
    EXPECT_FALSE(play->limoMetalPole->visible); // reset by the stage
    // The car's parking place far to the left, the same one it returns to after a drive.
    EXPECT_DOUBLE_EQ(play->fastCar->x, -12600);
    EXPECT_TRUE(play->fastCar->active);
    // Building the stage stores the girlfriend's name in the static chart. It has to be checked
    // before the next onStage call, which may store another.
    EXPECT_EQ(PlayState::SONG.get("player3").asString(), "gf-car");

    play = onStage(*this, "limo", true);
    // In low quality the dancers and the pole are never created and their pointers stay null, so
    // code that uses them needs a check. The limo and the passing car exist in both qualities.
    EXPECT_FALSE(play->grpLimoDancers);
    EXPECT_FALSE(play->limoMetalPole);
    EXPECT_TRUE(play->limo);
    EXPECT_TRUE(play->fastCar);

    play = onStage(*this, "mallEvil");
    EXPECT_EQ(PlayState::SONG.get("player3").asString(), "gf-christmas");

    play = onStage(*this, "school");
    // The indexes follow the full quality order listed in the first test: 0 is the sky, 1 the
    // school, 2 the street. A prop added in front of them shifts these numbers.
    auto sky = play->members[0];
    auto street = std::dynamic_pointer_cast<FlxSprite>(play->members[2]);
    ASSERT_TRUE(street);
    // Smoothing is off so that the enlarged pixel art keeps its hard edges.
    EXPECT_FALSE(street->antialiasing);
    EXPECT_NEAR(street->width, std::dynamic_pointer_cast<FlxSprite>(sky)->width, 1e-6);

    play = onStage(*this, "schoolEvil");
    EXPECT_FALSE(play->bgGhouls->visible);
    // Member 0 is the animated school background, drawn at six times its size.
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<FlxSprite>(play->members[0])->scale.x, 6);
}

// An unknown stage name is no error: the black overlay and the three character groups are still
// added, in the usual order, and the girlfriend is the plain "gf".
TEST_F(StageBuild, AStageWithoutBuiltInCodeBuildsNothing) {
    auto play = onStage(*this, "nowhere");
    EXPECT_EQ(displayList(*play), (std::vector<std::string>{"black", "gf", "dad", "bf"}));
    EXPECT_EQ(PlayState::SONG.get("player3").asString(), "gf");
}
