/*
 * Covers the two sprites of the story menu: the character, built from a JSON file found by name,
 * and the week title, which eases to its slot and flashes. Character files are written into the
 * test's mods folder, and the atlas a character ends up with shows which file was used. Both
 * sprites are made directly in the tests and not added to a screen, so the week title moves only
 * when a test calls update() with a frame time of its choosing.
 */
#include "MenuFixture.h"

#include "engine/display/FlxGraphic.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"
#include "shell/Paths.h"

class MenuCharacterTest : public MenuTest {
  public:
    void SetUp() override {
        MenuTest::SetUp();
        MusicBeatState::skipNextTransOut = true;
        start<Holder>();
    }
    // Writes a character file below dir, which is empty or ends in a slash. The animation names
    // come from the image name without its first five characters: "Menu_Dad" gives "M Dad Idle"
    // and "M Dad Confirm". An image name shorter than that makes substr throw.
    void character(const std::string& dir, const std::string& name, const std::string& image, double scale,
                   int px, int py) {
        write(dir + "images/menucharacters/" + name + ".json",
              R"({"image": ")" + image + R"(", "scale": )" + std::to_string(scale) + R"(, "position": [)" +
                  std::to_string(px) + ", " + std::to_string(py) + R"(], "idle_anim": "M )" +
                  image.substr(5) + R"( Idle", "confirm_anim": "M )" + image.substr(5) + R"( Confirm"})");
    }
    // Returns an empty text when there is no graphic, so a search for an atlas name then fails the
    // check instead of crashing.
    static std::string atlasOf(const MenuCharacter& c) {
        return c.graphic() ? c.graphic()->assetsKey + c.graphic()->key : "";
    }
    class Holder : public MusicBeatState {};
};

TEST_F(MenuCharacterTest, LookupGoesModFolderThenModsThenAssetsThenDefault) {
    write("modsList.txt", "modA|1\n");
    // The same name gets a different atlas in each folder, so the atlas tells which file won.
    // "dad" has no file in mods and comes from the assets; "nobody" has none at all and takes the
    // default look.
    character("mods/", "kid", "Menu_Dad", 1, 0, 0);
    character("mods/modA/", "kid", "Menu_GF", 1, 0, 0);
    struct Case {
        const char* mod;
        const char* name;
        const char* atlas;
    };
    const Case cases[] = {
        {"modA", "kid", "Menu_GF"},
        {"", "kid", "Menu_Dad"},
        {"", "dad", "Menu_Dad"},
        {"", "nobody", "Menu_BF"},
    };
    for (const auto& c : cases) {
        Paths::currentModDirectory = c.mod;
        MenuCharacter who(10, c.name);
        EXPECT_NE(atlasOf(who).find(c.atlas), std::string::npos)
            << c.mod << "/" << c.name << ": " << atlasOf(who);
        // The requested name is kept even when the default look stands in for it.
        EXPECT_EQ(who.character, std::optional<std::string>(c.name));
        EXPECT_EQ(who.animation.name(), "idle");
        EXPECT_TRUE(who.animation.exists("confirm"));
        EXPECT_DOUBLE_EQ(who.x, 10);
    }
}

TEST_F(MenuCharacterTest, ScaleOffsetHidingAndSameName) {
    character("mods/", "half", "Menu_Dad", 0.5, 7, -3);
    character("mods/", "whole", "Menu_Dad", 1, 4, 5);
    MenuCharacter who(0, "whole");
    double fullWidth = who.width;
    EXPECT_DOUBLE_EQ(who.scale.x, 1);
    EXPECT_DOUBLE_EQ(who.offset.x, 4);
    EXPECT_DOUBLE_EQ(who.offset.y, 5);
    who.changeCharacter("half");
    EXPECT_DOUBLE_EQ(who.scale.x, 0.5);
    // The width follows the scale, with a pixel of slack for rounding.
    EXPECT_NEAR(who.width, fullWidth / 2, 1);
    EXPECT_DOUBLE_EQ(who.offset.x, 7);
    EXPECT_DOUBLE_EQ(who.offset.y, -3);
    // The same name reloads nothing, even when the file changed.
    character("mods/", "half", "Menu_GF", 0.25, 0, 0);
    who.changeCharacter("half");
    EXPECT_DOUBLE_EQ(who.scale.x, 0.5);
    // "" hides and keeps the frames; the next name shows again at its own scale.
    auto frames = who.frames();
    who.changeCharacter("");
    EXPECT_FALSE(who.visible);
    EXPECT_EQ(who.frames(), frames);
    // Hiding also puts the scale back to 1, dropping the 0.5 of "half".
    EXPECT_DOUBLE_EQ(who.scale.x, 1);
    who.changeCharacter("whole");
    EXPECT_TRUE(who.visible);
    EXPECT_DOUBLE_EQ(who.scale.x, 1);
    EXPECT_FALSE(who.flipX);
}

// Text that does not parse and a file without an image both end in the default look and stay
// visible, but leave different traces.
TEST_F(MenuCharacterTest, BrokenFilesFallBackToTheDefaultLook) {
    write("mods/images/menucharacters/bad.json", "{ not json");
    write("mods/images/menucharacters/noimage.json", R"({"scale": 1})");
    for (const char* name : {"bad", "noimage"}) {
        MenuCharacter who(0, name);
        EXPECT_TRUE(who.visible) << name;
        EXPECT_NE(atlasOf(who).find("Menu_BF"), std::string::npos) << name;
        EXPECT_EQ(who.character, std::optional<std::string>(name));
    }
    EXPECT_TRUE(traced("bad.json is broken"));
    EXPECT_TRUE(traced("noimage.json names no image"));
}

TEST_F(MenuCharacterTest, WeekTitleEasesAndFlashes) {
    MenuItem item(0, 0, "week1");
    EXPECT_EQ(item.fakeFramerate, 6); // 60 frames per second
    EXPECT_NE(item.graphic(), nullptr);
    item.targetY = 2;
    item.update(0.1);
    EXPECT_DOUBLE_EQ(item.y, 720); // a tenth of a second or more reaches the slot at once
    item.y = 0;
    item.update(1.0 / 60);
    // One frame covers 10.2 * elapsed of the way: 720 * 10.2 / 60 = 122.4. At 0.1 seconds the
    // share would be 1.02 and is capped at 1, which is why the first update landed exactly on 720.
    EXPECT_DOUBLE_EQ(item.y, 720 * 10.2 / 60);
    EXPECT_EQ(item.color, 0xFFFFFFu);
    item.startFlashing();
    // Records a letter per frame, with '?' for any unexpected colour. At a fake rate of 6 the
    // cycle is three frames white and three tinted; the count is already 1 at the first update, so
    // the first white run shows two frames.
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        item.update(1.0 / 60);
        seen += item.color == 0xFFFFFFu ? 'w' : item.color == 0x33FFFFu ? 'c' : '?';
    }
    EXPECT_EQ(seen, "wwcccwwwcccw");
    // Another colour is overwritten on the next frame.
    item.color = 0x123456;
    item.update(1.0 / 60);
    EXPECT_NE(item.color, 0x123456u);

    // The rate is a tenth of the frames per second and at least 1: 1/120 gives 12, while 0.5
    // seconds would give 0.2 and is raised to 1.
    const std::pair<double, int> rates[] = {
        {1.0 / 60, 6}, {1.0 / 120, 12}, {1.0 / 30, 3}, {0.1, 1}, {0.5, 1}};
    for (const auto& [frameTime, expected] : rates)
        EXPECT_EQ(MenuItem::framerateFor(frameTime), expected) << frameTime;
    MenuItem slow(0, 0);
    slow.fakeFramerate = 1;
    slow.update(1.0 / 60);
    EXPECT_EQ(slow.color, 0x33FFFFu); // tinted all the time, flashing or not
}
