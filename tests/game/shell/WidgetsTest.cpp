/*
 * Checks the widgets that hang on to another sprite: a checkbox, an attached sprite and an
 * attached text. Each follows its sprTracker inside update, so the tests set fields first, call
 * update, and then compare. The checkbox is also checked as a small state machine whose animation
 * and offset change with its value.
 */
#include "AtlasFixture.h"
#include "GameState.h"
#include "HeadlessGame.h"
#include "shell/AttachedSprite.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

namespace {
// The sheets are written in SetUp before any widget exists, since the widgets load them when
// built. TearDown ends the game before it resets the state the game uses.
struct WidgetFixture : ::testing::Test {
    talvi::test::TempWorkDir dir;
    std::unique_ptr<talvi::test::HeadlessGame> game;
    void SetUp() override {
        shelltest::writeAtlas(dir, "checkboxanim",
                              {{"checkbox0", {100, 100}},
                               {"checkbox anim reverse", {110, 110}},
                               {"checkbox anim0", {120, 120}},
                               {"checkbox finish", {130, 130}}});
        shelltest::writeAtlas(dir, "alphabet", {{"A bold", {40, 50}}, {"B bold", {30, 50}}});
        shelltest::writeAtlas(dir, "icon", {{"spin", {20, 20}}});
        talvi::test::resetGameState();
        game = std::make_unique<talvi::test::HeadlessGame>(nullptr, 60);
        game->frame();
    }
    void TearDown() override {
        game.reset();
        talvi::test::resetGameState();
    }
    // Updates the box until its animation settles (each switch lasts two frames at 24 fps).
    static void settle(CheckboxThingie& box) {
        // Twenty updates of 1/60 s make a third of a second, well over the 2/24 s, about 0.083 s,
        // that a switch takes.
        for (int i = 0; i < 20; ++i)
            box.update(1.0 / 60);
    }
};
} // namespace

TEST_F(WidgetFixture, CheckboxStates) {
    CheckboxThingie box(0, 0, true);
    // A box created as true starts in its resting state, without playing the switch animation.
    EXPECT_EQ(box.animation.name(), "checked");
    EXPECT_EQ(box.offset, FlxPoint(3, 12));
    struct Step {
        bool assign;
        bool settleAfter;
        const char* shown;
        FlxPoint offset;
    };
    // The steps run on one box in sequence, so each row starts from what the row before it left;
    // reordering them changes the expected results. Each animation has its own offset, so the
    // offset must change together with the name.
    const Step steps[] = {
        {true, false, "checked", {3, 12}},      // the value it shows: nothing happens
        {false, false, "unchecking", {25, 28}}, // switching off
        {false, false, "unchecking", {25, 28}}, // again while switching: not restarted
        {true, false, "checking", {34, 25}},    // reversed before the end: from its start
        {true, true, "checked", {3, 12}},       // settles
        {false, true, "unchecked", {0, 2}},
    };
    for (const auto& s : steps) {
        // The setter returns the assigned value, and daValue holds it at once, even while the
        // switch animation is still playing.
        EXPECT_EQ(box.set_daValue(s.assign), s.assign);
        if (s.settleAfter) settle(box);
        EXPECT_EQ(box.animation.name(), s.shown);
        EXPECT_EQ(box.offset, s.offset) << s.shown;
        EXPECT_EQ(box.daValue(), s.assign);
    }
    CheckboxThingie off;
    EXPECT_EQ(off.animation.name(), "unchecked");
    EXPECT_FALSE(off.daValue());
    EXPECT_DOUBLE_EQ(off.width, 90); // 0.9 of the first frame
}

TEST_F(WidgetFixture, CheckboxFollowsItsRow) {
    auto row = std::make_shared<FlxSprite>(500, 200);
    row->alpha = 0.4;
    CheckboxThingie box;
    box.update(0.01);
    EXPECT_DOUBLE_EQ(box.x, 0); // no tracker: stays put
    box.sprTracker = row;
    box.update(0.01);
    // The box sits 130 to the left of its row and 30 below its top: 500 - 130 = 370 and 200 + 30 =
    // 230.
    EXPECT_DOUBLE_EQ(box.x, 370);
    EXPECT_DOUBLE_EQ(box.y, 230);
    EXPECT_DOUBLE_EQ(box.alpha, 0.4);
    box.offsetX = 5;
    box.copyAlpha = false;
    row->alpha = 1;
    box.update(0.01);
    EXPECT_DOUBLE_EQ(box.x, 375);
    // offsetX moved the box by 5, but with copyAlpha off it keeps the 0.4 copied earlier, although
    // the row is now at 1.
    EXPECT_DOUBLE_EQ(box.alpha, 0.4);
}

TEST_F(WidgetFixture, AttachedSpriteCopies) {
    auto tracker = std::make_shared<FlxSprite>(10, 20);
    tracker->angle = 30;
    tracker->alpha = 0.8;
    tracker->scrollFactor = {0.5, 0.25};
    tracker->visible = false;
    AttachedSprite icon("icon", "spin");
    // The animation is called "idle" whatever frame prefix was passed, here "spin".
    EXPECT_EQ(icon.animation.name(), "idle");
    EXPECT_EQ(icon.scrollFactor, FlxPoint(0, 0));
    icon.sprTracker = tracker;
    icon.xAdd = 5;
    icon.yAdd = -5;
    icon.angleAdd = 10;
    icon.alphaMult = 0.5;
    icon.update(0.01);
    // Position and angle add to the tracker's values, while alpha multiplies: 10 + 5 = 15, 20 - 5
    // = 15, 30 + 10 = 40 and 0.8 * 0.5 = 0.4. The scroll factor is copied unchanged.
    EXPECT_DOUBLE_EQ(icon.x, 15);
    EXPECT_DOUBLE_EQ(icon.y, 15);
    EXPECT_DOUBLE_EQ(icon.angle, 40);
    EXPECT_DOUBLE_EQ(icon.alpha, 0.4);
    EXPECT_EQ(icon.scrollFactor, FlxPoint(0.5, 0.25));
    EXPECT_TRUE(icon.visible); // copyVisible is off by default
    icon.copyVisible = true;
    icon.update(0.01);
    EXPECT_FALSE(icon.visible);
    AttachedSprite bare;
    // Without an image name no frames are loaded, and building the sprite still works.
    EXPECT_EQ(bare.numFrames(), 0);
}

TEST_F(WidgetFixture, AttachedTextFollows) {
    auto tracker = std::make_shared<FlxSprite>(100, 40);
    AttachedText value("AB", 20, 5, true);
    // An ASSERT, because a letter is indexed below. The sheet in SetUp holds just a bold A and a
    // bold B.
    ASSERT_EQ(value.lettersArray.size(), 2u);
    EXPECT_FALSE(value.isMenuItem);
    value.sprTracker = tracker;
    tracker->alpha = 0.5;
    value.update(0.01);
    // The offsets from the constructor are added to the tracker: 100 + 20 = 120 and 40 + 5 = 45.
    // The first letter must move along with the text.
    EXPECT_DOUBLE_EQ(value.x, 120);
    EXPECT_DOUBLE_EQ(value.y, 45);
    EXPECT_DOUBLE_EQ(value.lettersArray[0]->x, 120);
    EXPECT_DOUBLE_EQ(value.alpha, 1); // its own alpha unless copyAlpha
    tracker->visible = false;
    value.update(0.01);
    // Visibility follows the tracker without any flag being set, unlike in AttachedSprite.
    EXPECT_FALSE(value.visible);
    value.copyAlpha = true;
    value.update(0.01);
    EXPECT_DOUBLE_EQ(value.alpha, 0.5);
}
