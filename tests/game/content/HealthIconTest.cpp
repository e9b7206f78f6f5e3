/*
 * Builds health icons by name over a small tree of png files and reads back which picture was
 * loaded, how it was cut and how the sprite behaves. The fixture writes and indexes the base
 * pictures, and single tests add mod pictures where they need them. An icon settles its graphic,
 * frames, smoothing and mirroring while it is constructed, so preferences and files have to be in
 * place first. Later calls change the name, swap to the old icon, follow a tracked sprite or apply
 * the icon's own offsets. The last test repeats some of this through access by name.
 */
#include "content/HealthIcon.h"
#include "ContentFixture.h"

#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

class Icons : public ContentTree {
  protected:
    void SetUp() override {
        ContentTree::SetUp();
        // The frame count follows from the strip's size: 300 x 150 gives two square frames and 450
        // x 150 gives three.
        png("assets/images/icons/icon-face.png", 300, 150, 0x808080FF);
        png("assets/images/icons/hero.png", 450, 150, 0xFF0000FF);
        png("assets/images/icons/icon-old.png", 300, 150, 0x00FF00FF);
        png("assets/images/icons/bf.png", 450, 150);
        png("assets/images/icons/bf-old.png", 450, 150);
        png("assets/images/icons/icon-hero-pixel.png", 450, 150);
        // Runs once the base pictures are written. Mod pictures that tests write later are found
        // without another call.
        indexAssets();
    }
    // An icon without a graphic gives an empty string, so a failed load shows up as a text
    // mismatch and not as a null access.
    static std::string keyOf(const HealthIcon& i) { return i.graphic() ? i.graphic()->key : std::string(); }
};

TEST_F(Icons, LookupOrderAndTheLoadedName) {
    png("mods/images/icons/modded.png", 450, 150);
    png("mods/images/icons/hero.png", 450, 150, 0x0000FFFF);
    struct Case {
        const char* name;
        const char* file;
        int frames;
    } cases[] = {
        {"hero", "mods/images/icons/hero.png", 3}, {"old", "icons/icon-old.png", 2},
        {"nobody", "icons/icon-face.png", 2},      {"modded", "mods/images/icons/modded.png", 3},
        {"../../x", "icons/icon-face.png", 2},
    };
    for (const auto& c : cases) {
        auto icon = std::make_shared<HealthIcon>(c.name);
        EXPECT_NE(keyOf(*icon).find(c.file), std::string::npos) << c.name << ": " << keyOf(*icon);
        // The requested name is kept even when the face is shown in its place.
        EXPECT_EQ(icon->getCharacter(), c.name);
        ASSERT_TRUE(icon->animation.curAnim);
        EXPECT_EQ(icon->animation.curAnim->frames.size(), size_t(c.frames)) << c.name;
        EXPECT_EQ(icon->frameWidth, 150);
        EXPECT_EQ(icon->frameHeight, 150);
        // A scroll factor of 0 keeps the icon in place on the screen while the camera scrolls.
        EXPECT_DOUBLE_EQ(icon->scrollFactor.x, 0);
    }
}

TEST_F(Icons, UnreadableIconShowsTheFace) {
    // The file exists, so lookup by name succeeds and only decoding fails. This reaches the face
    // by another path than an unknown name does.
    write("mods/images/icons/broken.png", "not a picture");
    // Earlier traces are dropped so that the message checked below can only come from this icon.
    traces.clear();
    auto icon = std::make_shared<HealthIcon>("broken");
    EXPECT_NE(keyOf(*icon).find("icons/icon-face.png"), std::string::npos) << keyOf(*icon);
    EXPECT_EQ(icon->getCharacter(), "broken");
    EXPECT_EQ(icon->numFrames(), 2);
    EXPECT_TRUE(traced("icons/broken.png could not be loaded; using icons/icon-face"));
}

TEST_F(Icons, TwoFrameIconsShowTheirLastFrameForWinning) {
    auto icon = std::make_shared<HealthIcon>("old");
    // With two frames, min(2, 2 - 1) gives 1, the losing frame; a three-frame icon would get 2.
    icon->animation.curAnim->curFrame = std::min(2, icon->animation.curAnim->numFrames() - 1);
    EXPECT_EQ(icon->animation.curAnim->frameIndex(), 1);
    // At a frame rate of 0 the animation does not advance by itself, so the frame shown is the one
    // written to curFrame.
    EXPECT_EQ(icon->animation.curAnim->frameRate, 0);
    EXPECT_FALSE(icon->animation.curAnim->looped);
}

TEST_F(Icons, SameNameKeepsFrameAndGraphic) {
    auto icon = std::make_shared<HealthIcon>("hero");
    // Frame 2 is not where an icon starts, so a rebuilt animation would be noticed.
    icon->animation.curAnim->curFrame = 2;
    auto graphic = icon->graphic();
    icon->changeIcon("hero");
    EXPECT_EQ(icon->graphic(), graphic);
    EXPECT_EQ(icon->animation.curAnim->curFrame, 2);
}

TEST_F(Icons, SmoothingAndMirroring) {
    struct Case {
        const char* name;
        bool setting, player;
        bool smooth, mirrored;
    } cases[] = {
        {"hero", true, false, true, false},
        {"hero", true, true, true, true},
        {"hero-pixel", true, false, false, false},
        {"hero", false, true, false, true},
    };
    // Smoothing needs both the preference and a name without the pixel suffix, while mirroring
    // depends on the player flag alone.
    for (const auto& c : cases) {
        ClientPrefs::globalAntialiasing = c.setting;
        auto icon = std::make_shared<HealthIcon>(c.name, c.player);
        EXPECT_EQ(icon->antialiasing, c.smooth) << c.name;
        EXPECT_EQ(icon->animation.curAnim->flipX, c.mirrored) << c.name;
    }
}

TEST_F(Icons, OldIconSwap) {
    auto icon = std::make_shared<HealthIcon>("bf", true);
    EXPECT_FALSE(icon->isOldIcon);
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf-old");
    icon->swapOldIcon();
    EXPECT_EQ(icon->getCharacter(), "bf");
    // An icon that starts with the old name already counts as old, so its first swap leads back to
    // bf.
    auto old = std::make_shared<HealthIcon>("bf-old", true);
    EXPECT_TRUE(old->isOldIcon);
    old->swapOldIcon();
    EXPECT_EQ(old->getCharacter(), "bf");
}

TEST_F(Icons, FollowsItsTrackerAndKeepsItsOwnOffset) {
    auto tracker = std::make_shared<FlxSprite>(100, 200);
    tracker->makeGraphic(300, 40);
    auto icon = std::make_shared<HealthIcon>("hero");
    icon->sprTracker = tracker;
    icon->update(0.016);
    // The icon stands 10 right of the tracker's right edge and 30 above its top: 100 + 300 + 10 =
    // 410 and 200 - 30 = 170.
    EXPECT_DOUBLE_EQ(icon->x, 410);
    EXPECT_DOUBLE_EQ(icon->y, 170);

    // At 1.2 times the size, the usual hitbox update of a sprite would leave an offset of -0.5 *
    // (180 - 150) = -15. The icon's own offsets replace it, here with 0.
    icon->setGraphicSize(150 * 1.2);
    icon->updateHitbox();
    EXPECT_DOUBLE_EQ(icon->width, 180);
    EXPECT_DOUBLE_EQ(icon->offset.x, 0);
    EXPECT_DOUBLE_EQ(icon->offset.y, 0);
    // A list with one entry sets x alone; the missing y counts as 0.
    icon->iconOffsets = {7};
    icon->updateHitbox();
    EXPECT_DOUBLE_EQ(icon->offset.x, 7);
    EXPECT_DOUBLE_EQ(icon->offset.y, 0);
    icon->iconOffsets.clear();
    icon->updateHitbox();
    EXPECT_DOUBLE_EQ(icon->offset.x, 0);
}

TEST_F(Icons, ReachableByName) {
    auto icon = std::make_shared<HealthIcon>("hero");
    Dynamic ref(icon);
    EXPECT_EQ(talvi::getField(ref, "char"), Dynamic("hero"));
    talvi::callMethod(ref, "changeIcon", std::vector<Dynamic>{"old"});
    EXPECT_EQ(talvi::callMethod(ref, "getCharacter", std::vector<Dynamic>{}), Dynamic("old"));
    // The list reached by name is the icon's own and no copy, so the 4 written at index 1 arrives
    // in offset.y at the next hitbox update.
    talvi::setIndex(talvi::getField(ref, "iconOffsets"), 1, 4);
    talvi::callMethod(ref, "updateHitbox", std::vector<Dynamic>{});
    EXPECT_DOUBLE_EQ(icon->offset.y, 4);
}
