/*
 * Tweens sprites, cameras and reflected objects by field name, and tests colour tweens and
 * flickering on real targets. A name is looked up among the target's registered members, and the
 * value is then written straight to a field or through a property's setter. Flickering depends on
 * timers, so step() advances both global managers, and both are cleared after each test to keep
 * state from leaking into the next one.
 */
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/sys/Trace.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxFlicker.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTweenManager.h"
#include "engine/tween/VarTween.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A screen-like object whose speed is a registered property with a setter.
class SpeedHolder : public FlxBasic {
    TALVI_REFLECT(SpeedHolder, FlxBasic)
  public:
    double getSpeed() const { return speed_; }
    void setSpeed(double v) {
        speed_ = v;
        // Counts setter calls, which tells a tween that goes through the setter from one that
        // writes the stored value directly.
        ++writes;
    }
    int writes = 0;
    int count = 3;

  private:
    double speed_ = 1;
};

class Targets : public ::testing::Test {
  protected:
    void TearDown() override {
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
    }
    static void step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            FlxTimer::globalManager.update(dt);
            FlxTween::globalManager.update(dt);
        }
    }
};

} // namespace

void SpeedHolder::registerType(talvi::TypeBuilder<SpeedHolder>& t) {
    // "songSpeed" is reached through its getter and setter, "count" as a plain member. Being an
    // int, count also covers a field that is not a double.
    t.name("SpeedHolder")
        .property("songSpeed", &SpeedHolder::getSpeed, &SpeedHolder::setSpeed)
        .field("count", &SpeedHolder::count);
}

TEST_F(Targets, SpriteAndCameraFieldsByName) {
    auto sprite = std::make_shared<FlxSprite>();
    auto cam = std::make_shared<FlxCamera>(0, 0, 100, 100, 1);
    FlxTween::tween(sprite, {{"alpha", 0}, {"scale.x", 3}, {"scale.y", 0}, {"x", 50}, {"angle", 180}}, 1.0);
    FlxTween::tween(cam, {{"zoom", 2}, {"x", -40}, {"alpha", 0.5}}, 1.0);
    step(0.5);
    // Alpha, scale and zoom start at 1, so halfway scale.x is 1 + 0.5 * 2 = 2 and the camera's
    // alpha is 1 - 0.5 * 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(double(sprite->alpha), 0.5);
    EXPECT_DOUBLE_EQ(sprite->scale.x, 2);
    EXPECT_DOUBLE_EQ(sprite->scale.y, 0.5);
    EXPECT_DOUBLE_EQ(sprite->x, 25);
    EXPECT_DOUBLE_EQ(sprite->angle, 90);
    EXPECT_DOUBLE_EQ(cam->zoom, 1.5);
    EXPECT_DOUBLE_EQ(cam->x, -20);
    EXPECT_DOUBLE_EQ(cam->alpha, 0.75);
}

TEST_F(Targets, RegisteredPropertyRunsItsSetter) {
    auto holder = std::make_shared<SpeedHolder>();
    FlxTween::tween(holder, {{"songSpeed", 3}, {"count", 7}}, 1.0);
    step(0.25, 2);
    EXPECT_DOUBLE_EQ(holder->getSpeed(), 2);
    // One write per step and none when the tween starts, so setters with side effects run once a
    // frame.
    EXPECT_EQ(holder->writes, 2);
    step(0.5);
    EXPECT_DOUBLE_EQ(holder->getSpeed(), 3);
    EXPECT_EQ(holder->count, 7);
}

TEST_F(Targets, ColorTweenCarriesAlphaAlong) {
    struct Case {
        uint32_t from, to;
        uint32_t half;
        double halfAlpha, endAlpha;
    };
    // The top byte of the colour drives the sprite's alpha. In the second case it goes from 255 to
    // 0; halfway, 127.5 rounds to 128, which gives an alpha of 128 / 255.
    const Case cases[] = {
        {0xFFFFFFFF, 0xFFFF0000, 0xFFFF8080, 1, 1},           // opaque white to opaque red
        {0xFFFFFFFF, 0x00FF0000, 0x80FF8080, 128 / 255.0, 0}, // to red with alpha 0: fades out
    };
    for (const auto& c : cases) {
        auto s = std::make_shared<FlxSprite>();
        int done = 0;
        auto t = FlxTween::color(s, 1.0, c.from, c.to, {.onComplete = [&](FlxTween&) { ++done; }});
        step(0.5);
        EXPECT_EQ(s->color, c.half);
        EXPECT_NEAR(double(s->alpha), c.halfAlpha, 1e-12);
        step(0.5);
        EXPECT_EQ(s->color, c.to);
        EXPECT_NEAR(double(s->alpha), c.endAlpha, 1e-12);
        EXPECT_EQ(t->color, c.to);
        EXPECT_EQ(done, 1);
    }
    // Without a sprite nothing is changed, and the tween still completes.
    int done = 0;
    FlxTween::color(nullptr, 0.5, 0xFF000000, 0xFFFFFFFF, {.onComplete = [&](FlxTween&) { ++done; }});
    step(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(Targets, FlickerTogglesThenSettles) {
    auto obj = std::make_shared<FlxObject>();
    std::vector<bool> seen;
    int done = 0;
    // The fourth argument is the visibility at the end and the fifth allows replacing a running
    // flicker. Toggles at 0.25, 0.5 and 0.75 s give hidden, shown, hidden. The step at 1.0 s would
    // show it again, but the end state wins and it stays hidden.
    FlxFlicker::flicker(obj, 1.0, 0.25, false, true, [&](FlxFlicker&) { ++done; });
    EXPECT_TRUE(FlxFlicker::isFlickering(*obj));
    for (int i = 0; i < 4; ++i) {
        step(0.25);
        seen.push_back(obj->visible);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(FlxFlicker::isFlickering(*obj));
}

TEST_F(Targets, FlickerRestartAndStop) {
    auto obj = std::make_shared<FlxObject>();
    auto first = FlxFlicker::flicker(obj, 1.0, 1.0, false, false);
    EXPECT_EQ(FlxFlicker::flicker(obj, 5, 0.1, true, false), first) << "no forced restart: the running one";
    // A duration of 0 never runs out, so the flicker still goes on after the 3.5 s below. The
    // default arguments replace the running flicker, hence a new object.
    auto second = FlxFlicker::flicker(obj, 0, 0.1); // endless
    EXPECT_NE(second, first);
    step(0.1, 35);
    EXPECT_TRUE(FlxFlicker::isFlickering(*obj));
    FlxFlicker::stopFlickering(*obj);
    EXPECT_TRUE(obj->visible);
    EXPECT_FALSE(FlxFlicker::isFlickering(*obj));
    // One toggle of a whole second: the menu's choice flickers once and ends invisible.
    int done = 0;
    FlxFlicker::flicker(obj, 1.0, 1.0, false, false, [&](FlxFlicker&) { ++done; });
    step(0.5);
    EXPECT_TRUE(obj->visible);
    step(0.5);
    EXPECT_FALSE(obj->visible);
    EXPECT_EQ(done, 1);
}
