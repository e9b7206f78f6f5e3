/*
 * Checks how tweens move fields, numbers and colours over time by stepping FlxTween::globalManager
 * with chosen time steps and comparing the values with hand-computed ones. A tween is created
 * through FlxTween::tween or num, joins the global manager, and is advanced by step() until it
 * completes, is cancelled or loses its target. Options passed at creation set type, ease, delay
 * and callbacks. The manager outlives a single test, so the fixture empties it afterwards. Colour
 * interpolation is tested as a plain function without a manager.
 */
#include "engine/core/FlxObject.h"
#include "engine/sys/Trace.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTweenManager.h"
#include "engine/tween/NumTween.h"
#include "engine/tween/VarTween.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Tweens of these tests run on the global manager, driven by hand.
class Tweens : public ::testing::Test {
  protected:
    // A tween left behind would be advanced by the next test, and its callbacks may refer to local
    // variables of a test that has already returned.
    void TearDown() override { FlxTween::globalManager.clear(); }
    static void step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i)
            FlxTween::globalManager.update(dt);
    }
    // Tweens do not keep their target alive, so the fixture holds this reference for the whole
    // test.
    std::shared_ptr<FlxObject> obj = std::make_shared<FlxObject>();
};

} // namespace

TEST_F(Tweens, MovesNamedFieldsAndCompletesOnce) {
    obj->x = 10;
    obj->angle = 90;
    int completed = 0;
    auto t = FlxTween::tween(obj, {{"x", 110}, {"angle", 0}}, 1.0,
                             {.onComplete = [&](FlxTween&) { ++completed; }});
    step(0.25);
    // A quarter of the way: x is 10 + 0.25 * 100 = 35 and angle is 90 - 0.25 * 90 = 67.5.
    EXPECT_DOUBLE_EQ(obj->x, 35);
    EXPECT_DOUBLE_EQ(obj->angle, 67.5);
    step(0.25, 2);
    EXPECT_DOUBLE_EQ(obj->x, 85);
    EXPECT_EQ(completed, 0);
    step(0.3); // past the end: the end value exactly
    EXPECT_DOUBLE_EQ(obj->x, 110);
    EXPECT_DOUBLE_EQ(obj->angle, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    step(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, EaseShapesTheMotion) {
    FlxTween::tween(obj, {{"x", 100}}, 1.0, {.ease = &FlxEase::quadIn});
    step(0.5);
    // quadIn squares the progress: 0.5 * 0.5 = 0.25 of the distance, not half of it.
    EXPECT_DOUBLE_EQ(obj->x, 25);
}

TEST_F(Tweens, StartValueIsTakenWhenTheDelayEnds) {
    obj->x = 0;
    std::vector<std::string> events;
    FlxTween::tween(obj, {{"x", 100}}, 1.0,
                    {.startDelay = 0.5,
                     .onStart = [&](FlxTween&) { events.push_back("start"); },
                     .onComplete = [&](FlxTween&) { events.push_back("complete"); }});
    step(0.25);
    EXPECT_DOUBLE_EQ(obj->x, 0);
    EXPECT_TRUE(events.empty());
    obj->x = 50; // moved by someone else during the delay
    step(0.5);   // 0.25 s into the run
    // 0.75 s have passed, less 0.5 s of delay. The run goes from 50 to 100, so x is 50 + 0.25 * 50
    // = 62.5; a start value taken at creation would give 25.
    EXPECT_DOUBLE_EQ(obj->x, 62.5);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(Tweens, ZeroDurationEndsOnTheFirstStep) {
    int completed = 0;
    FlxTween::tween(obj, {{"y", 7}}, 0, {.onComplete = [&](FlxTween&) { ++completed; }});
    // With no duration to divide by, the first step has to land on the end value whatever its
    // length.
    step(1.0 / 60);
    EXPECT_DOUBLE_EQ(obj->y, 7);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, Types) {
    struct Case {
        FlxTweenType type;
        std::vector<double> expected; // x after each quarter second (duration 0.5, 0 -> 100)
        int completions;
        bool staysInManager;
    };
    // Two steps make one run. BACKWARD goes from the given value to the current one, so it ends at
    // 0. LOOPING shows 100 at the end of a run and starts the next from 0, while PINGPONG turns
    // round at 100. Both complete twice in the four steps and stay in the manager.
    const Case cases[] = {
        {FlxTweenType::ONESHOT, {50, 100, 100, 100}, 1, false},
        {FlxTweenType::PERSIST, {50, 100, 100, 100}, 1, true},
        {FlxTweenType::BACKWARD, {50, 0, 0, 0}, 1, false},
        {FlxTweenType::LOOPING, {50, 100, 50, 100}, 2, true},
        {FlxTweenType::PINGPONG, {50, 100, 50, 0}, 2, true},
    };
    for (const auto& c : cases) {
        // A new object per case makes x start at 0 again, whatever the case before left in it.
        auto o = std::make_shared<FlxObject>();
        int completions = 0;
        auto t = FlxTween::tween(o, {{"x", 100}}, 0.5,
                                 {.type = c.type, .onComplete = [&](FlxTween&) { ++completions; }});
        std::vector<double> seen;
        for (int i = 0; i < 4; ++i) {
            step(0.25);
            seen.push_back(o->x);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
        EXPECT_EQ(completions, c.completions) << static_cast<int>(c.type);
        // The size can be compared with 1 because the manager is cleared at the end of each round.
        EXPECT_EQ(t->manager() != nullptr && FlxTween::globalManager.size() == 1, c.staysInManager)
            << static_cast<int>(c.type);
        FlxTween::globalManager.clear();
    }
}

TEST_F(Tweens, PersistingTweenRestarts) {
    auto t = FlxTween::tween(obj, {{"x", 100}}, 0.5, {.type = FlxTweenType::PERSIST});
    step(0.5);
    ASSERT_TRUE(t->finished);
    obj->x = 20;
    // start() reads the field again, so the second run goes from 20 to 100: 20 + 0.5 * 80 = 60.
    t->start();
    step(0.25);
    EXPECT_DOUBLE_EQ(obj->x, 60);
}

TEST_F(Tweens, InactiveTweenKeepsItsProgress) {
    auto t = FlxTween::tween(obj, {{"x", 100}}, 1.0);
    step(0.25);
    t->active = false;
    // Two seconds go by, longer than the whole tween. None of it may count once the tween is
    // active again, so the next quarter second leads to 50.
    step(0.5, 4);
    EXPECT_DOUBLE_EQ(obj->x, 25);
    EXPECT_DOUBLE_EQ(t->percent(), 0.25);
    t->active = true;
    step(0.25);
    EXPECT_DOUBLE_EQ(obj->x, 50);
}

TEST_F(Tweens, CancelStopsWhereItIsWithoutCompletion) {
    int completed = 0;
    auto t = FlxTween::tween(obj, {{"x", 100}}, 1.0, {.onComplete = [&](FlxTween&) { ++completed; }});
    step(0.5);
    t->cancel();
    step(1, 2);
    EXPECT_DOUBLE_EQ(obj->x, 50);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t->cancelled());
    EXPECT_FALSE(t->finished);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}

// The engine's callbacks start, cancel and restart tweens while the manager walks its list.
TEST_F(Tweens, CallbacksMayStartAndCancelTweens) {
    auto other = std::make_shared<FlxObject>();
    // Created before the tween that cancels it, so it is advanced first in the shared step: it
    // reaches 10 and is then stopped there.
    std::shared_ptr<FlxTween> victim = FlxTween::tween(other, {{"x", 100}}, 1.0);
    std::shared_ptr<VarTween> follow;
    FlxTween::tween(obj, {{"x", 10}}, 0.1, {.onComplete = [&](FlxTween&) {
                        victim->cancel();
                        // Adds to the manager's list in the middle of its walk. The new tween must
                        // not receive the time of the current step, so y is still 0 after it and 5
                        // after the next 0.05 s.
                        follow = FlxTween::tween(obj, {{"y", 10}}, 0.1);
                    }});
    // A tween that restarts itself from its own completion keeps running.
    int runs = 0;
    auto selfTarget = std::make_shared<FlxObject>();
    auto self = FlxTween::tween(selfTarget, {{"x", 1}}, 0.1);
    // The callback is set after creation because it needs no option then, and start() inside it
    // must win over the removal that follows a completion. Runs 1 and 2 restart the tween; run 3
    // lets it go.
    self->onComplete = [&](FlxTween& t) {
        if (++runs < 3) t.start();
    };
    step(0.1);
    EXPECT_DOUBLE_EQ(other->x, 10);
    ASSERT_NE(follow, nullptr);
    EXPECT_DOUBLE_EQ(obj->y, 0) << "a tween started during the walk waits for the next frame";
    step(0.05);
    EXPECT_DOUBLE_EQ(obj->y, 5);
    EXPECT_DOUBLE_EQ(other->x, 10);
    // The first of these steps ends the follow-up tween and the second run, the second step ends
    // the third run, and the last one finds an empty list.
    step(0.1, 3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}

TEST_F(Tweens, GoneTargetEndsQuietly) {
    int calls = 0;
    // Both callbacks share one counter, so a zero at the end proves that neither an update nor a
    // completion was reported for either target.
    TweenOptions counting{.onUpdate = [&](FlxTween&) { ++calls; }, .onComplete = [&](FlxTween&) { ++calls; }};
    auto dropped = std::make_shared<FlxObject>();
    FlxTween::tween(dropped, {{"x", 1}}, 1.0, counting);
    dropped.reset();
    auto destroyed = std::make_shared<FlxObject>();
    FlxTween::tween(destroyed, {{"x", 1}}, 1.0, counting);
    // This object is still referenced here, unlike the dropped one, so the tween has to notice
    // destroy() itself and not just an expired pointer.
    destroyed->destroy();
    step(0.5, 4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
    EXPECT_DOUBLE_EQ(destroyed->x, 0);
}

TEST_F(Tweens, MissingFieldIsTracedAndTheTweenStillCompletes) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the old one must be put back before the test
    // returns.
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    int completed = 0;
    // A FlxObject has no "zoom" field. That entry is skipped with one traced line, while x runs on
    // to 4.
    FlxTween::tween(obj, {{"zoom", 2}, {"x", 4}}, 0.5, {.onComplete = [&](FlxTween&) { ++completed; }});
    step(0.5);
    talvi::setTraceSink(old);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(obj->x, 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"zoom\""), std::string::npos);
}

TEST_F(Tweens, DottedAndTypedFields) {
    FlxTween::tween(obj, {{"scrollFactor.x", 0}, {"velocity.y", 10}}, 1.0);
    double speed = 1;
    auto owner = std::make_shared<int>(0);
    // A field can also be given as a name with its own getter and setter. The getter supplies the
    // start value 1, and halfway the setter receives 1 + 0.5 * 2 = 2. The target serves only to
    // bound the tween's lifetime, so a shared int is enough.
    FlxTween::tween(owner, {{"songSpeed", [&] { return speed; }, [&](double v) { speed = v; }, 3}}, 1.0);
    step(0.5);
    EXPECT_DOUBLE_EQ(obj->scrollFactor.x, 0.5);
    EXPECT_DOUBLE_EQ(obj->velocity.y, 5);
    EXPECT_DOUBLE_EQ(speed, 2);
    owner.reset(); // the owner is gone: the setter is not called again
    step(0.5);
    EXPECT_DOUBLE_EQ(speed, 2);
}

TEST_F(Tweens, NumberTweenCallsItsFunction) {
    std::vector<double> seen;
    auto t = FlxTween::num(10, 20, 1.0, {}, [&](double v) { seen.push_back(v); });
    step(0.5, 3);
    // The function is called once per step, not at the start, and the third step comes after the
    // end.
    EXPECT_EQ(seen, (std::vector<double>{15, 20}));
    EXPECT_DOUBLE_EQ(t->value, 20);
}

TEST_F(Tweens, CompleteAllEndsFiniteTweens) {
    int completed = 0;
    FlxTween::tween(obj, {{"x", 8}}, 5.0, {.onComplete = [&](FlxTween&) { ++completed; }});
    auto loop = FlxTween::tween(obj, {{"y", 8}}, 5.0, {.type = FlxTweenType::LOOPING});
    // The finite tween jumps to its end value and completes. The looping one has no final end and
    // stays in the manager.
    FlxTween::globalManager.completeAll();
    EXPECT_DOUBLE_EQ(obj->x, 8);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(FlxTween::globalManager.size(), 1u);
}

TEST(ColorTween, InterpolatesEachChannel) {
    struct Case {
        uint32_t from, to;
        double t;
        uint32_t expected;
    };
    // Channels are 0xAARRGGBB, each interpolated on its own. At t = 1.2 a channel going from 0 to
    // 255 would reach 306, and one going from 255 to 0 would reach -51; both are clamped, so no
    // channel spills into its neighbour.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF000000, 0.5, 0xFF808080}, // 127.5 rounds up
        {0x00FF0000, 0xFFFF0000, 0.5, 0x80FF0000}, // the alpha channel moves too
        {0xFF102030, 0x00405060, 0, 0xFF102030},   {0xFF102030, 0x00405060, 1, 0x00405060},
        {0x00000000, 0xFFFFFFFF, 1.2, 0xFFFFFFFF}, // overshooting eases stay in range
        {0xFFFFFFFF, 0x00000000, 1.2, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorTween::interpolate(c.from, c.to, c.t), c.expected)
            << std::hex << c.from << " " << c.to;
}

// Tweens by name reuse the storage of tweens gone before: a new one moves only its own fields, and a
// reference kept to a gone tween never finds the new one in its place.
TEST_F(Tweens, ATweenAfterOthersWentMovesOnlyItsOwnFields) {
    auto other = std::make_shared<FlxObject>();
    std::weak_ptr<VarTween> gone;
    for (int round = 0; round < 3; ++round) {
        auto first = FlxTween::tween(obj, {{"x", 100}, {"angle", 45}, {"y", 7}}, 0.5);
        if (round == 0) gone = first;
        // Leaves the manager as the sole holder, so the tween is really gone once it completes.
        first.reset();
        step(0.5);
    }
    EXPECT_TRUE(gone.expired());
    // Values away from the old end values 100 and 7: if a field of an earlier tween survived in
    // reused storage, the next tween would visibly move them.
    obj->x = 5;
    obj->y = 6;
    auto second = FlxTween::tween(other, {{"y", 50}}, 0.5);
    step(0.25);
    EXPECT_DOUBLE_EQ(other->y, 25);
    step(0.25);
    EXPECT_DOUBLE_EQ(other->y, 50);
    EXPECT_DOUBLE_EQ(other->x, 0);
    EXPECT_DOUBLE_EQ(obj->x, 5);
    EXPECT_DOUBLE_EQ(obj->y, 6);
    // Checked again while the second tween is still held: reusing storage must not bring the old
    // weak reference back to life.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(second->target(), other);
}
