/*
 * Checks that classes can be built from a name and a list of Dynamic arguments once
 * registerGameClasses() has run, and that those arguments arrive in the right typed fields. Each
 * result is cast to its concrete type, so a null pointer here means that the name gave no object
 * or one of another type.
 */
#include "ContentFixture.h"

#include "app/GameClasses.h"
#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/WeekData.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

using ByNameConstructors = ContentTree;

// Classes content and scripts make by class path, through their registered constructors.
TEST_F(ByNameConstructors, StagePropsAndWeeksAreBuiltByName) {
    registerGameClasses();
    const std::vector<Dynamic> week{Dynamic::object({{"songs", Dynamic::array()}, {"storyName", "Daddy"}})};
    auto w = std::dynamic_pointer_cast<WeekData>(talvi::construct("WeekData", week));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->storyName, "Daddy");

    const std::vector<Dynamic> prop{"stageback", -600, -200, 0.9, 0.8};
    auto bg = std::dynamic_pointer_cast<BGSprite>(talvi::construct("BGSprite", prop));
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->x, -600);
    EXPECT_DOUBLE_EQ(bg->scrollFactor.y, 0.8);
    // Trailing arguments may be left out: with the image name alone, the scroll factor is 1.
    auto plain = std::dynamic_pointer_cast<BGSprite>(talvi::construct("BGSprite", std::vector<Dynamic>{"x"}));
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(plain->scrollFactor.x, 1);

    const std::vector<Dynamic> at{130, 80};
    auto dancer = std::dynamic_pointer_cast<BackgroundDancer>(talvi::construct("BackgroundDancer", at));
    ASSERT_TRUE(dancer);
    EXPECT_EQ(dancer->x, 130);
    auto girls = std::dynamic_pointer_cast<BackgroundGirls>(talvi::construct("BackgroundGirls", at));
    ASSERT_TRUE(girls);
    EXPECT_EQ(girls->y, 80);
}
