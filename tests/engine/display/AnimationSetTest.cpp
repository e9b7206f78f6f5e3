// Animation definitions shared between sprites over the same frames (the notes of one skin).
#include "engine/display/FlxSprite.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<FlxGraphic> strip() {
    static auto g = FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(40, 10), true, "set-test");
    return g;
}
std::shared_ptr<FlxSprite> gridSprite() {
    auto s = std::make_shared<FlxSprite>();
    s->loadGraphic(strip(), true, 10, 10);
    return s;
}
} // namespace

TEST(AnimationSet, SpritesSharingASetPlayAndStepOnTheirOwn) {
    auto first = gridSprite();
    first->animation.add("spin", {0, 1, 2}, 10);
    first->animation.add("hold", {3}, 30, false);
    first->animation.add("spin", {2, 1}, 10); // replaced in place
    auto set = first->animation.share();
    ASSERT_EQ(set->definitions().size(), 2u);
    EXPECT_EQ(set->definitions()[0].frames, (std::vector<int>{2, 1}));

    auto a = gridSprite(), b = gridSprite();
    a->animation.useShared(set);
    b->animation.useShared(set);
    EXPECT_EQ(a->animation.getNameList(), (std::vector<std::string>{"spin", "hold"}));
    EXPECT_TRUE(a->animation.exists("hold"));
    EXPECT_FALSE(a->animation.exists("nothing"));

    a->animation.play("spin");
    b->animation.play("hold");
    a->update(0.1);
    EXPECT_EQ(a->animation.getFrameIndex(), 1);
    EXPECT_EQ(b->animation.getFrameIndex(), 3);
    EXPECT_NE(a->animation.curAnim, b->animation.getByName("spin"));
    EXPECT_EQ(a->animation.getByName("spin"), a->animation.curAnim); // the same object each time

    // A change made through one sprite's animation stays with it.
    a->animation.getByName("hold")->frameRate = 5;
    a->animation.play("hold");
    a->animation.play("spin");
    EXPECT_EQ(a->animation.getByName("hold")->frameRate, 5);
    EXPECT_EQ(b->animation.getByName("hold")->frameRate, 30);
}

TEST(AnimationSet, AddingOrRemovingCopiesTheSetFirst) {
    auto first = gridSprite();
    first->animation.add("one", {0});
    first->animation.add("two", {1});
    auto set = first->animation.share();
    auto a = gridSprite(), b = gridSprite();
    a->animation.useShared(set);
    b->animation.useShared(set);
    a->animation.play("two");

    a->animation.add("three", {2});
    b->animation.remove("one");
    EXPECT_EQ(a->animation.getNameList(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(b->animation.getNameList(), (std::vector<std::string>{"two"}));
    EXPECT_EQ(first->animation.getNameList(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(set->definitions().size(), 2u);
    EXPECT_EQ(a->animation.name(), "two"); // the playing animation survives the copy
    EXPECT_EQ(a->animation.getFrameIndex(), 1);

    // New frames end the sharing.
    a->loadGraphic(strip(), true, 20, 10);
    EXPECT_TRUE(a->animation.getNameList().empty());
    EXPECT_EQ(b->animation.getNameList(), (std::vector<std::string>{"two"}));
}

// Playing by a definition's place is playing by its name; the animation being played keeps what was
// changed in it after another one takes over.
TEST(AnimationSet, PlayingByPlaceIsPlayingByName) {
    auto first = gridSprite();
    first->animation.add("one", {0, 1}, 10, false);
    first->animation.add("two", {2, 3}, 10);
    auto set = first->animation.share();
    EXPECT_EQ(set->indexOf("two"), 1);
    EXPECT_EQ(set->indexOf("three"), -1);

    auto a = gridSprite(), b = gridSprite();
    a->animation.useShared(set);
    b->animation.useShared(set);
    a->animation.playAt(1);
    b->animation.play("two");
    a->update(0.1);
    b->update(0.1);
    EXPECT_EQ(a->animation.name(), "two");
    EXPECT_EQ(a->animation.getFrameIndex(), b->animation.getFrameIndex());
    a->animation.playAt(7); // out of range: nothing changes
    EXPECT_EQ(a->animation.name(), "two");

    auto two = a->animation.curAnim;
    two->frameRate = 4;
    two.reset();
    a->animation.playAt(0);
    EXPECT_EQ(a->animation.getByName("two")->frameRate, 4);
    a->animation.playAt(1);
    EXPECT_EQ(a->animation.curAnim->frameRate, 4);
    // Showing a frame directly keeps the animation that was playing for the next play.
    a->animation.setFrameIndex(0);
    EXPECT_EQ(a->animation.getByName("two")->frameRate, 4);
    EXPECT_EQ(b->animation.getByName("two")->frameRate, 10);
}
