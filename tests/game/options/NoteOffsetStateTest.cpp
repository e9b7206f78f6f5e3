/*
 * Drives the calibration screen frame by frame with key presses and injected mouse events, then
 * checks the saved settings against the texts and sprites that show them. The screen has two
 * modes: it opens on the combo offsets, and ENTER switches to the note delay, with a time bar in
 * place of the combo sprites. The four numbers of ClientPrefs::comboOffset run rating x, rating y,
 * numbers x, numbers y, with positive y meaning up. The settings, Conductor and FlxG are global,
 * so a test that needs special values stores them before enter() builds the screen.
 */
#include "OptionsFixture.h"

#include "content/BGSprite.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSound.h"
#include "engine/ui/EngineLinks.h"
#include "options/NoteOffsetState.h"
#include "options/OptionsState.h"
#include "shell/Alphabet.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include <SDL_events.h>

using options::NoteOffsetState;

// Adds mouse input to the options fixture, plus short ways to read the offsets, the four text
// lines and the hit areas of the sprites.
class Calibration : public OptionsTest {
  public:
    std::shared_ptr<NoteOffsetState> enter() {
        talvi::connectEngineModules();
        // The mouse is global and may still hold a button or position from an earlier test. The
        // drags pass sprite positions straight in as event positions, so no letterbox mapping may
        // lie between the two.
        FlxG::mouse.reset();
        FlxG::mouse.letterbox = nullptr;
        Paths::setCurrentLevel("shared"); // as the switch from the root menu leaves it
        return screen<NoteOffsetState>();
    }
    void mouse(SDL_EventType type, double x, double y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // SDL events carry whole pixels, so fractions are cut off. A drag still covers its
            // full distance when dx and dy are whole and the positions are not negative: 408.5 to
            // 438.5 becomes 408 to 438, still 30.
            e.motion.x = int(x), e.motion.y = int(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(x), e.button.y = int(y);
        }
        // The event only reaches the screen when a frame runs, so callers follow this with
        // frames().
        game().game().injectEvent(e);
    }
    // Presses at `from`, moves by (dx, dy) and releases, one frame each.
    void drag(FlxPoint from, double dx, double dy) {
        mouse(SDL_MOUSEMOTION, from.x, from.y);
        mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        // The press needs a frame of its own, so that the screen has picked up the sprite before
        // the pointer moves.
        frames(1);
        mouse(SDL_MOUSEMOTION, from.x + dx, from.y + dy);
        frames(1);
        mouse(SDL_MOUSEBUTTONUP, from.x + dx, from.y + dy);
        frames(1);
    }
    static std::vector<int> offsets() { return ClientPrefs::comboOffset; }
    static std::string line(const NoteOffsetState& s, int i) {
        return s.dumbTexts->members[size_t(i)]->text();
    }
    static bool inside(const FlxSprite& s, FlxPoint p) {
        return NoteOffsetState::within(p, s.x, s.y, s.width, s.height);
    }
};

TEST_F(Calibration, OpensInComboModeWithTheDefaults) {
    // Seeded so that the check for an empty map below proves that entering the screen cleared it.
    Conductor::bpmChangeMap = {{0, 0, 100}, {32, 2000, 200}};
    auto s = enter();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->changeModeText->text(), "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >");
    EXPECT_TRUE(FlxG::mouse.visible());
    const char* lines[] = {"Rating Offset:", "[0, 0]", "Numbers Offset:", "[0, 0]"};
    // A value sits 30 below its heading, and the second pair 84 below the first: 48 + 84 = 132 and
    // 78 + 84 = 162.
    const double heights[] = {48, 78, 132, 162};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line(*s, i), lines[i]);
        EXPECT_DOUBLE_EQ(s->dumbTexts->members[size_t(i)]->y, heights[i]);
    }
    EXPECT_TRUE(Conductor::bpmChangeMap.empty()) << "a chart's tempo changes do not reach the loop";
    EXPECT_DOUBLE_EQ(Conductor::bpm, 128);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("offsetSong"), std::string::npos);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_DOUBLE_EQ(s->camGame->scroll.x, 120);
    EXPECT_DOUBLE_EQ(s->camGame->scroll.y, 130);
    EXPECT_EQ(FlxG::camera, s->camGame);
    EXPECT_TRUE(s->persistentUpdate);
    EXPECT_FALSE(s->timeBar->visible);
    EXPECT_DOUBLE_EQ(s->timeBar->numDivisions, 800);
    EXPECT_DOUBLE_EQ(s->coolText->x, 1280 * 0.35);
    // coolText has a position but is not among the screen's members, so the screen neither updates
    // nor draws it as one.
    EXPECT_FALSE(s->members.end() != std::find(s->members.begin(), s->members.end(), s->coolText));
    EXPECT_EQ(s->comboNums->length(), 3);
}

TEST_F(Calibration, ComboKeysStepOnceOrTenWithShift) {
    // Arrow keys change the first two numbers and WASD the last two. Opposite keys in one frame
    // cancel out (-1 + 1 = 0), and keys of both groups count together: D, S and DOWN give {0, -1,
    // 1, -1}.
    struct Case {
        std::vector<int> keys;
        bool shift;
        std::vector<int> expected;
    } cases[] = {
        {{FlxKey::RIGHT}, true, {10, 0, 0, 0}},
        {{FlxKey::UP}, false, {0, 1, 0, 0}},
        {{FlxKey::LEFT, FlxKey::RIGHT}, false, {0, 0, 0, 0}},
        {{FlxKey::A, FlxKey::W}, true, {0, 0, -10, 10}},
        {{FlxKey::D, FlxKey::S, FlxKey::DOWN}, false, {0, -1, 1, -1}},
    };
    for (const auto& c : cases) {
        // The test framework runs these once per test, so the loop calls them itself to start
        // every case from the defaults.
        TearDown();
        SetUp();
        auto s = enter();
        // Shift goes down before the direction keys and comes up after them, so it is held in the
        // frame that reads them.
        if (c.shift) down(FlxKey::SHIFT);
        for (int k : c.keys)
            down(k);
        frames(1);
        for (int k : c.keys)
            up(k);
        frames(1);
        if (c.shift) up(FlxKey::SHIFT);
        EXPECT_EQ(offsets(), c.expected);
        EXPECT_EQ(line(*s, 1),
                  "[" + std::to_string(c.expected[0]) + ", " + std::to_string(c.expected[1]) + "]");
        EXPECT_EQ(line(*s, 3),
                  "[" + std::to_string(c.expected[2]) + ", " + std::to_string(c.expected[3]) + "]");
    }
}

TEST_F(Calibration, KeysMoveTheSpritesByTheirOffsets) {
    auto s = enter();
    double x = s->rating->x, y = s->rating->y, comboY = s->comboNums->y;
    press(FlxKey::RIGHT);
    press(FlxKey::UP);
    press(FlxKey::S);
    // Screen y grows downward while the offset grows upward: UP adds 1 to the offset and takes 1
    // from y, and S does the reverse for the numbers.
    EXPECT_DOUBLE_EQ(s->rating->x, x + 1);
    EXPECT_DOUBLE_EQ(s->rating->y, y - 1) << "positive y is up";
    EXPECT_DOUBLE_EQ(s->comboNums->y, comboY + 1);
}

TEST_F(Calibration, DraggingTheRatingMovesItsOffsets) {
    ClientPrefs::comboOffset = {5, 5, 0, 0};
    auto s = enter();
    // Three pixels in from the corner is on the rating. The point must also miss the numbers,
    // because they win where the two overlap.
    FlxPoint at{s->rating->x + 3, s->rating->y + 3};
    ASSERT_TRUE(inside(*s->rating, at));
    ASSERT_FALSE(inside(*s->comboNums, at));
    drag(at, 30, -20);
    // From {5, 5}, 30 to the right gives 35, and 20 up the screen (dy = -20) gives 5 + 20 = 25.
    EXPECT_EQ(offsets(), (std::vector<int>{35, 25, 0, 0}));
    EXPECT_FALSE(s->holdingObjectType.has_value());
    mouse(SDL_MOUSEMOTION, at.x, at.y);
    frames(1);
    EXPECT_EQ(offsets(), (std::vector<int>{35, 25, 0, 0})) << "released: moving changes nothing";
}

TEST_F(Calibration, WhereBothOverlapTheComboNumberIsDragged) {
    auto s = enter();
    auto& o = ClientPrefs::comboOffset;
    // Puts the rating on top of the numbers. The y difference is subtracted because offsets count
    // upward: if the numbers are 80 lower, the offset drops by 80 and the rating moves down by 80.
    o[0] += int(std::lround(s->comboNums->x - s->rating->x));
    o[1] -= int(std::lround(s->comboNums->y - s->rating->y));
    // Writing to the setting does not move the sprites; this call applies the new offsets to them.
    s->repositionCombo();
    // Rounding the differences leaves the corners up to half a pixel apart, so two pixels in still
    // lies within both.
    FlxPoint at{s->comboNums->x + 2, s->comboNums->y + 2};
    ASSERT_TRUE(inside(*s->rating, at));
    ASSERT_TRUE(inside(*s->comboNums, at));
    // A copy, because o refers to the live setting and would show any change the drag made.
    auto rating = std::vector<int>{o[0], o[1]};
    drag(at, 10, 0);
    EXPECT_EQ(o[2], 10);
    EXPECT_EQ((std::vector<int>{o[0], o[1]}), rating);
}

TEST_F(Calibration, APressOutsideBothStartsNoDrag) {
    auto s = enter();
    FlxPoint at{1270, 700};
    ASSERT_FALSE(inside(*s->rating, at));
    ASSERT_FALSE(inside(*s->comboNums, at));
    mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    frames(1);
    mouse(SDL_MOUSEMOTION, at.x - 100, at.y - 100);
    frames(1);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 0, 0, 0}));
    mouse(SDL_MOUSEBUTTONUP, at.x - 100, at.y - 100);
    frames(1);
}

TEST_F(Calibration, DelayStepsHoldsAndStaysInRange) {
    auto s = enter();
    press(FlxKey::ENTER);
    ASSERT_FALSE(s->onComboMenu);
    EXPECT_EQ(s->changeModeText->text(), "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
    EXPECT_TRUE(s->timeBar->visible);
    EXPECT_FALSE(s->rating->visible);
    EXPECT_FALSE(FlxG::mouse.visible());
    // The delay is already 0, its lower limit, so LEFT leaves it there.
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 1);
    EXPECT_EQ(s->timeTxt->text(), "Current offset: 1 ms");
    down(FlxKey::RIGHT);
    wait(2);
    up(FlxKey::RIGHT);
    // Lets the screen see the release, so the next hold starts anew.
    frames(1);
    // The 151 added in two seconds fits one step for the press and then 1.5 seconds of running at
    // 100 ms a second. The tolerance covers the frames at either end.
    EXPECT_NEAR(ClientPrefs::noteOffset, 1 + 151, 3);
    down(FlxKey::RIGHT);
    // Six seconds at that pace would pass 650, so the value must have stopped at the upper limit
    // of 500 while the key is still down.
    wait(6);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    up(FlxKey::RIGHT);
    frames(1);
    press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 500);
    EXPECT_DOUBLE_EQ(s->timeBar->value(), 500);
}

TEST_F(Calibration, TheTextShowsTheWholePartAndTheSettingTheNearest) {
    auto s = enter();
    // The text drops the fraction while the setting rounds, so they can differ by one: 499.6 shows
    // 499 and stores 500, and 10.5 shows 10 and stores 11. Below the half, 10.49 gives 10 for
    // both.
    const std::tuple<double, int, const char*> cases[] = {
        {499.6, 500, "Current offset: 499 ms"},
        {10.5, 11, "Current offset: 10 ms"},
        {10.49, 10, "Current offset: 10 ms"},
    };
    for (const auto& [bar, stored, text] : cases) {
        // Set directly, because single key steps move the bar by whole milliseconds and would not
        // reach these fractions.
        s->barPercent = bar;
        s->updateNoteDelay();
        EXPECT_EQ(ClientPrefs::noteOffset, stored) << bar;
        EXPECT_EQ(s->timeTxt->text(), text);
    }
}

TEST_F(Calibration, EachResetTouchesOnlyItsOwnGroup) {
    ClientPrefs::comboOffset = {1, 2, 3, 4};
    ClientPrefs::noteOffset = 40;
    auto s = enter();
    EXPECT_DOUBLE_EQ(s->barPercent, 40);
    press(FlxKey::R);
    EXPECT_EQ(offsets(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(ClientPrefs::noteOffset, 40);
    // Filled again so that the reset in delay mode would be caught if it touched the combo offsets
    // too.
    ClientPrefs::comboOffset = {1, 2, 3, 4};
    press(FlxKey::ENTER);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    EXPECT_EQ(offsets(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Calibration, EveryFourthBeatFromTheSecondPulsesAt128Bpm) {
    auto s = enter();
    // The time limit ends the loop if the beat never advances; the assertion after it then reports
    // the failure.
    while (s->curBeat < 2 && game().clock().now() < 5)
        frames(1);
    ASSERT_EQ(s->curBeat, 2);
    // A beat at 128 bpm lasts 60000 / 128 = 468.75 ms, so beat 2 falls at 937.5 ms.
    EXPECT_NEAR(Conductor::songPosition, 937.5, 40);
    EXPECT_GT(s->camGame->zoom, 1.1);
    EXPECT_GT(s->beatText->alpha, 0.9);
    EXPECT_NEAR(s->beatText->velocity.y, -150, 10) << "falling again since the pulse";
    EXPECT_EQ(s->lastBeatHit, 2);
    // Long enough for both tweens to end, yet short of the next pulse: beat 6 comes four beats, or
    // 1875 ms, after beat 2.
    wait(1.1);
    EXPECT_NEAR(s->camGame->zoom, 1, 1e-6);
    EXPECT_NEAR(s->beatText->alpha, 0, 1e-6);
    EXPECT_FALSE(s->zoomTween);
    EXPECT_FALSE(s->beatTween);
    while (s->curBeat < 6 && game().clock().now() < 10)
        frames(1);
    EXPECT_GT(s->camGame->zoom, 1.1) << "beat 6 pulses again";
}

TEST_F(Calibration, LowQualityKeepsOnlyTheBackAndFront) {
    for (bool low : {false, true}) {
        TearDown();
        SetUp();
        // Has to be set before enter(), because the stage sprites are chosen while the screen is
        // built.
        ClientPrefs::lowQuality = low;
        auto s = enter();
        int stage = 0;
        for (auto& m : s->members)
            if (dynamic_cast<BGSprite*>(m.get())) ++stage;
        EXPECT_EQ(stage, low ? 2 : 5);
    }
}

TEST_F(Calibration, BackReturnsToTheRootMenuWithTheMenuMusic) {
    auto s = enter();
    // Goes to delay mode first, so this covers leaving from there and not from the combo mode the
    // screen opens in.
    press(FlxKey::ENTER);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(s->persistentUpdate);
    EXPECT_FALSE(FlxG::mouse.visible());
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("freakyMenu"), std::string::npos);
    // The checks above read the old screen, which s keeps alive; the change to the options menu
    // needs this time to finish.
    wait(1.5);
    EXPECT_TRUE(state<options::OptionsState>());
}
