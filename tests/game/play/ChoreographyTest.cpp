// Beats and steps: the beat gate, the dances and props on beats, and the songs' step tables.
#include "StageSupport.h"

#include "LuaRecorder.h"
#include "content/BGSprite.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"

#include <gtest/gtest.h>

using namespace playtest;
using talvi::Dynamic;

namespace {
using Choreography = PlayFixture;

// Sets both counters by hand and calls beatHit directly, so a test picks its beats without music
// or a running clock. Four steps make a beat and the step is the beat's first: beat 4 gives step
// 16.
void beat(PlayState& play, int n) {
    play.curBeat = n;
    play.curStep = n * 4;
    play.beatHit();
}

// The beat is rounded down from the step, so steps 2912 to 2915 all belong to beat 728 and 2916 is
// the first of beat 729.
void step(PlayState& play, int n) {
    play.curStep = n;
    play.curBeat = n / 4;
    play.stepHit();
}

// The name is replaced only after onStage has returned, so a song's step table can be tried on a
// freely chosen stage, without that song's chart.
std::shared_ptr<PlayState> songOn(PlayFixture& f, const std::string& song, const std::string& stage) {
    auto play = onStage(f, stage);
    play->curSong = song;
    return play;
}
} // namespace

TEST_F(Choreography, ABeatIsHandledOnceAndIconsPulseByParity) {
    auto play = onStage(*this, "stage");
    beat(*play, 7);
    // Odd beats shrink the first icon to 0.9 and swell the second to 1.1; beat 8 below swaps the
    // two.
    EXPECT_DOUBLE_EQ(play->iconP1->scale.x, 0.9);
    EXPECT_DOUBLE_EQ(play->iconP2->scale.x, 1.1);
    // Put back to 1 so that another pulse would show. Neither the repeated 7 nor the lower 5 may
    // move it.
    play->iconP1->scale.set(1, 1);
    beat(*play, 7);
    beat(*play, 5);
    EXPECT_DOUBLE_EQ(play->iconP1->scale.x, 1) << "a beat not above the last is ignored";
    beat(*play, 8);
    EXPECT_DOUBLE_EQ(play->iconP1->scale.x, 1.1);
    EXPECT_DOUBLE_EQ(play->iconP2->scale.x, 0.9);
    EXPECT_EQ(play->lastBeatHit, 8);
}

TEST_F(Choreography, TheCameraPulsesOnEveryFourthBeatWhileZooming) {
    ClientPrefs::camZooms = true;
    auto play = onStage(*this, "stage");
    play->camZooming = true;
    // Read before any beat, because the expected values are offsets from whatever zooms the screen
    // started with.
    const double game = play->camGame->zoom, hud = play->camHUD->zoom;
    beat(*play, 5);
    EXPECT_DOUBLE_EQ(play->camGame->zoom, game);
    // 8 is a multiple of four and 5 is not, so this is the first beat here that may pulse: 0.015
    // on the game camera and twice that on the HUD.
    beat(*play, 8);
    EXPECT_NEAR(play->camGame->zoom, game + 0.015, 1e-9);
    EXPECT_NEAR(play->camHUD->zoom, hud + 0.03, 1e-9);
}

TEST_F(Choreography, TheDanceFloorColourFollowsItsSpeed) {
    auto play = onStage(*this, "baladamedo");
    // The expected names fit a cycle of five floors. Speed 1 moves on every beat (13 % 5 = 3,
    // floor4), speed 2 every second beat (24 / 2 and 25 / 2 are both 12, 12 % 5 = 2, floor3) and
    // speed 3 every fourth (16 / 4 = 4, floor5). The row with speed 7 fits the pace of speed 2: 26
    // / 2 = 13, 13 % 5 = 3, floor4.
    struct Case {
        int speed, beat;
        const char* floor;
    } cases[] = {
        {1, 10, "floor1"}, {1, 13, "floor4"}, {3, 16, "floor5"}, {3, 20, "floor1"},
        {2, 24, "floor3"}, {2, 25, "floor3"}, {7, 26, "floor4"},
    };
    // One screen serves all the rows, so their beats have to rise: a beat not above the last one
    // handled is ignored, and the floor would keep the previous row's name.
    for (const auto& c : cases) {
        play->dancefvel = c.speed;
        beat(*play, c.beat);
        EXPECT_EQ(play->dancef->animation.name(), c.floor) << c.speed << " at " << c.beat;
    }
}

TEST_F(Choreography, StagePropsDanceOnTheirBeats) {
    auto play = onStage(*this, "baladamedovirus");
    beat(*play, 3);
    EXPECT_EQ(play->selvinevirus->animation.name(), "danceleft");
    beat(*play, 4);
    EXPECT_EQ(play->selvinevirus->animation.name(), "danceright");

    play = onStage(*this, "favela");
    play->pemrstate = 1;
    play->pemrin->animation.play("walk");
    beat(*play, 2);
    EXPECT_EQ(play->pemrin->animation.name(), "walk") << "a walking street character keeps walking";
    play->pemrstate = 2;
    beat(*play, 4);
    EXPECT_EQ(play->pemrin->animation.name(), "idle");
    play->pemrstate = 3;
    // State 3 dances on even beats only, so beat 5 still shows the idle animation left by beat 4.
    beat(*play, 5);
    EXPECT_EQ(play->pemrin->animation.name(), "idle") << "odd beats leave him";
    beat(*play, 6);
    EXPECT_EQ(play->pemrin->animation.name(), "dance");

    // A dance interval of 0 must not stop the beat.
    play->gfSpeed = 0;
    beat(*play, 7);
    EXPECT_EQ(play->lastBeatHit, 7);
}

TEST_F(Choreography, SongTablesActAtTheirSteps) {
    struct Case {
        const char* song;
        const char* stage;
        int step;
        double zoom; // expected defaultCamZoom afterwards; 0: the stage's
    } cases[] = {
        {"Fresher", "balada", 704, 0.65},
        {"Reboop", "balada", 633, 0.7},
        {"Earthquake", "floresta", 2096, 0.48},
        {"Rap-King", "balada", 2352, 0.6},
        {"Rap-King", "balada", 2368, 0.57},
        {"Virus", "baladamedovirus", 1556, 0.72},
        {"Loaded", "favelanoite", 828, 1.1},
        {"Blam", "favela", 1382, 0.8},
        {"blam", "favela", 1382, 0},
        {"Fresher", "balada", 705, 0},
    };
    // The last two rows are misses: the song's name in lower case, and a step one past Fresher's
    // entry at 704. Both must leave the stage's zoom alone. Each row gets a new screen, so no zoom
    // carries over.
    for (const auto& c : cases) {
        auto play = songOn(*this, c.song, c.stage);
        const double stageZoom = play->defaultCamZoom;
        step(*play, c.step);
        EXPECT_DOUBLE_EQ(play->defaultCamZoom, c.zoom > 0 ? c.zoom : stageZoom) << c.song << " " << c.step;
        EXPECT_EQ(play->lastStepHit, c.step);
    }
}

TEST_F(Choreography, SongTablesSetTheStageFlags) {
    auto play = songOn(*this, "Rap-King", "balada");
    step(*play, 960);
    EXPECT_TRUE(play->BaladaIsDark);
    EXPECT_TRUE(play->camGame->isFlashing());
    // The darkness set at step 960 lasts until this step clears it, so the pair has to be run in
    // this order.
    step(*play, 1216);
    EXPECT_FALSE(play->BaladaIsDark);

    play = songOn(*this, "Bittersweet", "baladamedo");
    step(*play, 256);
    EXPECT_EQ(play->spookersvel, 1);
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, 0.63);
    // The alpha is read after 2.5 s and not straight after the step, which leaves a gradual change
    // time to end.
    run(2.5);
    EXPECT_DOUBLE_EQ(play->dancef->alpha.get(), 1);

    play = songOn(*this, "Nightfall", "baladamedo");
    step(*play, 640);
    EXPECT_EQ(play->dancefvel, 3);
    EXPECT_EQ(play->spookersvel, 1);
}

TEST_F(Choreography, RapKingThrowsTheMicOnlyWhileThePlayerLeads) {
    // A health of exactly 1 already counts as leading; 0.5 does not.
    for (double health : {0.5, 1.0}) {
        auto play = songOn(*this, "Rap-King", "balada");
        play->health = health;
        step(*play, 2912); // beat 728
        EXPECT_EQ(play->angryDad, health >= 1) << health;
        // The next beat clears the flag, whether or not the step before had set it.
        step(*play, 2916); // beat 729
        EXPECT_FALSE(play->angryDad);
    }
}

TEST_F(Choreography, ShackleszLowersTheZoomOncePerStep) {
    auto play = songOn(*this, "Shacklesz", "favela");
    play->defaultCamZoom = 1;
    // Steps 1136 to 1149 are 14 steps, and together they lower the zoom by 0.07, or 0.005 a step
    // on average. A step handled twice would show in the sum.
    for (int s = 1136; s <= 1149; ++s)
        step(*play, s);
    step(*play, 1149); // handled already
    EXPECT_NEAR(play->defaultCamZoom, 1 - 0.07, 1e-9);
}

TEST_F(Choreography, BlamWalksTheStreetCharacterAndStopsHimAfterTheTween) {
    auto play = songOn(*this, "Blam", "favela");
    step(*play, 16);
    EXPECT_EQ(play->pemrstate, 1);
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, 0.7);
    // Changed by hand so that the next step has something to correct: while he walks, a step puts
    // the walking animation back.
    play->pemrin->animation.play("dance");
    step(*play, 17);
    EXPECT_EQ(play->pemrin->animation.name(), "walk");
    step(*play, 752);
    // Long enough for the tween begun at step 752 to end. Its end, not the step, sets state 2,
    // plays the stop animation and leaves him at x 1080.
    run(4.2);
    EXPECT_EQ(play->pemrstate, 2);
    EXPECT_EQ(play->pemrin->animation.name(), "stop");
    EXPECT_DOUBLE_EQ(play->pemrin->x, 1080);
    // Sent after 752 although it is lower, so this check counts on an earlier step still being
    // handled, unlike an earlier beat.
    step(*play, 656);
    EXPECT_TRUE(play->gfmedo);

    // The same name in lower case is another song.
    play = songOn(*this, "blam", "favela");
    step(*play, 16);
    EXPECT_EQ(play->pemrstate, 3);
}

TEST_F(Choreography, ATweenWhosePropIsGoneFinishesQuietly) {
    auto play = songOn(*this, "Blam", "favela");
    step(*play, 752);
    // Drops the screen's pointer while the tween is still under way. State 3 afterwards, not 2,
    // shows that the tween's end left the state alone.
    play->pemrin.reset();
    run(4.2);
    EXPECT_EQ(play->pemrstate, 3);
}

TEST_F(Choreography, EverySongTableRunsOnEveryStage) {
    const char* songs[] = {"Earthquake", "Fresher", "Reboop",    "Rap-King", "Bittersweet",
                           "Nightfall",  "Virus",   "Shacklesz", "Blam",     "Loaded"};
    // Songs are crossed with stages they were not made for, so the tables meet props that the
    // screen never created. Fifteen stages, ten songs and 2944 steps make 441,600 calls, and none
    // may fail on an absent prop.
    for (const char* stage :
         {"balada", "baladamedo", "baladamedovirus", "favela", "faveladia", "favelanoite", "floresta",
          "stage", "spooky", "philly", "limo", "mall", "mallEvil", "school", "schoolEvil"}) {
        auto play = onStage(*this, stage);
        for (const char* song : songs) {
            play->curSong = song;
            // The ten songs share one screen. Without this reset the beats of the next song would
            // lie below the last one handled and be ignored until they passed it.
            play->lastStepHit = -1;
            play->lastBeatHit = -1;
            for (int s = 1; s <= 2944; ++s)
                step(*play, s);
        }
        // Gives the tweens and timers that the tables started a few frames to run in.
        run(0.1);
        EXPECT_EQ(play->lastStepHit, 2944) << stage;
    }
}

TEST_F(Choreography, BeatsTellScriptsTheSectionAndItsTempo) {
    PlayState::SONG = chart({{false, {}}, {true, {}}});
    Dynamic second = PlayState::SONG.get("notes")[1]; // shares the chart's record
    second.set("changeBPM", true);
    second.set("bpm", 150);
    second.set("altAnim", true);
    auto play = start();
    auto lua = std::make_shared<KovarLua>(talvi::test::recorderScriptPath());
    // The recorder joins after the start, so the section values read below come from the beats
    // that follow.
    play->luaArray.push_back(lua);
    beat(*play, 2);
    EXPECT_EQ(talvi::test::globalValue(*lua, "mustHitSection"), Dynamic(false));
    beat(*play, 4); // step 16: the second section
    EXPECT_EQ(talvi::test::globalValue(*lua, "mustHitSection"), Dynamic(true));
    EXPECT_EQ(talvi::test::globalValue(*lua, "altAnim"), Dynamic(true));
    EXPECT_DOUBLE_EQ(Conductor::bpm, 150);
    EXPECT_EQ(talvi::test::globalValue(*lua, "curBpm"), Dynamic(150.0));
    // 60000 ms divided by 150 beats a minute is 400 ms a beat.
    EXPECT_EQ(talvi::test::globalValue(*lua, "crochet"), Dynamic(400.0));
}

TEST_F(Choreography, ASeededRunDrawsTheSameProps) {
    auto record = [this](const char* stage) {
        auto play = onStage(*this, stage);
        // Seeded after the stage is made, so that numbers drawn during the start cannot shift the
        // sequence that the beats draw from.
        FlxG::random.setSeed(2024);
        std::vector<double> seen;
        for (int b = 1; b <= 120; ++b) {
            beat(*play, b);
            seen.push_back(play->curLight);
            seen.push_back(play->trainCooldown);
            // A stage without the car adds 0, which keeps four values for each beat and so 480 for
            // each run.
            seen.push_back(play->fastCar ? play->fastCar->velocity.x : 0);
            seen.push_back(play->lightningOffset);
        }
        return seen;
    };
    // record runs twice for each stage, each time on a new screen with the same seed. Any draw
    // from another source of chance could make the two lists differ.
    for (const char* stage : {"philly", "limo", "spooky"})
        EXPECT_EQ(record(stage), record(stage)) << stage;
}
