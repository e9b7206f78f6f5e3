#include "GameState.h"
#include "HeadlessGame.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CustomFadeTransition.h"
#include "shell/MusicBeatState.h"
#include "shell/MusicBeatSubstate.h"

#include <gtest/gtest.h>

namespace {
// A screen that records its hooks.
struct Probe : MusicBeatState {
    static inline int made = 0;
    std::vector<int> steps, beats;
    Probe() { ++made; }
    void stepHit() override {
        steps.push_back(curStep);
        MusicBeatState::stepHit();
    }
    void beatHit() override { beats.push_back(curStep); }
};
struct OtherScreen : MusicBeatState {};
struct PlainScreen : FlxState {};

struct OverlayProbe : MusicBeatSubstate {
    std::vector<int> beats;
    void beatHit() override { beats.push_back(curStep); }
};

struct ClockFixture : ::testing::Test {
    void SetUp() override {
        talvi::test::resetGameState(); // 100 bpm: 150 ms steps
    }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(ClockFixture, StepsOfScreensAndOverlays) {
    struct Case {
        const char* name;
        std::vector<TempoChangeEntry> map;
        int noteOffset;
        double position;
        int screenStep, overlayStep;
    };
    const Case cases[] = {
        {"start", {}, 0, 0, 0, 0},
        {"note offset delays the screen only", {}, 20, 160, 0, 1},
        {"negative position", {}, 0, -10, -1, -1},
        {"countdown", {}, 0, -600, -4, -4},
        // At 200 bpm from step 32 at 4800 ms (75 ms steps).
        {"exactly at a change", {{32, 4800, 200}}, 0, 4800, 32, 32},
        {"just past a change", {{32, 4800, 200}}, 0, 4875, 33, 33},
        {"before a change", {{32, 4800, 200}}, 0, 4650, 31, 31},
    };
    for (const auto& c : cases) {
        Conductor::bpmChangeMap = c.map;
        // Past a change the step length is the new tempo's; before it the old one.
        Conductor::changeBPM(!c.map.empty() && c.position >= c.map[0].songTime ? c.map[0].bpm : 100);
        EXPECT_EQ(MusicBeatState::stepAt(c.position, c.noteOffset, false), c.screenStep) << c.name;
        if (std::string(c.name) == "exactly at a change") {
            // The overlay still uses the previous entry: 4800 ms at the new step length from 0.
            EXPECT_EQ(MusicBeatState::stepAt(c.position, 0, true), 64) << c.name;
        } else {
            EXPECT_EQ(MusicBeatState::stepAt(c.position, 0, true), c.overlayStep) << c.name;
        }
    }
}

TEST_F(ClockFixture, ScreenHooks) {
    struct Step {
        double position;
        std::vector<int> steps, beats; // raised by this update
    };
    const Step course[] = {
        {0, {}, {}},     // step 0 raises nothing
        {150, {1}, {}},  // the first stepHit
        {600, {4}, {4}}, // several steps in one frame: one stepHit with the final step
        {1050, {7}, {}}, // a skipped multiple of 4 raises no beat
        {-300, {}, {}},  // negative: no events
        {300, {2}, {}},  // a step back to a positive value raises stepHit
        {300, {}, {}},   // same step: nothing
    };
    auto screen = makeState<Probe>();
    for (const auto& s : course) {
        screen->steps.clear();
        screen->beats.clear();
        Conductor::songPosition = s.position;
        screen->update(1.0 / 60);
        EXPECT_EQ(screen->steps, s.steps) << s.position;
        EXPECT_EQ(screen->beats, s.beats) << s.position;
        EXPECT_EQ(screen->curBeat, int(std::floor(screen->curStep / 4.0)));
    }
}

TEST_F(ClockFixture, OverlayRaisesBeatsOnly) {
    auto overlay = std::make_shared<OverlayProbe>();
    const std::pair<double, std::vector<int>> course[] = {
        {150, {}}, {600, {4}}, {1200, {8}}, {1350, {}}, {-600, {}}};
    for (const auto& [pos, beats] : course) {
        overlay->beats.clear();
        Conductor::songPosition = pos;
        overlay->update(1.0 / 60);
        EXPECT_EQ(overlay->beats, beats) << pos;
    }
    EXPECT_EQ(overlay->curBeat, -1);
}

TEST(FadeGeometry, SizesFromTheCameraZoom) {
    struct Case {
        double zoom;
        int width, height;
        double x;
    };
    const Case cases[] = {
        {1, 1280, 720, 0},
        {0.5, 2560, 1440, -640},
        {1.3, 1280, 720, 0},
        {0.01, 25600, 14400, -12160},
        {std::nan(""), 1280, 720, 0}, // a zoom a script left NaN
    };
    for (const auto& c : cases) {
        auto g = CustomFadeTransition::geometry(c.zoom, 1280, 720);
        EXPECT_EQ(g.width, c.width) << c.zoom;
        EXPECT_EQ(g.height, c.height) << c.zoom;
        EXPECT_DOUBLE_EQ(g.x, c.x) << c.zoom;
    }
}

TEST_F(ClockFixture, FadeInCoursesDownAndCloses) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    auto screen = game.state<Probe>();
    ASSERT_TRUE(screen);
    auto fade = std::dynamic_pointer_cast<CustomFadeTransition>(screen->subState);
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->isTransIn);
    EXPECT_FALSE(fade->leTween);
    EXPECT_EQ(fade->transGradient->width, 1280);
    EXPECT_EQ(fade->transGradient->height, 720);
    EXPECT_EQ(fade->transBlack->height, 1120);
    EXPECT_NEAR(fade->transBlack->y, -400, 15); // covering the screen, within a frame of motion
    EXPECT_DOUBLE_EQ(fade->transBlack->y, fade->transGradient->y + fade->transGradient->height);
    game.frames(66); // a little over the second the fade lasts
    EXPECT_FALSE(screen->subState);
    EXPECT_NEAR(fade->transGradient->y, 770, 1e-6);
}

TEST_F(ClockFixture, ScreenUnderTheFadeHoldsItsStep) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    auto screen = game.state<Probe>();
    Conductor::songPosition = 1500; // step 10, passed while the fade-in is open
    game.frames(30);
    EXPECT_EQ(screen->curStep, 0);
    game.frames(40);
    EXPECT_EQ(screen->steps, std::vector<int>{10});
}

TEST_F(ClockFixture, SwitchFadesOutThenSwitchesOnce) {
    Probe::made = 0;
    FlxTransitionableState::skipNextTransOut = true;
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    auto first = game.state<Probe>();
    EXPECT_FALSE(first->subState); // skipNextTransOut: no fade-in, flag cleared
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
    MusicBeatState::resetState();
    game.frame();
    auto fade = std::dynamic_pointer_cast<CustomFadeTransition>(first->subState);
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->isTransIn);
    EXPECT_TRUE(fade->leTween);
    EXPECT_EQ(game.state<Probe>(), first); // nothing switches before the fade ends
    game.frames(45);
    auto second = game.state<Probe>();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDestroyed());
    game.frames(3);
    EXPECT_EQ(game.state<Probe>(), second); // the destroy of the old fade requested nothing more
    EXPECT_EQ(Probe::made, 2);
}

// The fade's callback lives in a static: once it has switched it must let go of the screen, or the
// screen outlives the game and is destroyed at process exit, after the managers it still uses.
TEST_F(ClockFixture, AFinishedSwitchKeepsNoHoldOnItsScreen) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frames(70);
    MusicBeatState::switchState(makeState<OtherScreen>());
    game.frames(50);
    std::weak_ptr<OtherScreen> other = game.state<OtherScreen>();
    ASSERT_FALSE(other.expired());
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<Probe>());
    game.frames(3);
    ASSERT_TRUE(game.state<Probe>());
    EXPECT_TRUE(other.expired());
}

TEST_F(ClockFixture, SkipTransInSwitchesAtOnce) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<OtherScreen>());
    EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
    game.frame();
    EXPECT_TRUE(game.state<OtherScreen>());
}

TEST_F(ClockFixture, SwitchRequestedWhileOneIsPendingIsIgnored) {
    std::vector<std::string> traces;
    talvi::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    for (bool skipFade : {false, true}) {
        talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
        game.frames(70);
        traces.clear();
        FlxTransitionableState::skipNextTransIn = skipFade;
        MusicBeatState::switchState(makeState<PlainScreen>());
        FlxTransitionableState::skipNextTransIn = true; // the ignored request must not keep its flag
        MusicBeatState::switchState(makeState<OtherScreen>());
        EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
        ASSERT_EQ(traces.size(), 1u) << skipFade;
        EXPECT_NE(traces[0].find("already on its way"), std::string::npos);
        game.frames(10);
        if (!skipFade) MusicBeatState::switchState(makeState<OtherScreen>()); // the fade still runs
        game.frames(60);
        EXPECT_TRUE(game.state<PlainScreen>()) << skipFade;
    }
    // The new screen takes requests again.
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<OtherScreen>());
    game.frame();
    FlxTransitionableState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<Probe>());
    game.frame();
    EXPECT_TRUE(game.state<Probe>());
    talvi::setTraceSink(nullptr);
}

TEST_F(ClockFixture, GetStateOfAPlainScreenIsNull) {
    talvi::test::HeadlessGame game([] { return makeState<PlainScreen>(); }, 60);
    game.frame();
    EXPECT_EQ(MusicBeatState::getState(), nullptr);
}

TEST_F(ClockFixture, NextCameraServesOneTransition) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frame();
    auto cam = std::make_shared<FlxCamera>();
    CustomFadeTransition::nextCamera = cam;
    CustomFadeTransition a(0.7, false);
    EXPECT_EQ(a.transBlack->cameras, std::vector<std::shared_ptr<FlxCamera>>{cam});
    EXPECT_EQ(a.transGradient->cameras, std::vector<std::shared_ptr<FlxCamera>>{cam});
    EXPECT_EQ(CustomFadeTransition::nextCamera, nullptr);
    CustomFadeTransition b(0.7, false);
    EXPECT_TRUE(b.transBlack->cameras.empty());
}

// The fade-out covers the screen when its callback runs; replaced early, it runs the callback at
// once and its tween, cancelled, never runs it again.
TEST_F(ClockFixture, FadeOutCoversThenHandsOver) {
    talvi::test::HeadlessGame game([] { return makeState<OtherScreen>(); }, 60);
    game.frames(70); // past the fade-in
    auto screen = game.state<OtherScreen>();
    ASSERT_TRUE(screen);

    struct Seen {
        int calls = 0;
        double gradientY = 0, blockTop = 0, blockBottom = 0;
    };
    auto seen = std::make_shared<Seen>();
    auto fade = std::make_shared<CustomFadeTransition>(0.7, false);
    CustomFadeTransition::finishCallback = [seen, weak = std::weak_ptr<CustomFadeTransition>(fade)] {
        ++seen->calls;
        if (auto f = weak.lock()) {
            seen->gradientY = f->transGradient->y;
            seen->blockTop = f->transBlack->y;
            seen->blockBottom = f->transBlack->y + f->transBlack->height;
        }
    };
    screen->openSubState(fade);
    game.frames(50);
    EXPECT_EQ(seen->calls, 1);
    EXPECT_NEAR(seen->gradientY, 770, 1e-6);
    EXPECT_NEAR(seen->blockTop, -350, 1e-6);
    EXPECT_NEAR(seen->blockBottom, 770, 1e-6);

    auto early = std::make_shared<CustomFadeTransition>(0.7, false);
    screen->openSubState(early); // destroying the finished one runs the callback again
    game.frames(10);
    seen->calls = 0;
    screen->openSubState(std::make_shared<OverlayProbe>()); // replaces the running fade-out
    game.frames(2);
    EXPECT_EQ(seen->calls, 1);
    game.frames(60);
    EXPECT_EQ(seen->calls, 1);
    CustomFadeTransition::finishCallback = nullptr;
}

// A switch that cannot be carried out opens no fade-out: the screen is never left covered.
TEST_F(ClockFixture, ImpossibleSwitchLeavesTheScreenUncovered) {
    talvi::test::HeadlessGame game([] { return makeState<Probe>(); }, 60);
    game.frames(70);
    auto screen = game.state<Probe>();
    ASSERT_TRUE(screen);
    MusicBeatState::switchState(nullptr);
    game.frame();
    EXPECT_FALSE(screen->subState);

    auto handMade = std::make_shared<OtherScreen>(); // not made through makeState: no way to rebuild it
    FlxG::switchState(handMade);
    game.frames(70);
    ASSERT_EQ(game.state<OtherScreen>(), handMade);
    MusicBeatState::resetState();
    game.frames(60);
    EXPECT_EQ(game.state<OtherScreen>(), handMade);
    EXPECT_FALSE(handMade->subState);
}
