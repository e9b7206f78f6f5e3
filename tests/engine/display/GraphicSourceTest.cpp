#include "engine/display/FlxSprite.h"

#include <gtest/gtest.h>

// A sprite takes its picture from an asset id or a graphic loaded already, through one loadGraphic.
TEST(GraphicSource, IdsAndGraphicsLoadTheSameWay) {
    auto g = FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(40, 10), true, "source-test");
    talvi::GraphicSource fromGraphic = g;
    talvi::GraphicSource fromId = "assets/images/none.png";
    EXPECT_EQ(fromGraphic.key(), "source-test");
    EXPECT_EQ(fromId.key(), "assets/images/none.png");
    EXPECT_EQ(talvi::GraphicSource(std::shared_ptr<FlxGraphic>()).key(), "");
    EXPECT_EQ(fromGraphic.load(), g);

    auto s = std::make_shared<FlxSprite>(0, 0, fromGraphic);
    EXPECT_EQ(s->frameWidth, 40);
    s->loadGraphic(fromGraphic, true, 10, 10);
    EXPECT_EQ(s->frames()->numFrames(), 4);
    // Nothing to load leaves the sprite as it was.
    s->loadGraphic(std::shared_ptr<FlxGraphic>());
    EXPECT_EQ(s->frames()->numFrames(), 4);
    EXPECT_EQ(std::make_shared<FlxSprite>(0, 0, "")->frames(), nullptr);
}
