/*
 * Tests StrumNote from construction to playback. The constructor chooses the skin from
 * PlayState::SONG and the frames from the lane and PlayState::isPixelStage; postAddedToGroup then
 * moves the receptor to its lane and starts "static". From there playAnim changes the animation,
 * the colours and the centring, and update counts resetAnim down until the receptor is static
 * again. Song, pixel flag, colour preferences and screen width are shared statics, so a test has
 * to set them before it builds a receptor.
 */
#include "content/StrumNote.h"
#include "ContentFixture.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
// Receptor frames: arrows 100 square, presses 90 and confirms 120, two frames each.
void receptorSkin(const std::string& key) {
    std::vector<ContentTree::AtlasAnim> anims;
    // The resting arrows have a single frame. The three kinds differ in size so that wrong
    // centring would show when the animation changes.
    for (const char* d : {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"})
        anims.push_back({d, 1, 100, 100});
    for (const char* d : {"left", "down", "up", "right"}) {
        anims.push_back({std::string(d) + " press", 2, 90, 90});
        anims.push_back({std::string(d) + " confirm", 2, 120, 120});
    }
    ContentTree::atlas(key, anims);
}
} // namespace

class Receptors : public ContentTree {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        // The same skin is stored under two names, so the image key tells whether the chart's skin
        // or the default was loaded.
        receptorSkin("assets/images/NOTE_assets");
        receptorSkin("assets/images/ab");
        png("assets/images/pixelUI/NOTE_assets.png", 68, 85); // 4 x 5 frames of 17 x 17
        // One triple for each lane: hue in degrees, then saturation and brightness in percent.
        // Lane 1 with {90, 50, -20} reaches the shader as 90 / 360 = 0.25, 0.5 and -0.2.
        ClientPrefs::arrowHSV = {{10, 20, 30}, {90, 50, -20}, {180, 0, 0}, {36, -100, 100}};
        // Player 1's row starts half a screen further right, so the expected positions depend on
        // this width.
        FlxG::width = 1280;
    }
    // Construction alone leaves the receptor at the given x with no animation playing, so tests
    // that need a finished one go through here.
    static std::shared_ptr<StrumNote> placed(double x, int lane, int player) {
        auto s = std::make_shared<StrumNote>(x, 50, lane, player);
        s->postAddedToGroup();
        return s;
    }
};

TEST_F(Receptors, RowsStandInTheirLanes) {
    struct Case {
        double rowX;
        int player;
        // Each x is the row plus 50, plus 112 for each lane, plus 640 for player 1. Row 42, lane
        // 2, player 0 gives 42 + 50 + 224 = 316; row -278, lane 0, player 1 gives 412.
        double x[4];
    } cases[] = {
        {42, 0, {92, 204, 316, 428}},
        {42, 1, {732, 844, 956, 1068}},
        {-278, 1, {412, 524, 636, 748}},
    };
    for (const auto& c : cases)
        for (int lane = 0; lane < 4; ++lane) {
            auto s = placed(c.rowX, lane, c.player);
            EXPECT_DOUBLE_EQ(s->x, c.x[lane]) << c.rowX << " player " << c.player << " lane " << lane;
            EXPECT_DOUBLE_EQ(s->y, 50);
            EXPECT_EQ(s->ID, lane);
            EXPECT_DOUBLE_EQ(s->scrollFactor.x, 0);
            EXPECT_DOUBLE_EQ(s->scrollFactor.y, 0);
        }
}

TEST_F(Receptors, StaticUntilPressedThenTheLaneColour) {
    auto s = std::make_shared<StrumNote>(42, 50, 1, 1);
    EXPECT_DOUBLE_EQ(s->x, 42);
    EXPECT_EQ(s->animation.name(), "");
    EXPECT_EQ(s->direction, 30);
    s->postAddedToGroup();
    EXPECT_EQ(s->animation.name(), "static");
    EXPECT_DOUBLE_EQ(s->colorSwap->hue(), 0);

    struct Case {
        const char* anim;
        double hue, sat, brt;
    } cases[] = {
        {"pressed", 0.25, 0.5, -0.2}, {"static", 0, 0, 0}, {"confirm", 0.25, 0.5, -0.2},
        {"nothing", 0.25, 0.5, -0.2}, // an unknown name leaves "confirm" playing
        {"static", 0, 0, 0},
    };
    // The order of the cases matters, because one receptor runs through them all: "nothing" can
    // only keep the lane colour that "confirm" has just set.
    for (const auto& c : cases) {
        s->playAnim(c.anim, true);
        EXPECT_DOUBLE_EQ(s->colorSwap->hue(), c.hue) << c.anim;
        EXPECT_DOUBLE_EQ(s->colorSwap->saturation(), c.sat) << c.anim;
        EXPECT_DOUBLE_EQ(s->colorSwap->brightness(), c.brt) << c.anim;
        // Going static sets the colour values to zero but keeps the shader attached.
        EXPECT_EQ(s->shader, s->colorSwap->shader);
    }
}

TEST_F(Receptors, PlayAnimRecentresFramesOfEverySize) {
    auto s = placed(42, 0, 0);
    for (const char* anim : {"static", "pressed", "confirm"}) {
        s->playAnim(anim, true);
        // The hitbox is 70 wide throughout, so the offset follows the frame size: 15 for the 100
        // wide arrow, 10 for a press, 25 for a confirm.
        EXPECT_DOUBLE_EQ(s->offset.x, (s->frameWidth - s->width) / 2) << anim;
        EXPECT_DOUBLE_EQ(s->offset.y, (s->frameHeight - s->height) / 2) << anim;
        EXPECT_DOUBLE_EQ(s->origin.x, s->frameWidth / 2.0) << anim;
        EXPECT_DOUBLE_EQ(s->origin.y, s->frameHeight / 2.0) << anim;
    }
    EXPECT_EQ(s->frameWidth, 120);
    EXPECT_DOUBLE_EQ(s->width, 70); // the hitbox stays that of 0.7 of the arrow
}

TEST_F(Receptors, ChartSkinNeedsMoreThanOneCharacter) {
    struct Case {
        Dynamic skin;
        const char* expected;
    } cases[] = {{Dynamic("ab"), "images/ab.png"},
                 {Dynamic("x"), "NOTE_assets"},
                 {Dynamic("\xc3\xa9"), "NOTE_assets"}, // one character of two bytes
                 {Dynamic(""), "NOTE_assets"},
                 {Dynamic(), "NOTE_assets"}};
    for (const auto& c : cases) {
        // The skin is read during construction, so the song is set first and a new receptor is
        // built for each case.
        PlayState::SONG = Dynamic::object({{"arrowSkin", c.skin}});
        auto s = std::make_shared<StrumNote>(0, 0, 0, 0);
        ASSERT_TRUE(s->graphic());
        EXPECT_NE(s->graphic()->key.find(c.expected), std::string::npos) << s->graphic()->key;
    }
}

TEST_F(Receptors, ResetCountdown) {
    struct Case {
        double reset;
        // Each update takes 0.1 off. From 0.15 the rest is 0.05 and then below zero, so the second
        // frame goes static; from 0.1 the first frame reaches zero, which already counts. A start
        // at zero or below never runs.
        int framesToStatic; // -1: never
    } cases[] = {{0.15, 2}, {0.1, 1}, {0.3, 3}, {0, -1}, {-1, -1}};
    for (const auto& c : cases) {
        auto s = placed(42, 2, 0);
        s->playAnim("confirm", true);
        s->resetAnim = c.reset;
        int at = -1;
        for (int f = 1; f <= 5 && at < 0; ++f) {
            s->update(0.1);
            if (s->animation.name() == "static") at = f;
        }
        EXPECT_EQ(at, c.framesToStatic) << c.reset;
        if (c.reset > 0) {
            // The countdown ends at exactly 0 and not at the -0.05 left over from 0.15, so it does
            // not fire again.
            EXPECT_DOUBLE_EQ(s->resetAnim, 0);
        }
    }
}

TEST_F(Receptors, LaneAnimationsFollowTheAbsoluteLane) {
    using V = std::vector<std::string>;
    struct Case {
        // The sign is dropped, so -2 loads like lane 2. Lanes are not wrapped at four: 5 gets the
        // colour animations but none of the playable ones.
        int lane;
        bool pixel;
        V present, absent;
    } cases[] = {
        {5, false, {"green", "blue", "purple", "red"}, {"static", "pressed", "confirm"}},
        {-2, false, {"static", "pressed", "confirm", "red"}, {}},
        {5, true, {"green", "blue", "purple", "red"}, {"static"}},
        {3, true, {"static", "pressed", "confirm"}, {}},
    };
    for (const auto& c : cases) {
        PlayState::isPixelStage = c.pixel;
        auto s = std::make_shared<StrumNote>(0, 0, c.lane, 0);
        for (const auto& n : c.present)
            EXPECT_TRUE(s->animation.exists(n)) << c.lane << " " << n;
        for (const auto& n : c.absent)
            EXPECT_FALSE(s->animation.exists(n)) << c.lane << " " << n;
    }
    PlayState::isPixelStage = false;
    auto up = std::make_shared<StrumNote>(0, 0, -2, 0);
    up->playAnim("static");
    // One frame shows that "static" uses the resting arrow, since presses and confirms have two.
    EXPECT_EQ(up->animation.curAnim->frames.size(), 1u);
}

TEST_F(Receptors, PixelGridFrames) {
    PlayState::isPixelStage = true;
    auto s = std::make_shared<StrumNote>(0, 0, 1, 0);
    struct Case {
        const char* anim;
        // Frame numbers run along a grid four wide, so a lane's frames are the lane plus multiples
        // of 4. Lane 1 rests on 1, is pressed with 5 and 9, and confirms with 13 and 17.
        std::vector<int> frames;
        double fps;
        bool looped;
    } cases[] = {
        {"static", {1}, 30, true}, {"pressed", {5, 9}, 12, false}, {"confirm", {13, 17}, 24, false},
        {"green", {6}, 30, true},  {"purple", {4}, 30, true},
    };
    for (const auto& c : cases) {
        auto a = s->animation.getByName(c.anim);
        ASSERT_TRUE(a) << c.anim;
        EXPECT_EQ(a->frames, c.frames) << c.anim;
        EXPECT_EQ(a->frameRate, c.fps) << c.anim;
        EXPECT_EQ(a->looped, c.looped) << c.anim;
    }
    EXPECT_FALSE(s->antialiasing);
    EXPECT_DOUBLE_EQ(s->width, 17 * 6);
}

TEST_F(Receptors, ConfirmIsRecentredEachFrameOffPixelStages) {
    for (bool pixel : {false, true}) {
        PlayState::isPixelStage = pixel;
        auto s = placed(42, 0, 0);
        s->playAnim("confirm", true);
        // A deliberately wrong origin, to reveal whether update centres the frame again. Off pixel
        // stages it returns to half of the confirm frame, 60; on a pixel stage it stays at 1.
        s->origin.set(1, 1);
        s->update(0.01);
        EXPECT_DOUBLE_EQ(s->origin.x, pixel ? 1 : s->frameWidth / 2.0);
    }
}

TEST_F(Receptors, ReachableByName) {
    auto s = placed(42, 0, 1);
    Dynamic ref(s);
    talvi::setField(ref, "resetAnim", 0.5);
    EXPECT_DOUBLE_EQ(s->resetAnim, 0.5);
    talvi::callMethod(ref, "playAnim", std::vector<Dynamic>{"pressed", true});
    EXPECT_EQ(s->animation.name(), "pressed");
    EXPECT_EQ(talvi::getField(ref, "player"), Dynamic(1));
    // The press by name applied the colour of lane 0, whose hue of 10 degrees is stored as a
    // fraction of a full turn.
    EXPECT_EQ(talvi::getPath(ref, "colorSwap.hue"), Dynamic(10.0 / 360));
}
