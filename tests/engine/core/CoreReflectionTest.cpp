/*
 * Checks that engine objects can be read and written by name through reflection, from fields and
 * dotted paths on an instance to statics reached by class path.
 */
#include "HeadlessGame.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/FlxObject.h"
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

TEST(CoreReflection, ObjectFieldsAndNestedPointsByName) {
    auto obj = std::make_shared<FlxObject>(10, 20, 30, 40);
    Dynamic d(obj);
    EXPECT_EQ(talvi::getField(d, "x").asFloat(), 10);
    talvi::setField(d, "y", Dynamic(5));
    EXPECT_EQ(obj->y, 5);
    talvi::setPath(d, "scrollFactor.x", Dynamic(0.5));
    EXPECT_EQ(obj->scrollFactor.x, 0.5);
    // Reading an unknown name gives null while writing one throws, so a misspelt write does not
    // pass unnoticed.
    EXPECT_TRUE(talvi::getField(d, "noSuchField").isNull());
    EXPECT_THROW(talvi::setField(d, "noSuchField", Dynamic(1)), talvi::ReflectError);
    EXPECT_TRUE(talvi::typeOf<FlxObject>().is(talvi::TypeObject | talvi::TypeBasic));
}

TEST(CoreReflection, FlxGStaticsAndGroupsByClassPath) {
    talvi::test::HeadlessGame g;
    g.frame();
    // Called before the class path lookups below; the test above reaches an instance's fields
    // without calling it.
    talvi::registerCoreTypes();
    EXPECT_EQ(talvi::getClassPath("flixel.FlxG", "width").asInt(), 1280);
    talvi::setClassPath("flixel.FlxG", "updateFramerate", Dynamic(90));
    EXPECT_EQ(FlxG::getUpdateFramerate(), 90);
    auto state = g.game().state;
    state->add(std::make_shared<FlxObject>());
    EXPECT_EQ(talvi::getPath(Dynamic(state), "length").asInt(), 1);
    EXPECT_EQ(talvi::getPath(Dynamic(state), "members.length").asInt(), 1);
    EXPECT_TRUE(talvi::typeOf<FlxState>().is(talvi::TypeGroup));
}
