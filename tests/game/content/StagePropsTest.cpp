/*
 * Tests the stage props BGSprite, BackgroundDancer and BackgroundGirls on small images written by
 * the fixture. Each prop sets up its animations when it is built, and dance then replays the idle
 * animation or switches between danceLeft and danceRight. BackgroundGirls adds swapDanceType,
 * which exchanges the frames under the same two animation names.
 */
#include "ContentFixture.h"
#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

class StageProps : public ContentTree {
  protected:
    void SetUp() override {
        // An override replaces the base set-up, so it is called explicitly, before the images are
        // written.
        ContentTree::SetUp();
        // Each entry gives a name, a frame count and a size. Two frames are the fewest that let a
        // test tell a restart from an animation left running.
        atlas("assets/images/piece", {{"idle", 2, 20, 20}, {"other", 2, 20, 20}});
        png("assets/images/still.png", 64, 32);
        atlas("assets/images/limo/limoDancer", {{"bg dancer sketch PINK", 30, 10, 10}});
        atlas("assets/images/retro/bgFreaks",
              {{"BG girls group", 30, 10, 10}, {"BG fangirls dissuaded", 30, 12, 12}});
    }
};

TEST_F(StageProps, AnimatedPieceIdlesOnItsFirstAnimation) {
    auto s =
        std::make_shared<BGSprite>("piece", 5, 6, 0.5, 0.25, std::vector<std::string>{"idle", "other"}, true);
    EXPECT_TRUE(s->animation.exists("idle"));
    EXPECT_TRUE(s->animation.exists("other"));
    EXPECT_EQ(s->idleAnim.value_or(""), "idle");
    EXPECT_EQ(s->animation.name(), "idle");
    EXPECT_TRUE(s->animation.getByName("other")->looped);
    EXPECT_EQ(s->animation.getByName("other")->frameRate, 24);
    EXPECT_TRUE(s->active);
    EXPECT_DOUBLE_EQ(s->x, 5);
    EXPECT_DOUBLE_EQ(s->scrollFactor.x, 0.5);
    EXPECT_DOUBLE_EQ(s->scrollFactor.y, 0.25);

    // Moved off frame 0 by hand, so that a restart would show.
    s->animation.curAnim->curFrame = 1;
    s->dance();
    EXPECT_EQ(s->animation.curAnim->curFrame, 1); // running: left alone without force
    s->dance(true);
    EXPECT_EQ(s->animation.curAnim->curFrame, 0);
}

TEST_F(StageProps, StillPieceIsInactive) {
    auto s = std::make_shared<BGSprite>("still", 1, 2);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->idleAnim.has_value());
    EXPECT_EQ(s->frameWidth, 64);
    // Without animation names there is no idle to play, so even a forced dance changes nothing.
    s->dance(true);
    EXPECT_EQ(s->animation.name(), "");
    auto none = std::make_shared<BGSprite>("");
    EXPECT_FALSE(none->graphic());
    EXPECT_FALSE(none->active);
}

TEST_F(StageProps, DancerAlternates) {
    auto d = std::make_shared<BackgroundDancer>(0, 0);
    EXPECT_EQ(d->animation.name(), "danceLeft");
    // The 30 frames of the sketch are split into two halves, 15 for each side.
    EXPECT_EQ(d->animation.getByName("danceLeft")->frames.size(), 15u);
    EXPECT_EQ(d->animation.getByName("danceRight")->frames.size(), 15u);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        d->dance();
        seen.push_back(d->animation.name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"danceRight", "danceLeft", "danceRight"}));
}

TEST_F(StageProps, CrowdDancesAndGetsScared) {
    auto g = std::make_shared<BackgroundGirls>(0, 0);
    EXPECT_FALSE(g->isPissed);
    EXPECT_TRUE(g->danceDir);
    EXPECT_EQ(g->animation.name(), "danceLeft");
    EXPECT_EQ(g->animation.getByName("danceLeft")->frames.size(), 14u); // frame 14 is never shown
    // The first call repeats danceLeft and the second changes sides, unlike BackgroundDancer,
    // whose first call already goes to danceRight.
    g->dance();
    EXPECT_EQ(g->animation.name(), "danceLeft");
    g->dance();
    EXPECT_EQ(g->animation.name(), "danceRight");

    // Looked up afresh on each call, because the swap changes which frames "danceLeft" holds. The
    // animation name stays the same, so the first frame number is what tells the calm set from the
    // scared one.
    auto frameOf = [&] { return g->animation.getByName("danceLeft")->frames.front(); };
    int calm = frameOf();
    g->swapDanceType();
    EXPECT_TRUE(g->isPissed);
    EXPECT_NE(frameOf(), calm);
    EXPECT_EQ(g->animation.name(), "danceLeft"); // the swap also dances
    // A second swap restores the calm frames and takes another dance step, so the side changes
    // again.
    g->swapDanceType();
    EXPECT_FALSE(g->isPissed);
    EXPECT_EQ(frameOf(), calm);
    EXPECT_EQ(g->animation.name(), "danceRight");
}

TEST_F(StageProps, ReachableByName) {
    auto g = std::make_shared<BackgroundGirls>(0, 0);
    Dynamic ref(g);
    talvi::callMethod(ref, "swapDanceType", std::vector<Dynamic>{});
    EXPECT_EQ(talvi::getField(ref, "isPissed"), Dynamic(true));
    auto s = std::make_shared<BGSprite>("piece", 0, 0, 1, 1, std::vector<std::string>{"idle"});
    EXPECT_EQ(talvi::getField(Dynamic(s), "idleAnim"), Dynamic("idle"));
    auto d = std::make_shared<BackgroundDancer>(0, 0);
    talvi::callMethod(Dynamic(d), "dance", std::vector<Dynamic>{});
    EXPECT_TRUE(d->danceDir);
}
