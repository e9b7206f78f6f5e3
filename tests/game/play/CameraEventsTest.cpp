// Camera targets per section and stage, the tutorial's zoom tweens, and the built-in chart events.
#include "FlowSupport.h"

#include "LuaRecorder.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTween.h"

#include <cmath>

using namespace playtest;
using talvi::Dynamic;

namespace {
using Camera = PlayFixture;
using Events = PlayFixture;
using EventScripts = TempFolderFixture;

// The chart is stored before `start()` because the screen is built from it. On return the song has
// started, so the tests can call camera and event methods on a screen with its characters and
// music in place.
std::shared_ptr<PlayState> startPlaying(PlayFixture& f, Dynamic chart = flowtest::twoNoteChart()) {
    PlayState::SONG = std::move(chart);
    auto play = f.start();
    flowtest::runUntilStarted(f, play);
    return play;
}

// Puts a character's midpoint at (x, y) with camera offsets [10, 20].
void placeAt(Character& c, double x, double y) {
    c.x = x - c.width / 2;
    c.y = y - c.height / 2;
    c.cameraPosition = {10, 20};
}

// Keeps the arguments of the recorded "onEvent" calls in the order they were made and drops the
// other callbacks, so the result can be counted and indexed by event.
std::vector<Dynamic> eventsRaised(KovarLua& host) {
    std::vector<Dynamic> out;
    const Dynamic calls = talvi::test::recordedCalls(host);
    for (const auto& c : calls.elements())
        if (c.get("event").asString() == "onEvent") out.push_back(c.get("args"));
    return out;
}
} // namespace

TEST_F(Camera, TargetsFollowTheCharacterTheStageAndTheOffsets) {
    struct Case {
        const char* stage;
        bool opponent;
        double x, y;
    };
    // Points for an opponent centred at (400, 300) and a player at (800, 400), both with offsets
    // [10, 20]. Against the player's point on "stage", "limo" lies 200 further left, "mall" 100
    // higher, and the two school stages 100 further left and 100 higher.
    const Case cases[] = {
        {"stage", true, 560, 220}, {"stage", false, 690, 320},  {"limo", false, 490, 320},
        {"mall", false, 690, 220}, {"school", false, 590, 220}, {"schoolEvil", false, 590, 220},
    };
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + (c.opponent ? " opponent" : " player"));
        // Only the name changes between rows; the stage built at the start stays, so the name
        // alone has to decide the target.
        PlayState::curStage = c.stage;
        placeAt(*play->dad, 400, 300);
        placeAt(*play->boyfriend, 800, 400);
        play->moveCamera(c.opponent);
        EXPECT_NEAR(play->camFollow->x, c.x, 1e-9);
        EXPECT_NEAR(play->camFollow->y, c.y, 1e-9);
    }
}

TEST_F(Camera, AGirlfriendSectionWinsOverAPlayerSectionAndAMissingOneChangesNothing) {
    Dynamic song = flowtest::twoNoteChart();
    Dynamic section = song.get("notes").at(0); // shares the record
    section.set("gfSection", true);
    auto play = startPlaying(*this, song);
    placeAt(*play->gf, 640, 200);
    play->moveCameraSection(0);
    // The midpoint (640, 200) plus the offsets [10, 20], with no shift for the stage.
    EXPECT_NEAR(play->camFollow->x, 650, 1e-9);
    EXPECT_NEAR(play->camFollow->y, 220, 1e-9);
    play->moveCameraSection(5);
    EXPECT_NEAR(play->camFollow->x, 650, 1e-9);
}

TEST_F(Camera, TheTutorialTweensTheZoomUnlessItStandsAtTheComparisonValue) {
    struct Case {
        bool opponent;
        double zoom;
        bool tweens;
        double target;
    };
    // The comparison value depends on the side: 1.3 for the opponent and 1 for the player. The
    // rows that stand on it expect no tween, and their `target` is not read.
    const Case cases[] = {
        {true, 1.05, true, 0.7},
        {true, 1.3, false, 0},
        {false, 1.05, true, 0.8},
        {false, 1, false, 0},
    };
    Dynamic song = flowtest::twoNoteChart();
    song.set("song", "Tutorial");
    auto play = startPlaying(*this, song);
    play->isCameraOnForcedPos = true; // the beats leave the camera to the test
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opponent ? "opponent" : "player") + " at " + std::to_string(c.zoom));
        // A tween left from the row before would block the new one, so each row starts with none.
        if (play->cameraTwn) play->cameraTwn->cancel();
        play->cameraTwn.reset();
        play->camZooming = false;
        play->camGame->zoom = c.zoom;
        play->moveCamera(c.opponent);
        ASSERT_EQ(bool(play->cameraTwn), c.tweens);
        if (!c.tweens) continue;
        auto running = play->cameraTwn;
        // At 1.05 the other side would start a tween of its own, since that is neither 1.3 nor 1.
        // Only the running tween holds it back.
        play->moveCamera(!c.opponent); // no second tween while one runs
        EXPECT_EQ(play->cameraTwn, running);
        // `stepCrochet` is in milliseconds and the tween's duration in seconds: steps of 150 would
        // give 4 * 150 / 1000 = 0.6.
        EXPECT_NEAR(running->duration, Conductor::stepCrochet * 4 / 1000, 1e-9);
        run(running->duration + 0.1);
        EXPECT_FALSE(play->cameraTwn);
        EXPECT_NEAR(play->camGame->zoom, c.target, 1e-6);
    }
}

TEST_F(Camera, SnapAndFadeCancel) {
    auto play = startPlaying(*this);
    play->snapCamFollowToPos(100, 200);
    EXPECT_EQ(play->camFollow->x, 100);
    EXPECT_EQ(play->camFollowPos->x, 100);
    EXPECT_EQ(play->camFollowPos->y, 200);

    // No frame runs after this, so the five-second fade is still going when it is cancelled. The
    // local `fade` keeps the tween within reach once the music has let go of it.
    FlxG::sound.music->fadeOut(5, 0);
    auto fade = FlxG::sound.music->fadeTween;
    ASSERT_TRUE(fade);
    play->cancelFadeTween();
    EXPECT_FALSE(FlxG::sound.music->fadeTween);
    EXPECT_TRUE(fade->cancelled());
    // Held here and put back at the end, because the front end is global and the screen is still
    // using its music.
    auto music = FlxG::sound.music;
    FlxG::sound.music.reset();
    play->cancelFadeTween(); // no music: nothing to do
    FlxG::sound.music = music;
}

TEST_F(Events, AddCameraZoomBumpsBothBelowTheLimitOnly) {
    struct Case {
        const char* v1;
        const char* v2;
        bool setting;
        double zoom, world, hud;
    };
    // Empty or unreadable values fall back to 0.015 for the game camera and 0.03 for the HUD. In
    // the 1.35 row the HUD stands at 1 and still gets nothing, so the game camera's zoom decides
    // for both.
    const Case cases[] = {
        {"", "", true, 1.05, 0.015, 0.03},     {"0.1", "0.2", true, 1.05, 0.1, 0.2},
        {"abc", "x", true, 1.05, 0.015, 0.03}, {"", "", true, 1.35, 0, 0},
        {"", "", false, 1.05, 0, 0},
    };
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.v1) + "|" + c.v2);
        ClientPrefs::camZooms = c.setting;
        play->camGame->zoom = c.zoom;
        // Back to 1 for each row, or the bumps would add up.
        play->camHUD->zoom = 1;
        play->triggerEventNote("Add Camera Zoom", c.v1, c.v2);
        EXPECT_NEAR(play->camGame->zoom, c.zoom + c.world, 1e-9);
        EXPECT_NEAR(play->camHUD->zoom, 1 + c.hud, 1e-9);
    }
}

TEST_F(Events, TargetWordsPickTheCharacterOfEachEvent) {
    enum Who { BF, GF, DAD };
    struct Case {
        const char* event;
        const char* target;
        Who who;
    };
    // "Play Animation" trims its target, so " GF " finds the girlfriend. "Alt Idle Animation" does
    // not, so " bf" is no known word and falls through to the opponent, as do numbers other than 1
    // and 2.
    const Case cases[] = {
        {"Alt Idle Animation", "BF", BF},   {"Alt Idle Animation", "girlfriend", GF},
        {"Alt Idle Animation", " bf", DAD}, {"Alt Idle Animation", "1", BF},
        {"Alt Idle Animation", "2", GF},    {"Alt Idle Animation", "7", DAD},
        {"Play Animation", " GF ", GF},     {"Play Animation", "2", GF},
        {"Play Animation", "1", BF},        {"Play Animation", "3", DAD},
        {"Play Animation", "", DAD},
    };
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " '" + c.target + "'");
        // In the order of `Who`, so that `c.who` can index the array.
        std::shared_ptr<Character> chars[] = {play->boyfriend, play->gf, play->dad};
        for (const auto& ch : chars) {
            ch->idleSuffix.clear();
            ch->specialAnim = false;
        }
        // The two events take their values the other way round: here the target comes first, there
        // the animation does.
        if (std::string(c.event) == "Alt Idle Animation") {
            play->triggerEventNote(c.event, c.target, "-alt");
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(chars[i]->idleSuffix, i == c.who ? "-alt" : "");
        } else {
            play->triggerEventNote(c.event, "singLEFT", c.target);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(chars[i]->specialAnim, i == c.who);
            EXPECT_EQ(chars[c.who]->animation.name(), "singLEFT");
        }
    }
}

TEST_F(Events, HeyCheersTheChosenAndItsTime) {
    struct Case {
        const char* v1;
        const char* v2;
        bool gf, bf;
        double time;
    };
    // The first value is trimmed, and an empty one means both characters. A time that is
    // unreadable or not above zero, such as "abc" or "-1", becomes 0.6.
    const Case cases[] = {
        {"GF ", "-1", true, false, 0.6},
        {"0", "2", false, true, 2},
        {"", "", true, true, 0.6},
        {"girlfriend", "abc", true, false, 0.6},
    };
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.v1) + "|" + c.v2);
        // The rows share the characters, so a flag or timer left from an earlier cheer would pass
        // for the result of this one.
        play->gf->heyTimer = play->boyfriend->heyTimer = 0;
        play->gf->specialAnim = play->boyfriend->specialAnim = false;
        play->triggerEventNote("Hey!", c.v1, c.v2);
        EXPECT_EQ(play->gf->specialAnim, c.gf);
        EXPECT_EQ(play->boyfriend->specialAnim, c.bf);
        if (c.gf) {
            EXPECT_EQ(play->gf->animation.name(), "cheer");
            EXPECT_DOUBLE_EQ(play->gf->heyTimer, c.time);
        }
        if (c.bf) {
            EXPECT_EQ(play->boyfriend->animation.name(), "hey");
            EXPECT_DOUBLE_EQ(play->boyfriend->heyTimer, c.time);
        }
    }
}

TEST_F(Events, CameraFollowPosHoldsAndReleases) {
    struct Case {
        const char* v1;
        const char* v2;
        bool held;
        double x, y;
    };
    // The order of the rows matters, as they share one screen. One readable value is enough to
    // hold the camera, and the other then counts as 0. The last row releases it without moving the
    // target, so it still expects the (0, 5) of the row before.
    const Case cases[] = {{"100", "", true, 100, 0}, {"abc", "5", true, 0, 5}, {"", "", false, 0, 5}};
    auto play = startPlaying(*this);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.v1) + "|" + c.v2);
        play->triggerEventNote("Camera Follow Pos", c.v1, c.v2);
        EXPECT_EQ(play->isCameraOnForcedPos, c.held);
        EXPECT_EQ(play->camFollow->x, c.x);
        EXPECT_EQ(play->camFollow->y, c.y);
    }
}

TEST_F(Events, ScreenShakeNeedsADurationAndAnIntensity) {
    struct Case {
        const char* v1;
        const char* v2;
        bool world, hud;
    };
    // The first value shakes the game camera and the second the HUD, each as "duration, intensity"
    // with spaces allowed. The last two rows go through the ways to fail: no intensity, a zero
    // intensity, a zero duration and text that is no number.
    const Case cases[] = {
        {"0.2, 0.01", "", true, false},
        {"", " 0.5 ,0.02", false, true},
        {"1", "1,0", false, false},
        {"0,0.1", "x,y", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.v1) + "|" + c.v2);
        // A new screen for each row: no frames run in between, so a shake from the row before
        // would still be on.
        auto play = startPlaying(*this);
        play->triggerEventNote("Screen Shake", c.v1, c.v2);
        EXPECT_EQ(play->camGame->isShaking(), c.world);
        EXPECT_EQ(play->camHUD->isShaking(), c.hud);
    }
}

TEST_F(Events, SetGfSpeedReadsAWholeNumberAndNeverZero) {
    struct Case {
        const char* v1;
        int speed;
    };
    auto play = startPlaying(*this);
    // Text that is no number gives 1, and so does 0. "0x3" is read as hexadecimal, and "4.9" loses
    // its fraction instead of being rounded up.
    for (const Case c :
         {Case{"2", 2}, Case{"abc", 1}, Case{"", 1}, Case{"0", 1}, Case{"0x3", 3}, Case{"4.9", 4}}) {
        SCOPED_TRACE(c.v1);
        play->triggerEventNote("Set GF Speed", c.v1, "");
        EXPECT_EQ(play->gfSpeed, c.speed);
    }
}

TEST_F(Events, ChangeScrollSpeedScalesTheChartSpeedAtOnceOrOverTime) {
    Dynamic song = flowtest::twoNoteChart();
    song.set("speed", 1.5);
    ClientPrefs::gameplaySettings["scrollspeed"] = 2.0;
    auto play = startPlaying(*this, song);
    play->triggerEventNote("Change Scroll Speed", "2", "");
    // Chart speed times the player's setting times the event's value: 1.5 * 2 * 2 = 6. The next
    // call has an empty value, which counts as 1, and an unreadable duration, which counts as
    // none, so the speed is 3 at once.
    EXPECT_DOUBLE_EQ(play->songSpeed, 1.5 * 2 * 2);
    play->triggerEventNote("Change Scroll Speed", "", "abc");
    EXPECT_DOUBLE_EQ(play->songSpeed, 1.5 * 2);

    play->triggerEventNote("Change Scroll Speed", "3", "1");
    auto first = play->songSpeedTween;
    ASSERT_TRUE(first);
    run(0.5);
    // This one starts at 0.5 seconds and ends at 2.5, while the first ends at 1. Both write the
    // speed for a while, but the later one has the last word, so the run to 2.7 ends at 1.5 * 2 *
    // 1 = 3.
    play->triggerEventNote("Change Scroll Speed", "1", "2"); // the running one is not cancelled
    EXPECT_FALSE(first->cancelled());
    EXPECT_NE(play->songSpeedTween, first);
    run(2.2);
    EXPECT_FALSE(play->songSpeedTween);
    EXPECT_NEAR(play->songSpeed, 1.5 * 2, 1e-9);
}

TEST_F(Events, StrobeLightsTurnOnSwapAndOff) {
    auto play = startPlaying(*this);
    ASSERT_TRUE(play->strobeLightsBlack);
    // With the overlay hidden, the first light has to fade it in and tween the characters'
    // colours; the second light below finds it showing and does neither.
    play->strobeLightsBlack->alpha = 0;
    play->triggerEventNote("Strobe Lights", "1", "");
    EXPECT_EQ(play->curLightEvent, 1);
    EXPECT_TRUE(play->strobeLightsBlackTween);
    // The elements of a braced list must share one type here, hence the explicit conversion of the
    // first.
    for (const auto& c : {std::shared_ptr<Character>(play->boyfriend), play->gf, play->dad})
        EXPECT_TRUE(c->colorTween);
    run(1.1);
    EXPECT_EQ(play->strobeLightsBlack->alpha, 1);
    EXPECT_FALSE(play->strobeLightsBlackTween);
    EXPECT_EQ(play->boyfriend->color, 0xFF31A2FDu);
    EXPECT_FALSE(play->boyfriend->colorTween);

    // Another light while the overlay shows: the colour at once.
    play->triggerEventNote("Strobe Lights", "2", "");
    EXPECT_EQ(play->curLightEvent, 2);
    for (const auto& c : {std::shared_ptr<Character>(play->boyfriend), play->gf, play->dad}) {
        EXPECT_EQ(c->color, 0xFF31FD8Cu);
        EXPECT_FALSE(c->colorTween);
    }
    // Above 5: a random light other than the one shown.
    for (int i = 0; i < 10; ++i) {
        // Read anew before each call, as the light changes every time. Ten rounds are needed
        // because the choice is random: an even pick from all five would still miss the shown
        // light in every round about 11 times in 100.
        const int shown = play->curLightEvent;
        play->triggerEventNote("Strobe Lights", "9", "");
        EXPECT_GE(play->curLightEvent, 1);
        EXPECT_LE(play->curLightEvent, 5);
        EXPECT_NE(play->curLightEvent, shown);
    }
    // The same light again turns everything off.
    play->triggerEventNote("Strobe Lights", std::to_string(play->curLightEvent), "");
    EXPECT_EQ(play->curLightEvent, 0);
    EXPECT_EQ(play->curLight, 0);
    run(1.1);
    EXPECT_EQ(play->strobeLightsBlack->alpha, 0);
    EXPECT_EQ(play->dad->color, 0xFFFFFFFFu);
    play->triggerEventNote("Strobe Lights", "", ""); // already off: stays off
    EXPECT_EQ(play->curLightEvent, 0);
}

TEST_F(Events, ChangeCharacterSwapsTheSlotAndKeepsTheOldOneHidden) {
    auto play = startPlaying(*this);
    // The slot will point to the new character, so the old one is kept here to be looked at after
    // the swap.
    auto oldDad = play->dad;
    play->triggerEventNote("Change Character", "dad", "spooky");
    ASSERT_EQ(play->dad->curCharacter, "spooky");
    EXPECT_FALSE(oldDad->visible);
    EXPECT_TRUE(play->dad->visible);
    // A preloaded character waits at an alpha of 0.00001, so the swap has to bring it up to full.
    EXPECT_EQ(play->dad->alpha, 1);
    EXPECT_EQ(play->iconP2->getCharacter(), play->dad->healthIcon);

    // An opponent named "gf..." hides the girlfriend; leaving it shows her again.
    play->triggerEventNote("Change Character", "opponent", "gf");
    // The girlfriend's own slot is untouched; only her visibility changes.
    EXPECT_FALSE(play->gf->visible);
    // "1" is the opponent in this event, whereas in "Play Animation" and "Alt Idle Animation" it
    // is the player.
    play->triggerEventNote("Change Character", "1", "dad");
    EXPECT_TRUE(play->gf->visible);
    EXPECT_EQ(play->dad->curCharacter, "dad");
    EXPECT_TRUE(play->dad->visible);
    auto shownDad = play->dad;

    // "Dad" is no word of the slot: read as a number, it gives none, so the player.
    const auto oldBf = play->boyfriend;
    play->triggerEventNote("Change Character", "Dad", "pocho");
    EXPECT_EQ(play->boyfriend->curCharacter, "pocho");
    EXPECT_FALSE(oldBf->visible);
    // Compared by pointer, which shows that the opponent was not even replaced by another copy of
    // the same character.
    EXPECT_EQ(play->dad, shownDad);
}

TEST_F(EventScripts, EveryEventReachesTheScriptsAndSlotNamesAreSetAlways) {
    // The script has to be on disk before the screen starts, as that is when it is loaded.
    script("mods/scripts/rec.lua");
    auto play = startPlaying(*this);
    ASSERT_EQ(play->luaArray.size(), 1u);
    auto& host = *play->luaArray[0];
    // Drops what was recorded while the song was starting, so the three events below are the only
    // ones counted.
    talvi::test::clearRecords(host);
    play->triggerEventNote("Some Mod Event", "a", "b");
    play->triggerEventNote("", "", "");
    play->triggerEventNote("Change Character", "1", play->dad->curCharacter); // the same: no swap
    auto raised = eventsRaised(host);
    ASSERT_EQ(raised.size(), 3u);
    // The name comes first, then the two values. An event with an empty name is passed on just the
    // same.
    EXPECT_EQ(raised[0].toString(), "[Some Mod Event,a,b]");
    EXPECT_EQ(raised[1].toString(), "[,,]");
    EXPECT_EQ(talvi::test::globalValue(host, "dadName"), Dynamic(play->dad->curCharacter));
}

TEST_F(EventScripts, MoveCameraTellsTheScriptsWhoTookIt) {
    script("mods/scripts/rec.lua");
    Dynamic song = flowtest::twoNoteChart();
    Dynamic sections = song.get("notes"); // shares the list
    // Cloned because `at` hands out the shared record: pushed without a copy, all three sections
    // would be one, and each flag set below would show in all of them. The clones must also be
    // made before the flags are set.
    sections.push(sections.at(0).clone());
    sections.push(sections.at(0).clone());
    Dynamic first = sections.at(0), third = sections.at(2);
    // Section 0 now belongs to the opponent, section 1 stays the player's, and section 2 goes to
    // the girlfriend.
    first.set("mustHitSection", false);
    third.set("gfSection", true);
    auto play = startPlaying(*this, song);
    auto& host = *play->luaArray[0];
    talvi::test::clearRecords(host);
    // No frames run between the calls, so the song itself cannot add a camera move to the record.
    for (int i = 0; i < 3; ++i)
        play->moveCameraSection(i);
    std::vector<std::string> who;
    const Dynamic calls = talvi::test::recordedCalls(host);
    for (const auto& c : calls.elements())
        if (c.get("event").asString() == "onMoveCamera") who.push_back(c.get("args").at(0).asString());
    // Comparing the whole list also checks the order, and that each section raised exactly one
    // call.
    EXPECT_EQ(who, (std::vector<std::string>{"dad", "boyfriend", "gf"}));
}
