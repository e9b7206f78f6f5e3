/*
 * Drives sprite functions from small Lua scripts and checks the C++ objects they leave behind. A
 * test runs its script through `run`, looks up the result by tag with `sprite`, and compares it
 * with the screen's member list, the Lua globals and the messages gathered by `lines`. A tag's
 * sprite and its place in a display list are separate things, so many checks look at both. The
 * groups and cameras made in `SetUp` must exist before a script asks for them, but the groups join
 * the screen only where a test adds them.
 */
#include "FunctionFixture.h"

#include "engine/display/BlendModes.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "script/KovarLuaRows.h"

using talvi::Dynamic;
using namespace scripttest;

namespace {

// Adds the three character groups and three cameras to the common fixture. None of the groups is
// put on the screen here, so a test decides their order itself, or leaves them out.
struct ScriptSprites : FunctionTest {
    void SetUp() override {
        // The base set-up has to come first, because the lines below already write into `screen`.
        FunctionTest::SetUp();
        screen->gfGroup = std::make_shared<FlxSpriteGroup>();
        screen->dadGroup = std::make_shared<FlxSpriteGroup>();
        screen->boyfriendGroup = std::make_shared<FlxSpriteGroup>();
        screen->camGame = std::make_shared<FlxCamera>(0, 0, 1280, 720);
        screen->camHUD = std::make_shared<FlxCamera>(0, 0, 1280, 720);
        screen->camOther = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    }
    // Gives the draw position in the screen's own list, or -1 when the object isn't in it, which
    // is how the tests tell hidden from shown.
    int at(const std::shared_ptr<FlxBasic>& object) const { return screen->indexOf(object); }
};

} // namespace

TEST_F(ScriptSprites, CreationDropsDotsAndShowsOnlyOnAdd) {
    // `makeLuaSprite` stores the sprite as `mybg`, while `addLuaSprite` looks up its tag as
    // written. The add of `my.bg` therefore finds nothing, and the sprite stays off the screen.
    auto host = run("make", "makeLuaSprite('my.bg', '', 10, 20) addLuaSprite('my.bg')");
    auto bg = sprite("mybg");
    ASSERT_TRUE(bg);
    EXPECT_FALSE(sprite("my.bg"));
    EXPECT_EQ(bg->x, 10);
    EXPECT_EQ(bg->y, 20);
    EXPECT_FALSE(bg->wasAdded);
    EXPECT_EQ(at(bg), -1);
    // `runString` gives a false value when the chunk ran without error. The second add must do
    // nothing, otherwise the sprite would stand in the list twice and the count below would be 2.
    ASSERT_FALSE(host->lua->runString("addLuaSprite('mybg', true) addLuaSprite('mybg', true)"));
    EXPECT_TRUE(bg->wasAdded);
    EXPECT_EQ(std::count(screen->members.begin(), screen->members.end(), bg), 1);
}

TEST_F(ScriptSprites, BehindGoesBeforeTheFirstCharacterGroupAsCompared) {
    struct Case {
        const char* order; // g = girlfriend, d = opponent, b = player
        // Index within the three groups alone, without the backdrop. The row `dbg` gives 1, not 0:
        // the player stands before the girlfriend, and the opponent in front of both isn't
        // considered. In `dgb` the player comes later, so the opponent does count and gives 0. The
        // result is thus not simply the smallest of the three positions.
        int expected;
    } cases[] = {{"gdb", 0}, {"dbg", 1}, {"bgd", 0}, {"gbd", 0}, {"dgb", 0}};
    for (const auto& c : cases) {
        // The same group objects are added again in each round, so the list has to be emptied
        // first or the old order would still count.
        screen->clear();
        screen->add(std::make_shared<FlxSprite>()); // a backdrop before the characters
        for (const char* p = c.order; *p; ++p)
            screen->add(*p == 'g' ? screen->gfGroup : *p == 'd' ? screen->dadGroup : screen->boyfriendGroup);
        auto host =
            run(std::string("behind") + c.order, "makeLuaSprite('back', '', 0, 0) addLuaSprite('back')");
        // The backdrop shifts everything by one. For `dbg` the list is backdrop 0, opponent 1,
        // player 2, girlfriend 3, and the new sprite takes index 2, pushing the player back.
        EXPECT_EQ(at(sprite("back")), c.expected + 1) << c.order;
    }
}

TEST_F(ScriptSprites, ReplacingHidingAndShowingAgain) {
    // With one group at index 0, a sprite added in front lands at index 1.
    screen->add(screen->gfGroup);
    auto host = run("cycle", "makeLuaSprite('bg', '', 0, 0) addLuaSprite('bg', true)");
    auto first = sprite("bg");
    ASSERT_EQ(at(first), 1);
    // `b.g` loses its dot and becomes `bg`, so this makes a new sprite under a tag in use. The old
    // one has to leave the screen and be destroyed, since its tag no longer leads to it.
    ASSERT_FALSE(host->lua->runString("makeLuaSprite('b.g', '', 0, 0)"));
    EXPECT_EQ(at(first), -1);
    EXPECT_TRUE(first->isDestroyed());
    auto second = sprite("bg");
    ASSERT_NE(second, first);
    // Passing false to the removal only hides: the object leaves the list and `wasAdded` is
    // cleared, but it stays alive under its tag. If the flag were left set, the next add would be
    // skipped as a repeat.
    ASSERT_FALSE(host->lua->runString("addLuaSprite('bg') removeLuaSprite('bg', false)"));
    EXPECT_EQ(at(second), -1);
    EXPECT_FALSE(second->wasAdded);
    EXPECT_TRUE(second->exists);
    EXPECT_EQ(sprite("bg"), second);
    ASSERT_FALSE(host->lua->runString("addLuaSprite('bg', true)"));
    EXPECT_EQ(at(second), 1);
    // Without the second argument the removal is final: the sprite is destroyed and its tag freed.
    ASSERT_FALSE(host->lua->runString("removeLuaSprite('bg')"));
    EXPECT_EQ(at(second), -1);
    EXPECT_FALSE(sprite("bg"));
    EXPECT_TRUE(second->isDestroyed());
}

TEST_F(ScriptSprites, ASpriteLeavesTheListItWasAddedTo) {
    // Shown on one list, the screen order moved elsewhere meanwhile: removal still finds it.
    auto other = std::make_shared<FlxGroup>();
    auto host = run("lists", "makeLuaSprite('s', '', 0, 0)");
    auto s = sprite("s");
    other->add(s);
    // Sets by hand what an add would record, so the sprite belongs to `other` and not to the
    // screen.
    s->addedTo = other;
    s->wasAdded = true;
    // The removal follows `addedTo`. Searching the screen's list would find nothing and leave the
    // sprite in `other`.
    ASSERT_FALSE(host->lua->runString("removeLuaSprite('s', false)"));
    EXPECT_EQ(other->indexOf(s), -1);
    ASSERT_FALSE(host->lua->runString("addLuaSprite('s', true)"));
    // Adding through the script points `addedTo` at the screen again. It is a weak reference,
    // hence the `lock`.
    EXPECT_EQ(sprite("s")->addedTo.lock(), screen);
    // Now the sprite stands in both lists while `addedTo` names just one, which shows which of
    // them the reset by tag touches.
    other->add(s);
    s->addedTo = other;
    KovarLua::resetSpriteTag("s");
    EXPECT_EQ(other->indexOf(s), -1);
    EXPECT_NE(at(s), -1); // not its list any more: left alone
}

TEST_F(ScriptSprites, BlendCameraAndMissingTargets) {
    auto host = run("looks", R"(
        makeLuaSprite('bg', '', 0, 0)
        a = setBlendMode('bg', ' ADD ')
        b = setObjectCamera('bg', 'HUD')
        c = setBlendMode('none', 'add')
        d = setObjectCamera('none')
        setGraphicSize('nothing', 10)
        scaleObject('nothing', 1, 1)
        updateHitbox('nothing')
        makeGraphic('nothing', 2, 2, 'FF0000')
    )");
    // The blend name matched although it was written in capitals with blanks around it, and `HUD`
    // was enough to find `camHUD`.
    auto bg = sprite("bg");
    EXPECT_EQ(bg->blend, talvi::BlendMode::Add);
    ASSERT_EQ(bg->cameras.size(), 1u);
    EXPECT_EQ(bg->cameras[0], screen->camHUD);
    EXPECT_EQ(global(*host, "a"), Dynamic(true));
    EXPECT_EQ(global(*host, "b"), Dynamic(true));
    EXPECT_EQ(global(*host, "c"), Dynamic(false));
    EXPECT_EQ(global(*host, "d"), Dynamic(false));
    // The six calls on missing objects give five lines. The two setters report and return false,
    // the three size functions use the other wording, and `makeGraphic` on an unknown name stays
    // silent.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Object none doesn't exist!", "Object none doesn't exist!",
                                        "Couldnt find object: nothing", "Couldnt find object: nothing",
                                        "Couldnt find object: nothing"}));
    ASSERT_FALSE(host->lua->runString("setBlendMode('bg', 'normal') setObjectCamera('bg', '')"));
    EXPECT_EQ(bg->blend, talvi::BlendMode::Normal);
    // Setting a camera replaces the earlier choice, so the new one is found at index 0 where
    // `camHUD` was.
    EXPECT_EQ(bg->cameras[0], screen->camGame);
    struct Case {
        const char* text;
        int number;
    } blends[] = {{"add", 0}, {"Overlay", 11}, {" subtract ", 14},
                  {"", 10},   {"nothing", 10}, {"hardlight", 5}};
    // Names are trimmed and matched without regard to case, and an unknown one such as `nothing`
    // falls back to number 10 and raises no error.
    for (const auto& c : blends)
        EXPECT_EQ(talvi::blendModeNumber(KovarLua::blendModeFromString(c.text)), c.number) << c.text;
}

TEST_F(ScriptSprites, GraphicsSizesAndScales) {
    auto host = run("sizes", R"(
        makeLuaSprite('red', '', 0, 0) makeGraphic('red', 100, 50, 'FF0000')
        makeLuaSprite('clear', '', 0, 0) makeGraphic('clear', 10, 10, '0xFF0000')
        setGraphicSize('red', 200)
        makeLuaSprite('s', '', 0, 0) makeGraphic('s', 10, 10, 'FFFFFF') scaleObject('s', 3, 2)
        setScrollFactor('s', 0.5, 0.25)
    )");
    // Both resizing functions also refresh the hitbox, which is why `width` and `height` show the
    // new size. 200 over 100 is a factor of 2, so the height of 50 becomes 100.
    EXPECT_EQ(sprite("red")->width, 200);
    EXPECT_EQ(sprite("red")->height, 100); // height 0 keeps the aspect
    // Here the factors are given directly: 10 by 3 and 10 by 2.
    EXPECT_EQ(sprite("s")->width, 30);
    EXPECT_EQ(sprite("s")->height, 20);
    EXPECT_EQ(sprite("s")->scrollFactor.x, 0.5);
    EXPECT_EQ(sprite("s")->scrollFactor.y, 0.25);
}

TEST_F(ScriptSprites, IndexListsReadEachPieceAsAnInteger) {
    struct Case {
        const char* text;
        std::vector<int> indices;
    } cases[] = {
        {"0, 1, 2, 2", {0, 1, 2, 2}},
        {" 0x10,0X1f , a, -3,4b ", {16, 31, 0, -3, 4}},
        {"", {0}},
        {"7", {7}},
    };
    // A piece is read up to its first unusable character, so `4b` gives 4, and one with no leading
    // number, like `a`, gives 0 and keeps its place. Blanks are skipped, hex digits may be in
    // either case, and repeats stay, as an index list may show a frame twice.
    for (const auto& c : cases)
        EXPECT_EQ(kovar::indicesFromText(c.text), c.indices) << c.text;
}

TEST_F(ScriptSprites, OlderNamesWarnAndReachTagsOnly) {
    // A real screen object of that name, so the call on `strumLine` would have something to resize
    // if the older function looked beyond the script tags.
    screen->strumLine = std::make_shared<FlxSprite>();
    auto host = run("old", R"(
        luaDeprecatedWarnings = true
        makeLuaSprite('bg', '', 0, 0)
        luaSpriteMakeGraphic('bg', 4, 4, 'FFFFFF')
        luaSpriteMakeGraphic('strumLine', 4, 4, 'FFFFFF')
        a = setLuaSpriteCamera('none', 'hud')
        setPropertyLuaSprite('none', 'x', 3)
        setPropertyLuaSprite('bg', 'scale.x', 2)
        b = getPropertyLuaSprite('bg', 'scale.x')
        c = getPropertyLuaSprite('none', 'x')
    )");
    // Still 4 although `scale.x` was set to 2 afterwards: writing the property changes the scale
    // but not the hitbox.
    EXPECT_EQ(sprite("bg")->width, 4);
    EXPECT_EQ(screen->strumLine->width, 0);
    EXPECT_EQ(global(*host, "a"), Dynamic(false));
    EXPECT_EQ(global(*host, "b"), Dynamic(2));
    EXPECT_TRUE(global(*host, "c").isNull());
    // Each deprecation line comes before the missing-tag line of the same call. Reading from a
    // missing tag gives nil without a message, and so does drawing on a name that isn't a tag.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead",
                           "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead",
                           "setLuaSpriteCamera is deprecated! Use setObjectCamera instead",
                           "Lua sprite with tag: none doesn't exist!",
                           "setPropertyLuaSprite is deprecated! Use setProperty instead",
                           "Lua sprite with tag: none doesn't exist!",
                           "setPropertyLuaSprite is deprecated! Use setProperty instead",
                           "getPropertyLuaSprite is deprecated! Use getProperty instead",
                           "getPropertyLuaSprite is deprecated! Use getProperty instead",
                       }));
    // Without the deprecation switch only the other message shows.
    screen->luaDebugGroup->clear();
    host->set("luaDeprecatedWarnings", false);
    ASSERT_FALSE(host->lua->runString("setLuaSpriteCamera('none') scaleLuaSprite('bg', 2, 2)"));
    EXPECT_EQ(lines(), std::vector<std::string>{"Lua sprite with tag: none doesn't exist!"});
    // The factor is absolute: 4 times 2 gives 8. Multiplying it onto the scale of 2 set earlier
    // would have given 16.
    EXPECT_EQ(sprite("bg")->width, 8);
}
