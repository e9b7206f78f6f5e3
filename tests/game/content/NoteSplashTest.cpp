/*
 * Checks where a note splash appears, which skin and animation it plays, and how it is killed and
 * used again. The fixture writes three splash skins, and setupNoteSplash is the call that places a
 * splash, loads its skin if needed and starts a random variant at a random rate. Because of that
 * randomness the tests compare name prefixes, ranges or sets collected over many calls. The last
 * two tests reach the same object by name and cover how optional texts convert.
 */
#include "content/NoteSplash.h"
#include "ContentFixture.h"

#include "engine/core/FlxGroup.h"
#include "engine/dyn/Reflect.h"

#include <set>

using talvi::Dynamic;

namespace {
// Each colour has two numbered variants, which become the animations note0-1, note0-2 and so on up
// to lane 3.
void splashSkin(const std::string& key, int frames) {
    std::vector<ContentTree::AtlasAnim> anims;
    for (const char* c : {"purple", "blue", "green", "red"})
        for (int v = 1; v <= 2; ++v)
            anims.push_back({std::string("note splash ") + c + " " + std::to_string(v), frames, 60, 60});
    ContentTree::atlas(key, anims);
}
} // namespace

class Splashes : public ContentTree {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        splashSkin("assets/images/noteSplashes", 4);
        splashSkin("assets/images/HURTnoteSplashes", 3);
        splashSkin("assets/images/chartSplash", 2);
    }
    static std::string skinOf(const NoteSplash& s) { return s.graphic() ? s.graphic()->key : std::string(); }
};

TEST_F(Splashes, PlacedOverTheReceptor) {
    auto s = std::make_shared<NoteSplash>();
    s->setupNoteSplash(732, 50, 1);
    // The splash lands 62.4 left of the given point and 68 above it: 732 - 62.4 = 669.6 and 50 -
    // 68 = -18. The tolerance covers fractions that binary numbers cannot hold exactly.
    EXPECT_NEAR(s->x, 669.6, 1e-9);
    EXPECT_NEAR(s->y, -18, 1e-9);
    EXPECT_DOUBLE_EQ(s->offset.x, 10);
    EXPECT_DOUBLE_EQ(s->offset.y, 10);
    // A sprite is drawn at its position minus its offset, so the 10 shifts the picture further
    // left and up.
    EXPECT_NEAR(s->x - s->offset.x, 659.6, 1e-9);
    EXPECT_NEAR(s->y - s->offset.y, -28, 1e-9);
    EXPECT_DOUBLE_EQ(s->alpha, 1);
    // A match at position 0 means the name starts with the lane's prefix; the variant after it is
    // random.
    EXPECT_EQ(s->animation.name().rfind("note1-", 0), 0u);
}

TEST_F(Splashes, SkinLoadsOnlyWhenItChanges) {
    auto s = std::make_shared<NoteSplash>();
    // A skin load builds new animations, so comparing this pointer tells whether the skin was
    // loaded again.
    auto anim = [&] { return s->animation.getByName("note0-1"); };
    s->setupNoteSplash(0, 0, 0, std::string("noteSplashes"));
    auto first = anim();
    s->setupNoteSplash(0, 0, 0, std::string("noteSplashes"));
    EXPECT_EQ(anim(), first); // kept
    s->setupNoteSplash(0, 0, 0, std::string("HURTnoteSplashes"));
    EXPECT_NE(anim(), first);
    EXPECT_NE(skinOf(*s).find("HURTnoteSplashes"), std::string::npos);
    EXPECT_EQ(s->textureLoaded.value_or(""), "HURTnoteSplashes");
    // Without a texture argument the splash returns to the default skin and does not keep the one
    // it used last.
    s->setupNoteSplash(0, 0, 0);
    EXPECT_NE(skinOf(*s).find("images/noteSplashes"), std::string::npos);
    EXPECT_EQ(s->textureLoaded.value_or(""), "noteSplashes");
}

TEST_F(Splashes, DefaultSkinAndTheChartsOwn) {
    struct Case {
        Dynamic chartSkin;
        const char* expected;
    } cases[] = {
        {Dynamic(), "noteSplashes"}, {Dynamic(""), "noteSplashes"}, {Dynamic("chartSplash"), "chartSplash"}};
    for (const auto& c : cases) {
        // The chart has to be in place before the splash is made, since the constructor already
        // picks the skin. The set-up call after it must reach the same choice.
        PlayState::SONG = Dynamic::object({{"splashSkin", c.chartSkin}});
        auto s = std::make_shared<NoteSplash>(0, 0, 2);
        EXPECT_EQ(s->textureLoaded.value_or(""), c.expected);
        s->setupNoteSplash(0, 0, 2);
        EXPECT_EQ(s->textureLoaded.value_or(""), c.expected);
    }
}

TEST_F(Splashes, BothVariantsAndFiveFrameRates) {
    auto s = std::make_shared<NoteSplash>();
    std::set<std::string> names;
    std::set<double> rates;
    // If the five rates are equally likely, the chance that 400 draws miss one is about 5 *
    // 0.8^400, so the exact sets below can be expected.
    for (int i = 0; i < 400; ++i) {
        s->setupNoteSplash(0, 0, 3, std::nullopt, 0.1, 0.2, 0.3);
        names.insert(s->animation.name());
        rates.insert(s->animation.curAnim->frameRate);
    }
    EXPECT_EQ(names, (std::set<std::string>{"note3-1", "note3-2"}));
    EXPECT_EQ(rates, (std::set<double>{22, 23, 24, 25, 26}));
    EXPECT_DOUBLE_EQ(s->colorSwap->hue(), 0.1);
    EXPECT_DOUBLE_EQ(s->colorSwap->saturation(), 0.2);
    EXPECT_DOUBLE_EQ(s->colorSwap->brightness(), 0.3);
}

TEST_F(Splashes, UnknownLaneKeepsTheCurrentAnimation) {
    auto s = std::make_shared<NoteSplash>(0, 0, 2);
    std::string before = s->animation.name();
    // Lane 7 is not folded back to lane 3 and has no animation of its own, so the one from lane 2
    // stays.
    s->setupNoteSplash(10, 10, 7);
    EXPECT_EQ(s->animation.name(), before);
    EXPECT_GE(s->animation.curAnim->frameRate, 22);
    EXPECT_LE(s->animation.curAnim->frameRate, 26);
}

TEST_F(Splashes, KilledWhenDoneAndRecycledVisible) {
    FlxTypedGroup<NoteSplash> group;
    auto s = std::make_shared<NoteSplash>(100, 100, 0);
    group.add(s);
    // Four frames at the slowest rate, 22, last about 0.18 s, well within 20 steps of 0.05 s. The
    // bound ends the loop if the splash is never killed.
    for (int i = 0; i < 20 && s->alive; ++i)
        group.update(0.05);
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->exists);
    auto again = group.recycle([] { return std::make_shared<NoteSplash>(); });
    // The group hands back the dead splash and does not call the factory.
    EXPECT_EQ(again, s);
    // A reused splash still has the values of its last use, so set-up has to restore the alpha as
    // well as restart the animation.
    again->alpha = 0;
    again->setupNoteSplash(200, 200, 1);
    EXPECT_TRUE(again->exists);
    EXPECT_DOUBLE_EQ(again->alpha, 1);
    EXPECT_EQ(again->animation.curAnim->curFrame, 0);
    EXPECT_FALSE(again->animation.curAnim->finished);
}

TEST_F(Splashes, ReachableByName) {
    auto s = std::make_shared<NoteSplash>();
    Dynamic ref(s);
    // Arguments go by position: the fourth is the skin and the fifth the hue. The last two are
    // left out and take their defaults.
    talvi::callMethod(ref, "setupNoteSplash", std::vector<Dynamic>{732, 50, 2, "HURTnoteSplashes", 0.5});
    EXPECT_EQ(talvi::getField(ref, "textureLoaded"), Dynamic("HURTnoteSplashes"));
    EXPECT_EQ(talvi::getPath(ref, "colorSwap.hue"), Dynamic(0.5));
    talvi::setField(ref, "idleAnim", "x");
    EXPECT_EQ(s->idleAnim.value_or(""), "x");
}

// Optional texts by name: null is "none", any other value is its text.
TEST_F(Splashes, OptionalTextsByName) {
    auto s = std::make_shared<NoteSplash>();
    Dynamic ref(s);
    struct Case {
        Dynamic written;
        std::optional<std::string> held;
        Dynamic read;
    } cases[] = {
        {"idle", "idle", "idle"},
        {Dynamic(), std::nullopt, Dynamic()},
        {5, "5", "5"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        talvi::setField(ref, "idleAnim", c.written);
        EXPECT_EQ(s->idleAnim, c.held) << c.written.toString();
        // The number 5 is read back as the text "5", and an empty text stays apart from null.
        EXPECT_EQ(talvi::getField(ref, "idleAnim"), c.read) << c.written.toString();
    }
}
