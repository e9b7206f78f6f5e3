/*
 * Checks how a text label follows the sprite it tracks: update() places it at the tracker's
 * position plus xAdd and yAdd and takes over alpha and angle. One label goes through no tracker, a
 * first and a second, so its offsets carry over between steps.
 */
#include "editors/AttachedFlxText.h"
#include "HeadlessGame.h"

#include <gtest/gtest.h>

TEST(AttachedFlxText, FollowsFadesAndRetargets) {
    talvi::test::HeadlessGame g;
    editors::AttachedFlxText label(5, 6, 0, "Hurt Note");
    EXPECT_EQ(label.size(), 8);
    label.update(0.016);
    EXPECT_EQ(label.x, 5) << "without a tracker it stays where it was put";
    EXPECT_EQ(label.y, 6);

    auto note = std::make_shared<FlxSprite>(500, 300);
    note->makeGraphic(40, 40);
    label.sprTracker = note;
    label.xAdd = -410;
    label.update(0.016);
    // 500 - 410 = 90.
    EXPECT_EQ(label.x, 90);
    EXPECT_EQ(label.y, 300);

    note->alpha = 0.4;
    note->angle = 30;
    note->visible = false;
    note->scale.set(2, 2);
    label.update(0.016);
    EXPECT_DOUBLE_EQ(label.alpha.get(), 0.4);
    EXPECT_EQ(label.angle, 30);
    EXPECT_TRUE(label.visible) << "visibility is not copied";
    EXPECT_EQ(label.scale.x, 1) << "nor is the scale";

    auto other = std::make_shared<FlxSprite>(0, 1000);
    label.sprTracker = other;
    label.yAdd = 5;
    label.update(0.016);
    // xAdd still holds -410 from the first tracker: 0 - 410.
    EXPECT_EQ(label.x, -410);
    EXPECT_EQ(label.y, 1005);
    EXPECT_DOUBLE_EQ(label.alpha.get(), 1);
}
