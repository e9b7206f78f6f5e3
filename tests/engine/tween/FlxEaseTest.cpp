/*
 * Checks the easing curves in three ways that complete each other. A table of fixed points pins
 * down single values, the families are tested for their end points and symmetry, and the lookup is
 * run from text to function and back. Curves are held as plain function pointers, so a new one is
 * covered by adding it to the tables; the loops need no change.
 */
#include "engine/tween/FlxEase.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One known value of one curve. The name is there for failure messages and plays no part in the
// check.
struct Point {
    EaseFunction ease;
    const char* name;
    double t, expected;
};

// Values worked out by hand from the curves' definitions.
const Point POINTS[] = {
    {&FlxEase::linear, "linear", 0.3, 0.3},
    {&FlxEase::quadIn, "quadIn", 0.5, 0.25},
    {&FlxEase::quadOut, "quadOut", 0.5, 0.75},
    {&FlxEase::quadInOut, "quadInOut", 0.25, 0.125},
    {&FlxEase::quadInOut, "quadInOut", 0.75, 0.875},
    {&FlxEase::cubeIn, "cubeIn", 0.5, 0.125},
    {&FlxEase::cubeOut, "cubeOut", 0.5, 0.875},
    {&FlxEase::cubeInOut, "cubeInOut", 0.25, 0.0625},
    {&FlxEase::quartIn, "quartIn", 0.5, 0.0625},
    {&FlxEase::quartOut, "quartOut", 0.5, 0.9375},
    {&FlxEase::quartInOut, "quartInOut", 0.25, 0.03125},
    {&FlxEase::quintIn, "quintIn", 0.5, 0.03125},
    {&FlxEase::quintOut, "quintOut", 0.5, 0.96875},
    {&FlxEase::quintInOut, "quintInOut", 0.25, 0.015625},
    {&FlxEase::sineIn, "sineIn", 0.5, 0.29289321881345},
    {&FlxEase::sineOut, "sineOut", 0.5, 0.70710678118655},
    {&FlxEase::sineInOut, "sineInOut", 0.25, 0.14644660940673},
    {&FlxEase::bounceIn, "bounceIn", 0.5, 0.234375},
    {&FlxEase::bounceOut, "bounceOut", 0.5, 0.765625},
    {&FlxEase::bounceOut, "bounceOut", 0.2, 0.3025},
    {&FlxEase::bounceInOut, "bounceInOut", 0.25, 0.1171875},
    {&FlxEase::circIn, "circIn", 0.5, 0.13397459621556},
    {&FlxEase::circOut, "circOut", 0.5, 0.86602540378444},
    {&FlxEase::circInOut, "circInOut", 0.25, 0.06698729810778},
    {&FlxEase::expoIn, "expoIn", 0.5, 0.03125},
    {&FlxEase::expoOut, "expoOut", 0.5, 0.96875},
    {&FlxEase::expoInOut, "expoInOut", 0.25, 0.015625},
    {&FlxEase::backIn, "backIn", 0.5, -0.0876975},
    {&FlxEase::backOut, "backOut", 0.5, 1.0876975},
    {&FlxEase::backInOut, "backInOut", 0.25, -0.09968184375},
    {&FlxEase::elasticOut, "elasticOut", 0.25, 1.125},
    {&FlxEase::elasticOut, "elasticOut", 0.5, 1.0},
    {&FlxEase::elasticIn, "elasticIn", 0.75, -0.125},
    {&FlxEase::smoothStepInOut, "smoothStepInOut", 0.25, 0.15625},
    {&FlxEase::smoothStepIn, "smoothStepIn", 0.5, 0.3125},
    {&FlxEase::smoothStepOut, "smoothStepOut", 0.5, 0.6875},
    {&FlxEase::smootherStepInOut, "smootherStepInOut", 0.25, 0.103515625},
    {&FlxEase::smootherStepIn, "smootherStepIn", 0.5, 0.20703125},
    {&FlxEase::smootherStepOut, "smootherStepOut", 0.5, 0.79296875},
};

// The three forms of one curve. Linear has no such forms, so the tests treat it separately.
struct Family {
    const char* name;
    EaseFunction in, out, inOut;
};

// The mirror test would also hold with in and out exchanged, so it is the fixed points that tell
// them apart. elasticInOut has no fixed point and rests on the tests that walk this table.
const Family FAMILIES[] = {
    {"quad", &FlxEase::quadIn, &FlxEase::quadOut, &FlxEase::quadInOut},
    {"cube", &FlxEase::cubeIn, &FlxEase::cubeOut, &FlxEase::cubeInOut},
    {"quart", &FlxEase::quartIn, &FlxEase::quartOut, &FlxEase::quartInOut},
    {"quint", &FlxEase::quintIn, &FlxEase::quintOut, &FlxEase::quintInOut},
    {"sine", &FlxEase::sineIn, &FlxEase::sineOut, &FlxEase::sineInOut},
    {"bounce", &FlxEase::bounceIn, &FlxEase::bounceOut, &FlxEase::bounceInOut},
    {"circ", &FlxEase::circIn, &FlxEase::circOut, &FlxEase::circInOut},
    {"expo", &FlxEase::expoIn, &FlxEase::expoOut, &FlxEase::expoInOut},
    {"back", &FlxEase::backIn, &FlxEase::backOut, &FlxEase::backInOut},
    {"elastic", &FlxEase::elasticIn, &FlxEase::elasticOut, &FlxEase::elasticInOut},
    {"smoothStep", &FlxEase::smoothStepIn, &FlxEase::smoothStepOut, &FlxEase::smoothStepInOut},
    {"smootherStep", &FlxEase::smootherStepIn, &FlxEase::smootherStepOut, &FlxEase::smootherStepInOut},
};

} // namespace

TEST(FlxEase, ValuesAtFixedTimes) {
    for (const auto& p : POINTS)
        EXPECT_NEAR(p.ease(p.t), p.expected, 1e-9) << p.name << " at " << p.t;
}

TEST(FlxEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    EXPECT_DOUBLE_EQ(FlxEase::linear(0), 0);
    EXPECT_DOUBLE_EQ(FlxEase::linear(1), 1);
    for (const auto& f : FAMILIES)
        for (auto [ease, kind] : {std::pair{f.in, "In"}, {f.out, "Out"}, {f.inOut, "InOut"}}) {
            // The narrow tolerance matters for expo: the bare formula 2^(10(t - 1)) gives about
            // 0.00098 at 0, which would fail here, so the end points must come out exact by other
            // means.
            EXPECT_NEAR(ease(0), 0, 1e-12) << f.name << kind;
            EXPECT_NEAR(ease(1), 1, 1e-12) << f.name << kind;
        }
}

// Out mirrors In, and InOut is point-symmetric about the middle, for every family.
TEST(FlxEase, FamiliesAreMirrorImages) {
    // The times avoid 0, 0.5 and 1, where many wrong curves would agree by chance.
    for (const auto& f : FAMILIES)
        for (double t : {0.1, 0.3, 0.45, 0.7, 0.9}) {
            // For quad at 0.3, out is 1 - 0.7 * 0.7 = 0.51, and in(0.7) is 0.49, so both sides
            // meet.
            EXPECT_NEAR(f.out(t), 1 - f.in(1 - t), 1e-9) << f.name << " at " << t;
            // For quad, inOut is 0.18 at 0.3 and 0.82 at 0.7, which add up to 1.
            EXPECT_NEAR(f.inOut(t) + f.inOut(1 - t), 1, 1e-9) << f.name << "InOut at " << t;
        }
}

// Case and surrounding white space are ignored, but the rest must be a whole name: a family name
// alone, a space inside or an extra letter gives null, not a nearby curve.
TEST(FlxEase, LookupByName) {
    struct Case {
        const char* text;
        EaseFunction expected;
    };
    const Case cases[] = {
        {"quadInOut", &FlxEase::quadInOut},
        {"circout", &FlxEase::circOut},
        {"  ELASTICINOUT \t", &FlxEase::elasticInOut},
        {"bounceInOut\n", &FlxEase::bounceInOut},
        {"smoothStepIn", &FlxEase::smoothStepIn},
        {"smootherstepout", &FlxEase::smootherStepOut},
        {"linear", &FlxEase::linear},
        {"quad", nullptr},
        {"", nullptr},
        {"quad In", nullptr},
        {"expoInOutX", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlxEase::byName(c.text), c.expected) << '"' << c.text << '"';
    // Goes the other way for the whole table: the name given for a function must lead back to that
    // same function.
    for (const auto& f : FAMILIES)
        for (auto ease : {f.in, f.out, f.inOut})
            EXPECT_EQ(FlxEase::byName(FlxEase::nameOf(ease)), ease);
}
