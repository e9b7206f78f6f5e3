/*
 * Checks how animations pick their frames and how they advance with time. One part goes through a
 * sprite's animation controller, which selects frames by name or number, plays them and passes the
 * shown frame to the sprite; another drives FlxAnimation directly, without a sprite. Most checks
 * are tables whose rows carry a description that is printed on failure. Two numbers must be kept
 * apart throughout: curFrame is a position in the animation's own list, while getFrameIndex() is
 * the frame of the sheet found at that position.
 */
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxSprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// The names come from the fixture atlas; the bitmap only gives the frames something to lie on, and
// its pixels are not looked at.
std::shared_ptr<FlxSprite> atlasSprite() {
    auto g = FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(32, 16), true, "anim-test");
    auto s = std::make_shared<FlxSprite>();
    s->setFrames(FlxAtlasFrames::fromSparrow(g, std::string(TALVI_FIXTURES_DIR) + "/trimmed.xml"));
    return s;
}

// Makes a sheet exactly as wide as the cells it needs: gridSprite(4) is 40×10 and is cut into
// frames 0 to 3.
std::shared_ptr<FlxSprite> gridSprite(int frames) {
    auto g = FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(10 * frames, 10), true, "grid-test");
    auto s = std::make_shared<FlxSprite>();
    s->loadGraphic(g, true, 10, 10);
    return s;
}
} // namespace

// Atlas order: run0002, run0000, run0001, run0001, turned, idle5, "idle05 end".
TEST(Animation, FrameSelectionFromNames) {
    auto s = atlasSprite();
    // The expected numbers are positions in the atlas, not the digits in the names. For the prefix
    // "run", run0000 is at 1, the two run0001 at 2 and 3, and run0002 at 0, which gives 1 2 3 0.
    struct Case {
        const char* what;
        std::function<void(FlxAnimationController&)> add;
        std::vector<int> frames; // empty: not added
    } cases[] = {
        {"prefix sorts by number, ties keep atlas order",
         [](auto& a) { a.addByPrefix("x", "run"); },
         {1, 2, 3, 0}},
        {"prefix matching nothing", [](auto& a) { a.addByPrefix("x", "walk"); }, {}},
        {"indices without postfix",
         [](auto& a) {
             // Number 5 matches "idle5", which also happens to stand at position 5. A number asked
             // for twice is kept twice, and 7 has no frame and is dropped.
             a.addByIndices("x", "idle", {5, 5, 7}, "");
         },
         {5, 5}},
        {"indices with postfix and padding", [](auto& a) { a.addByIndices("x", "idle", {5}, " end"); }, {6}},
        {"indices in given order",
         [](auto& a) {
             // Numbers 2, 0, 1 find run0002 at 0, run0000 at 1 and run0001 at 2. The second
             // run0001, at 3, is not taken, unlike with a prefix.
             a.addByIndices("x", "run", {2, 0, 1}, "");
         },
         {0, 1, 2}},
        {"numbers past the end dropped",
         [](auto& a) {
             // Seven frames make 0 to 6 valid, so 7, 100 and the negative number fall out and the
             // rest is still added.
             a.add("x", {0, 6, 7, 100, -1});
         },
         {0, 6}},
        {"all numbers past the end", [](auto& a) { a.add("x", {9}); }, {}},
    };
    for (auto& c : cases) {
        // The rows share one sprite and the name "x"; without this, a row that should add nothing
        // would find the animation of the row before.
        s->animation.destroyAnimations();
        c.add(s->animation);
        auto a = s->animation.getByName("x");
        if (c.frames.empty()) {
            EXPECT_FALSE(a) << c.what;
            EXPECT_FALSE(s->animation.exists("x")) << c.what;
        } else {
            ASSERT_TRUE(a) << c.what;
            EXPECT_EQ(a->frames, c.frames) << c.what;
        }
    }
}

TEST(Animation, TimingTable) {
    // At 10 fps a frame lasts 0.1 s. Looping for 0.45 s makes 4 steps over 4 frames and lands on 0
    // again; reversed for 0.25 s makes 2 steps, from 3 down to 1. A row with no elapsed time
    // checks the state right after play().
    struct Case {
        const char* what;
        double fps;
        bool looped, reversed;
        int startFrame;
        double elapsed;
        int expectFrame;
        bool expectFinished;
    } cases[] = {
        {"start", 10, false, false, 0, 0.0, 0, false},
        {"one period", 10, false, false, 0, 0.1, 1, false},
        {"mid last frame", 10, false, false, 0, 0.35, 3, false},
        {"last frame shown a whole period", 10, false, false, 0, 0.4, 3, true},
        {"stays at the end", 10, false, false, 0, 5.0, 3, true},
        {"loop wraps", 10, true, false, 0, 0.45, 0, false},
        {"loop never finishes", 10, true, false, 0, 10.05, 0, false},
        {"reversed starts at the end", 10, false, true, 0, 0.0, 3, false},
        {"reversed runs down", 10, false, true, 0, 0.25, 1, false},
        {"reversed finishes at the first", 10, false, true, 0, 0.4, 0, true},
        {"start frame", 10, false, false, 2, 0.1, 3, false},
        {"start frame past the end clamps", 10, false, false, 99, 0.0, 3, false},
        {"fps 0 never advances", 0, false, false, 1, 30.0, 1, false},
    };
    for (auto& c : cases) {
        auto s = gridSprite(4);
        s->animation.add("a", {0, 1, 2, 3}, c.fps, c.looped);
        s->animation.play("a", false, c.reversed, c.startFrame);
        // Uneven steps, as a real frame loop gives.
        double left = c.elapsed;
        // Whatever remains below 1e-12 is rounding residue from the subtractions, not time to be
        // played.
        while (left > 1e-12) {
            double step = std::min(left, 1.0 / 60);
            s->update(step);
            left -= step;
        }
        ASSERT_TRUE(s->animation.curAnim) << c.what;
        EXPECT_EQ(s->animation.curAnim->curFrame, c.expectFrame) << c.what;
        EXPECT_EQ(s->animation.curAnim->finished, c.expectFinished) << c.what;
        // The animation lists frames 0 to 3 in order, so position and sheet frame are the same
        // number here.
        EXPECT_EQ(s->animation.getFrameIndex(), c.expectFrame) << c.what;
    }
}

TEST(Animation, PlayRules) {
    auto s = gridSprite(4);
    s->animation.add("a", {0, 1, 2, 3}, 10, false);
    // Listed backwards so that position and sheet frame differ: position 1 shows frame 2.
    s->animation.add("b", {3, 2}, 10, false);
    std::vector<std::string> finishedNames;
    s->animation.finishCallback = [&](const std::string& n) { finishedNames.push_back(n); };

    s->animation.play("a");
    s->update(0.15);
    EXPECT_EQ(s->animation.curAnim->curFrame, 1);
    s->animation.play("a"); // running, unfinished: left alone
    EXPECT_EQ(s->animation.curAnim->curFrame, 1);
    s->animation.play("a", true); // forced: restarts
    EXPECT_EQ(s->animation.curAnim->curFrame, 0);
    s->animation.play("nothing"); // unknown: ignored
    EXPECT_EQ(s->animation.name(), "a");

    // Four frames at 10 fps take 0.4 s from the forced restart, so 0.5 s runs past the end.
    s->update(0.5);
    EXPECT_TRUE(s->animation.finished());
    // A single entry shows that the callback came once, and that the forced restart of an
    // unfinished animation did not count as finishing.
    EXPECT_EQ(finishedNames, std::vector<std::string>{"a"});
    s->animation.play("a"); // finished: restarts
    EXPECT_FALSE(s->animation.finished());
    EXPECT_EQ(s->animation.curAnim->curFrame, 0);

    // curFrame and frameRate are writable; the sprite shows the written frame.
    s->animation.play("b");
    s->animation.curAnim->curFrame = 1;
    // Lets the sprite pick up the written position without any time passing.
    s->update(0);
    EXPECT_EQ(s->animation.getFrameIndex(), 2);
    s->animation.curAnim->frameRate = 0;
    s->update(1);
    EXPECT_EQ(s->animation.curAnim->curFrame, 1);

    s->animation.play("a");
    s->animation.finish();
    EXPECT_TRUE(s->animation.finished());
    EXPECT_EQ(s->animation.curAnim->curFrame, 3);
}

TEST(Animation, AssigningFramesClearsAnimations) {
    auto s = gridSprite(2);
    // The last two arguments turn on looping and the horizontal flip, which is checked below.
    s->animation.add("l", {0}, 24, true, true);
    s->animation.play("l");
    EXPECT_TRUE(s->animation.curAnim->flipX);
    // Assigning frames clears the animations.
    s->loadGraphic(FlxGraphic::fromBitmapData(std::make_shared<BitmapData>(20, 10), true, "other"), true, 10,
                   10);
    EXPECT_FALSE(s->animation.curAnim);
    EXPECT_TRUE(s->animation.getNameList().empty());
}

// Frames advance arithmetically: any rate and any elapsed time cost one step, and land where
// frame-by-frame stepping would.
TEST(Animation, AdvancesByWholeFramesForAnyRate) {
    const double inf = std::numeric_limits<double>::infinity();
    // A frame of -1 means that the exact landing frame is not checked. At 1e20 fps, 0.016 s is
    // about 1.6e18 steps, far more than a 32-bit int holds, so such rows check the range and the
    // finished flag.
    struct Case {
        const char* what;
        double fps;
        bool looped;
        int loopPoint;
        double elapsed;
        int frame;
        bool finished;
    } cases[] = {
        {"two frames", 10, true, 0, 0.25, 2, false},
        {"wraps to the loop point", 10, true, 1, 0.5, 2, false}, // 0 1 2 3 1 2
        {"many loops at once", 10, true, 0, 10.1, 1, false},     // 101 steps over 4 frames
        {"non-looping stops on the last", 10, false, 0, 0.35, 3, false},
        {"non-looping finishes a period later", 10, false, 0, 0.45, 3, true},
        {"fps 2147483647 looping", 2147483647.0, true, 0, 0.016, -1, false},
        {"fps 1e20 non-looping", 1e20, false, 0, 0.016, 3, true},
        {"fps 1e20 looping", 1e20, true, 0, 0.016, -1, false},
        {"fps infinite never advances", inf, true, 0, 1, 0, false},
        {"fps NaN never advances", std::nan(""), true, 0, 1, 0, false},
        {"fps negative never advances", -5, true, 0, 1, 0, false},
        {"fps 0 never advances", 0, true, 0, 1, 0, false},
    };
    for (const auto& c : cases) {
        FlxAnimation a("x", {0, 1, 2, 3}, c.fps, c.looped);
        a.loopPoint = c.loopPoint;
        a.play(true);
        // One call covers the whole elapsed time, so a row cannot pass by being stepped in small
        // pieces.
        bool done = a.update(c.elapsed);
        if (c.frame >= 0) {
            EXPECT_EQ(a.curFrame, c.frame) << c.what;
        }
        // Applies to the -1 rows too: whatever the rate, the position must stay a valid index into
        // the four frames.
        EXPECT_TRUE(a.curFrame >= 0 && a.curFrame < 4) << c.what;
        EXPECT_EQ(a.finished, c.finished) << c.what;
        EXPECT_EQ(done, c.finished) << c.what;
    }
    // Reversed: counted from the end, wrapping back to the end.
    FlxAnimation r("r", {0, 1, 2, 3}, 10, true);
    r.play(true, true);
    r.update(0.5); // 3 2 1 0 3 2
    EXPECT_EQ(r.curFrame, 2);
}
