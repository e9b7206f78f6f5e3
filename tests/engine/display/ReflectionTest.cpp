/*
 * Reaches live display objects through Dynamic handles and string names, then checks the C++
 * members for the effect, so the name binding and the setter behind it are tested together. One
 * sprite runs through most of the first test: it is built directly, changed by name, put into a
 * group and found again through the group's members. The second test needs no game and checks how
 * blend mode names and numbers are read.
 */
#include "HeadlessGame.h"
#include "engine/display/BlendModes.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/DisplayTypes.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

TEST(DisplayReflection, ScriptsReachSpritesTextsGroupsAndCameras) {
    talvi::test::HeadlessGame game;
    game.frame();
    auto s = std::make_shared<FlxSprite>(10, 20);
    s->makeGraphic(8, 8);
    s->animation.add("idle", {0}, 24, false);
    s->animation.play("idle");
    Dynamic d(s);
    EXPECT_EQ(talvi::getField(d, "x").asFloat(), 10);
    talvi::setField(d, "alpha", Dynamic(3.0));
    EXPECT_EQ(s->alpha, 1.0) << "the setter clamps";
    talvi::setPath(d, "scale.x", Dynamic(2.0));
    EXPECT_EQ(s->scale.x, 2);
    EXPECT_EQ(talvi::getPath(d, "animation.curAnim.name").toString(), "idle");
    // The colour comes in as a signed integer with alpha on top. The sprite keeps only 0xFF0000,
    // so the alpha byte is dropped.
    talvi::setField(d, "color", Dynamic(int32_t(0xFFFF0000)));
    EXPECT_EQ(s->color, 0xFF0000u);
    talvi::setField(d, "blend", Dynamic(0));
    EXPECT_EQ(s->blend, talvi::BlendMode::Add);
    EXPECT_EQ(talvi::getField(d, "blend").asInt(), 0);
    // setGraphicSize changes the scale alone; width follows only once updateHitbox has run.
    talvi::callMethod(d, "setGraphicSize", std::vector<Dynamic>{Dynamic(16)});
    talvi::callMethod(d, "updateHitbox", {});
    EXPECT_EQ(s->width, 16);
    // Reading an unknown name gives null, while writing one throws.
    EXPECT_TRUE(talvi::getField(d, "nothing").isNull());
    EXPECT_THROW(talvi::setField(d, "nothing", Dynamic(1)), talvi::ReflectError);

    auto t = std::make_shared<FlxText>(0, 0, 0, "a", 16);
    Dynamic dt(t);
    talvi::setField(dt, "text", Dynamic("longer text"));
    EXPECT_EQ(t->text(), "longer text");
    // A field width of 0 lets the width follow the text, so this shows the layout was redone after
    // the write by name.
    EXPECT_GT(talvi::getField(dt, "width").asFloat(), 40);

    auto g = std::make_shared<FlxTypedGroup<FlxSprite>>();
    g->add(s);
    Dynamic dg(g);
    EXPECT_EQ(talvi::getField(dg, "length").asInt(), 1);
    EXPECT_EQ(talvi::getIndex(talvi::getField(dg, "members"), 0).asObject<FlxSprite>(), s);
    auto sg = std::make_shared<FlxSpriteGroup>();
    ASSERT_TRUE(g->typeInfo() && sg->typeInfo());
    EXPECT_TRUE(g->typeInfo()->is(talvi::TypeGroup));
    EXPECT_FALSE(g->typeInfo()->is(talvi::TypeSprite));
    EXPECT_TRUE(sg->typeInfo()->is(talvi::TypeSprite));
    EXPECT_TRUE(sg->typeInfo()->is(talvi::TypeSpriteGroup));
    // A sprite group answers as a sprite and not as a plain group, so code looking for both kinds
    // must ask for both types.
    EXPECT_FALSE(sg->typeInfo()->is(talvi::TypeGroup));

    Dynamic cam(FlxG::camera);
    talvi::setField(cam, "zoom", Dynamic(1.5));
    EXPECT_EQ(FlxG::camera->zoom, 1.5);
    talvi::registerDisplayTypes();
    EXPECT_EQ(talvi::getClassPath("flixel.FlxG", "camera").asObject<FlxCamera>(), FlxG::camera);
    EXPECT_TRUE(talvi::findClass("flixel.FlxSprite"));
}

TEST(DisplayReflection, BlendModeNamesAndNumbers) {
    // Case and outer blanks are ignored, so " ADD " gives 0. An inner blank stays, so "hard light"
    // is unknown and falls back to 10, the number of normal.
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"add", 0},       {" ADD ", 0},     {"alpha", 1},      {"darken", 2},  {"difference", 3},
                 {"erase", 4},     {"hardlight", 5}, {"invert", 6},     {"layer", 7},   {"lighten", 8},
                 {"multiply", 9},  {"normal", 10},   {"overlay", 11},   {"screen", 12}, {"shader", 13},
                 {"subtract", 14}, {"", 10},         {"hard light", 10}};
    for (auto& c : cases)
        EXPECT_EQ(talvi::blendModeNumber(talvi::blendModeFromName(c.name)), c.number) << c.name;
    EXPECT_EQ(talvi::blendModeFromNumber(99), talvi::BlendMode::Normal);
}
