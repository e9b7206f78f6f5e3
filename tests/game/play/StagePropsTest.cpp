// The moving props of the built-in stages: train, windows, car, lightning, the limo pole run and the
// per-frame looks, driven beat by beat and frame by frame.
#include "StageSupport.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxAnimation.h"
#include "engine/display/FlxCamera.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSound.h"

#include <gtest/gtest.h>

using namespace playtest;

namespace {
using StageProps = PlayFixture;

// Drives a beat by hand, without the music. The step is kept in line with it, so beat 5 sets step
// 20, but only beatHit is called and step handlers do not run.
void beat(PlayState& play, int n) {
    play.curBeat = n;
    play.curStep = n * 4;
    play.beatHit();
}

int visibleWindows(const PlayState& play) {
    int n = 0;
    for (const auto& w : play.phillyCityLights->members)
        n += w->visible ? 1 : 0;
    return n;
}
} // namespace

TEST_F(StageProps, PhillyLightsOneNewWindowEveryFourBeats) {
    auto play = onStage(*this, "philly");
    // The three seeds share one play state, so each continues from the window and the beat where
    // the one before stopped.
    for (uint64_t seed : {1u, 7u, 42u}) {
        FlxG::random.setSeed(seed);
        int last = play->curLight;
        // Starts one past the last beat handled, so no beat is repeated. The loop ends after 40
        // light changes, which is about 160 beats.
        for (int b = play->lastBeatHit + 1, changes = 0; changes < 40; ++b) {
            beat(*play, b);
            if (b % 4 != 0) continue;
            ++changes;
            // The same window may not be picked twice in a row, as the change would not be seen.
            EXPECT_NE(play->curLight, last) << "beat " << b;
            EXPECT_EQ(visibleWindows(*play), 1);
            EXPECT_DOUBLE_EQ(play->phillyCityLights->members[size_t(play->curLight)]->alpha.get(), 1);
            last = play->curLight;
        }
    }
}

TEST_F(StageProps, NoTrainBeforeItsCooldownNorWhileOneRuns) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        auto play = onStage(*this, "philly");
        FlxG::random.setSeed(seed);
        // The cooldown rises by one per beat and stands at 8 after beat 8. Beat 4 already falls on
        // the right place in a group of eight but comes too early for a train.
        for (int b = 1; b <= 8; ++b)
            beat(*play, b);
        EXPECT_FALSE(play->trainMoving) << "seed " << seed;
        EXPECT_EQ(play->trainCooldown, 8);
        int b = 9;
        // The start is random, so the loop tries on, with a limit that keeps it from running
        // forever.
        while (!play->trainMoving && b < 400)
            beat(*play, b++);
        ASSERT_TRUE(play->trainMoving) << "seed " << seed;
        // b was already raised after the beat that started the train. A start on beat 12 leaves b
        // at 13, and 12 % 8 is 4.
        EXPECT_EQ((b - 1) % 8, 4);
        // Starting a train sets the cooldown to a random value from -4 to 0, so the gap to the
        // next one varies.
        EXPECT_GE(play->trainCooldown, -4);
        EXPECT_LE(play->trainCooldown, 0);
        const int cooldown = play->trainCooldown;
        // Sixteen beats include two on which a train could otherwise start.
        for (int i = 0; i < 16; ++i)
            beat(*play, b++);
        EXPECT_EQ(play->trainCooldown, cooldown) << "no counting while the train runs";
    }
}

TEST_F(StageProps, TheTrainWaitsForItsSoundThenPassesEightCarsAndParks) {
    auto play = onStage(*this, "philly");
    play->trainStart();
    ASSERT_TRUE(play->trainSound->playing());
    // The first call must leave the train where it is, because the sound has only just begun.
    play->updateTrainPos();
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 2000) << "waits while the sound is short of 4700 ms";
    // A sound that ends before 4700 ms would lock the train: its end starts it.
    play->trainSound->stop();
    // 11 steps to pass -2000 the first time, 3 for each of the other seven cars, 8 to run out.
    for (int i = 0; i < 39; ++i)
        play->updateTrainPos();
    // The whole pass takes 11 + 7 * 3 + 8 = 40 steps. After 39 the train is still moving, and the
    // next call is the one that parks it.
    EXPECT_TRUE(play->trainMoving);
    EXPECT_TRUE(play->trainFinishing);
    EXPECT_EQ(play->trainCars, 0);
    play->updateTrainPos();
    EXPECT_FALSE(play->trainMoving);
    // Parking restores the position, the car count and the flags together. A value left over would
    // spoil the next run.
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 1480);
    EXPECT_EQ(play->trainCars, 8);
    EXPECT_FALSE(play->trainFinishing);
    EXPECT_FALSE(play->startedMoving);
}

TEST_F(StageProps, TheTrainStepsAtTwentyFourPerSecondWhateverTheFrameRate) {
    auto play = onStage(*this, "philly");
    play->trainMoving = true;
    play->startedMoving = true;
    // With the sound gone and startedMoving set by hand, only the frame timing decides when the
    // train steps.
    play->trainSound.reset();
    for (int i = 0; i < 5; ++i)
        play->stageUpdateAfterScripts(0.01); // 0.05 s: one step at 1/24 s
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 1600);
    // 0.1 s holds two steps of 1/24 s, yet the train moves only 400, from 1600 to 1200. One call
    // makes at most one step and a long frame is not caught up.
    play->stageUpdateAfterScripts(0.1);
    EXPECT_DOUBLE_EQ(play->phillyTrain->x, 1200);
}

TEST_F(StageProps, TheLitWindowFadesWithTheBeatLength) {
    auto play = onStage(*this, "philly");
    // A beat divisible by four lights a window at full alpha, which is where the fade begins.
    beat(*play, 4);
    auto lit = play->phillyCityLights->members[size_t(play->curLight)];
    Conductor::crochet = 500;
    FlxG::elapsed = 0.1;
    play->stageUpdateAfterScripts(0.1);
    // The fade is the beat length in seconds times the frame time times 1.5: 0.5 * 0.1 * 1.5 =
    // 0.075, which leaves 0.925.
    EXPECT_NEAR(lit->alpha.get(), 1 - 0.5 * 0.1 * 1.5, 1e-9);
    // A script that empties the group leaves nothing to light or fade.
    play->phillyCityLights->members.clear();
    // Beat 8 would normally pick a new window, so both the picking and the fading meet the empty
    // group.
    beat(*play, 8);
    play->stageUpdateAfterScripts(0.1);
}

// The speed is a random 170 to 220 divided by the frame time, times 3. At 1/60 s that gives 30600
// to 39600. A frame time of zero or less cannot be divided by, so the update rate takes its place.
TEST_F(StageProps, TheCarCrossesAtAFrameTimedSpeedAndComesBack) {
    auto play = onStage(*this, "limo");
    struct Case {
        double frame, lowest, highest;
    } cases[] = {
        {1.0 / 60, 170 * 180.0, 220 * 180.0},
        {0, 170 * 3.0 * FlxG::getUpdateFramerate(), 220 * 3.0 * FlxG::getUpdateFramerate()},
        {-0.5, 170 * 3.0 * FlxG::getUpdateFramerate(), 220 * 3.0 * FlxG::getUpdateFramerate()},
    };
    for (const auto& c : cases) {
        // Puts the car back at its start with a new random height before each drive.
        play->resetFastCar();
        EXPECT_GE(play->fastCar->y, 140);
        EXPECT_LE(play->fastCar->y, 250);
        FlxG::elapsed = c.frame;
        play->fastCarDrive();
        EXPECT_FALSE(play->fastCarCanDrive);
        EXPECT_GE(play->fastCar->velocity.x, c.lowest) << c.frame;
        EXPECT_LE(play->fastCar->velocity.x, c.highest) << c.frame;
    }
    // Long enough for the car's timer to run out. The timer parks the car, allows the next drive
    // and clears its own pointer.
    run(2.1);
    EXPECT_TRUE(play->fastCarCanDrive);
    EXPECT_DOUBLE_EQ(play->fastCar->x, -12600);
    EXPECT_DOUBLE_EQ(play->fastCar->velocity.x, 0);
    EXPECT_FALSE(play->carTimer);
}

TEST_F(StageProps, LightningFlashesScaresAndWaitsEightToTwentyFourBeats) {
    // Both settings are on, since this test expects the white flash as well as the camera bump.
    ClientPrefs::flashing = true;
    ClientPrefs::camZooms = true;
    auto play = onStage(*this, "spooky");
    for (uint64_t seed : {3u, 9u, 27u}) {
        FlxG::random.setSeed(seed);
        play->curBeat = 30;
        // Read again for each seed: no frame runs between the strikes, so their bumps add up and
        // the third ends 0.045 above the start.
        const double zoom = play->camGame->zoom;
        play->lightningStrikeShit();
        EXPECT_EQ(play->lightningStrikeBeat, 30);
        EXPECT_GE(play->lightningOffset, 8);
        EXPECT_LE(play->lightningOffset, 24);
        EXPECT_EQ(play->halloweenBG->animation.name(), "halloweem bg lightning strike");
        EXPECT_DOUBLE_EQ(play->halloweenWhite->alpha.get(), 0.4);
        EXPECT_NEAR(play->camGame->zoom, zoom + 0.015, 1e-9);
    }
    // Gives the flash time to fade out completely.
    run(1);
    EXPECT_DOUBLE_EQ(play->halloweenWhite->alpha.get(), 0);
}

// Follows the run through its states: 1 while the pole passes, 2 once the dancers are gone, 3 and
// 4 while the limo returns, and 0 when it is ready again.
TEST_F(StageProps, ThePoleRunKillsTheHenchmenAndTheLimoRidesBack) {
    ClientPrefs::violence = true;
    auto play = onStage(*this, "limo");
    play->killHenchmen();
    ASSERT_EQ(play->limoKillingState, 1);
    EXPECT_TRUE(play->limoMetalPole->visible);
    EXPECT_EQ(Achievements::henchmenDeath, 1);
    EXPECT_EQ(FlxG::save.data.get("henchmenDeath").asInt(), 1);
    // A call during a run is ignored, so the count of deaths stays at 1.
    play->killHenchmen();
    EXPECT_EQ(Achievements::henchmenDeath, 1) << "once per run";

    std::vector<std::string> gore;
    bool corpseShown = false, corpseTwoShown = false;
    // The frame limit makes a run that gets stuck fail at the state check below instead of hanging
    // the test.
    for (int frame = 0; frame < 200 && play->limoKillingState == 1; ++frame) {
        play->stageUpdateAfterScripts(0.05);
        corpseShown |= play->limoCorpse->visible;
        corpseTwoShown |= play->limoCorpseTwo->visible;
        // The update may have just left state 1, and the light is tied to the pole, 180 to its
        // left, only during that state.
        if (play->limoKillingState == 1) {
            EXPECT_DOUBLE_EQ(play->limoLight->x, play->limoMetalPole->x - 180);
        }
        for (const auto& p : play->grpLimoParticles->members)
            if (p && p->animation.name().find("hench") == 0 &&
                std::find(gore.begin(), gore.end(), p->animation.name()) == gore.end())
                gore.push_back(p->animation.name());
    }
    // Each name is recorded once, in order of first appearance. The pole hits the dancers one
    // after another, and the first leg, arm and head come before the second set.
    EXPECT_EQ(gore, (std::vector<std::string>{"hench leg spin PINK", "hench arm spin PINK",
                                              "hench head spin PINK", "hench leg spin 2 PINK",
                                              "hench arm spin 2 PINK", "hench head spin 2 PINK"}));
    EXPECT_TRUE(corpseShown);
    EXPECT_TRUE(corpseTwoShown);
    ASSERT_EQ(play->limoKillingState, 2);
    EXPECT_FALSE(play->limoMetalPole->visible);
    for (const auto& d : play->grpLimoDancers->members)
        EXPECT_GE(d->x, 1.5 * FlxG::width);

    // A finished piece leaves the group.
    auto piece = play->grpLimoParticles->members.back();
    const int pieces = play->grpLimoParticles->length();
    // Ends the animation at once; the next update then has to remove the piece and destroy it.
    piece->animation.curAnim->finish();
    play->stageUpdateAfterScripts(0.01);
    EXPECT_EQ(play->grpLimoParticles->length(), pieces - 1);
    EXPECT_TRUE(piece->isDestroyed());

    for (int frame = 0; frame < 400 && play->limoKillingState != 0; ++frame) {
        play->stageUpdateAfterScripts(0.02);
        if (play->limoKillingState == 3) {
            EXPECT_GE(play->limoSpeed, 1000);
        }
        // From state 3 on the dancers ride with the limo. With the limo home at -150 they stand at
        // 130, 500, 870 and 1240, the same places they are given when the stage is built.
        for (int i = 0; i < 4 && play->limoKillingState > 2; ++i)
            EXPECT_DOUBLE_EQ(play->grpLimoDancers->members[size_t(i)]->x, play->bgLimo->x + 370 * i + 280);
    }
    EXPECT_EQ(play->limoKillingState, 0);
    EXPECT_DOUBLE_EQ(play->bgLimo->x, -150);

    // One long frame ends the glide home.
    play->limoKillingState = 4;
    // The limo is still 125 short of home. The glide has to end exactly on -150 and not merely
    // close to it, or the state would not return to 0.
    play->bgLimo->x = -275;
    play->stageUpdateAfterScripts(0.2);
    EXPECT_EQ(play->limoKillingState, 0);
    EXPECT_DOUBLE_EQ(play->bgLimo->x, -150);
}

// Each row takes away just one condition: the first has violence on but low quality, the second
// full quality but violence off.
TEST_F(StageProps, NoPoleRunInLowQualityOrWithoutViolence) {
    struct Case {
        bool low, violence;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        ClientPrefs::violence = c.violence;
        auto play = onStage(*this, "limo", c.low);
        play->killHenchmen();
        EXPECT_EQ(play->limoKillingState, 0);
        // Forces a state in the middle of a run to show that the update does not advance it
        // either, and not only that killHenchmen refuses to start.
        play->limoKillingState = 2;
        play->stageUpdateAfterScripts(0.1);
        EXPECT_EQ(play->limoKillingState, 2);
    }
    EXPECT_EQ(Achievements::henchmenDeath, 0);
}

TEST_F(StageProps, PerFrameLooksOfTheMallTheClubAndTheEvilSchool) {
    auto play = onStage(*this, "mall");
    play->heyTimer = 0.5;
    play->bottomBoppers->animation.play("hey");
    play->stageUpdateAfterScripts(0.3);
    EXPECT_EQ(play->bottomBoppers->animation.name(), "hey");
    // The first update leaves 0.2 on the timer. This one takes it below zero, so the idle
    // animation returns and the timer is set to exactly 0.
    play->stageUpdateAfterScripts(0.3);
    EXPECT_EQ(play->bottomBoppers->animation.name(), "Bottom Level Boppers Idle");
    EXPECT_DOUBLE_EQ(play->heyTimer, 0);

    play = onStage(*this, "balada");
    play->BaladaIsDark = true;
    play->stageUpdateBeforeScripts(0.01);
    EXPECT_DOUBLE_EQ(play->fundo1->alpha.get(), 0);
    EXPECT_DOUBLE_EQ(play->curti1->alpha.get(), 0);
    EXPECT_DOUBLE_EQ(play->balight->alpha.get(), 1);
    // The look follows the flag on each update in both directions, so clearing it is enough to
    // bring back the normal background and hide the light.
    play->BaladaIsDark = false;
    play->stageUpdateBeforeScripts(0.01);
    EXPECT_DOUBLE_EQ(play->fundo1->alpha.get(), 1);
    EXPECT_DOUBLE_EQ(play->balight->alpha.get(), 0);

    play = onStage(*this, "schoolEvil");
    play->bgGhouls->visible = true;
    play->bgGhouls->dance(true);
    play->stageUpdateAfterScripts(0.01);
    EXPECT_TRUE(play->bgGhouls->visible);
    // Jumps to the end of the animation. The ghouls stay visible while it plays and are hidden by
    // the first update after it has finished.
    play->bgGhouls->animation.curAnim->finish();
    play->stageUpdateAfterScripts(0.01);
    EXPECT_FALSE(play->bgGhouls->visible);
}
