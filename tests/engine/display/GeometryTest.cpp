/*
 * Checks by number where sprites, groups and cameras put things, without reading any pixels.
 * Drawing a sprite queues quads on its cameras, and the tests read those queued corners or compare
 * positions, sizes and overlaps directly. Each test gets its own headless game that has already
 * run one frame. The main camera is shared by all the cases inside a test, so its scroll, zoom and
 * queue have to be set back before a case relies on them.
 */
#include "HeadlessGame.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxSpriteGroup.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<FlxSprite> box(double x, double y, int w, int h) {
    auto s = std::make_shared<FlxSprite>(x, y);
    s->makeGraphic(w, h, 0xFFFFFFFF);
    return s;
}

// The queued corners of the last quad on a camera.
std::array<FlxPoint, 4> lastQuad(const FlxCamera& c) {
    auto& v = c.queuedVertices();
    std::array<FlxPoint, 4> out;
    // With no quad queued the corners stay default points, so the draw test asserts the quad count
    // before it calls this.
    if (v.size() < 4) return out;
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = {v[v.size() - 4 + size_t(i)].x, v[v.size() - 4 + size_t(i)].y};
    return out;
}

class DisplayGeometry : public ::testing::Test {
  protected:
    talvi::test::HeadlessGame game;
    void SetUp() override { game.frame(); }
};
} // namespace

// A size divided by the frame size gives the scale, and a side of 0 takes the scale of the other
// side. The hitbox then becomes frame × scale, with offset = (frame - hitbox) / 2: for width 200
// on a 100-pixel frame that is -50, and for width 50 it is 25.
TEST_F(DisplayGeometry, SetGraphicSizeAndUpdateHitbox) {
    struct Case {
        double w, h;
        FlxPoint scale, size, offset;
    } cases[] = {
        {200, 100, {2, 2}, {200, 100}, {-50, -25}},
        {50, 0, {0.5, 0.5}, {50, 25}, {25, 12.5}}, // height follows the width
        {0, 25, {0.5, 0.5}, {50, 25}, {25, 12.5}}, // width follows the height
        {0, 0, {1, 1}, {100, 50}, {0, 0}},         // nothing to do
        {-10, 0, {1, 1}, {100, 50}, {0, 0}},       // w ≤ 0 and h 0: nothing
        {300, 50, {3, 1}, {300, 50}, {-100, 0}},
    };
    for (auto& c : cases) {
        auto s = box(10, 20, 100, 50);
        s->setGraphicSize(c.w, c.h);
        EXPECT_EQ(s->scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(s->width, 100) << "setGraphicSize leaves the hitbox";
        s->updateHitbox();
        EXPECT_EQ(FlxPoint(s->width, s->height), c.size) << c.w << "x" << c.h;
        EXPECT_EQ(s->offset, c.offset) << c.w << "x" << c.h;
        // The origin stays at the centre of the unscaled frame, whatever the scale.
        EXPECT_EQ(s->origin, FlxPoint(50, 25));
    }
    // A negative scale sizes the hitbox by its magnitude.
    auto s = box(0, 0, 10, 10);
    s->scale.set(-2, 1);
    s->updateHitbox();
    EXPECT_EQ(s->width, 20);
}

TEST_F(DisplayGeometry, FramesResetSizeOriginAndCentring) {
    auto s = box(0, 0, 40, 30);
    s->scale.set(2, 2);
    s->updateHitbox();
    // New frames put the hitbox back to the plain frame size. Although the scale stays 2, the
    // hitbox is 10×20, and it would take another updateHitbox to make it 20×40.
    s->makeGraphic(10, 20);
    EXPECT_EQ(FlxPoint(s->width, s->height), FlxPoint(10, 20));
    EXPECT_EQ(FlxPoint(s->frameWidth, s->frameHeight), FlxPoint(10, 20));
    EXPECT_EQ(s->origin, FlxPoint(5, 10));
    EXPECT_EQ(s->scale, FlxPoint(2, 2)) << "scale is kept";

    s->width = 4;
    s->height = 8;
    // The offset becomes half of what the frame exceeds the hitbox by: (10 - 4) / 2 = 3 and (20 -
    // 8) / 2 = 6. Passing true moves the position by the same amount, so the picture stays where
    // it was on screen.
    s->centerOffsets(true);
    EXPECT_EQ(s->offset, FlxPoint(3, 6));
    EXPECT_EQ(FlxPoint(s->x, s->y), FlxPoint(3, 6));

    s->screenCenter(FlxAxes::X);
    // Centring goes by the 4-pixel hitbox, not by the 10-pixel frame, and the X axis alone leaves
    // y untouched.
    EXPECT_EQ(s->x, (1280 - 4) / 2.0);
    EXPECT_EQ(s->y, 6);
    s->screenCenter();
    EXPECT_EQ(s->y, (720 - 8) / 2.0);
    // The graphic midpoint adds half of the 10×20 frame, without the scale or offset, while
    // getMidpoint adds half of the 4×8 hitbox.
    EXPECT_EQ(s->getGraphicMidpoint(), FlxPoint(s->x + 5, s->y + 10));
    EXPECT_EQ(s->getMidpoint(), FlxPoint(s->x + 2, s->y + 4));
}

TEST_F(DisplayGeometry, DrawPlacesTheFrameWithOffsetScaleAndCamera) {
    auto cam = FlxG::camera;
    struct Case {
        const char* what;
        std::function<void(FlxSprite&, FlxCamera&)> setup;
        FlxPoint topLeft, bottomRight;
    } cases[] = {
        {"plain", [](auto&, auto&) {}, {100, 50}, {110, 70}},
        {"offset is subtracted", [](auto& s, auto&) { s.offset.set(5, -5); }, {95, 55}, {105, 75}},
        {"scale about the centre", [](auto& s, auto&) { s.scale.set(2, 2); }, {95, 40}, {115, 80}},
        {"scroll", [](auto&, auto& c) { c.scroll.set(30, 10); }, {70, 40}, {80, 60}},
        {"scroll factor 0 ignores scroll",
         [](auto& s, auto& c) {
             c.scroll.set(30, 10);
             s.scrollFactor.set(0, 0);
         },
         {100, 50},
         {110, 70}},
        {"zoom about the screen centre",
         [](auto& s, auto& c) {
             // Zoom works about (640, 360): x = 600 goes to 640 + (600 - 640) × 2 = 560, and the
             // right edge 610 goes to 580. The sprite is moved near the centre so that the zoomed
             // quad stays in view.
             c.zoom = 2;
             s.setPosition(600, 350);
         },
         {560, 340},
         {580, 380}},
        {"zoom applies to scroll factor 0",
         [](auto& s, auto& c) {
             // Zoom still applies when scroll does not: x = 100 goes to 640 + (100 - 640) × 0.5 =
             // 370.
             c.zoom = 0.5;
             s.scrollFactor.set(0, 0);
         },
         {370, 205},
         {375, 215}},
        {"flip keeps the box", [](auto& s, auto&) { s.flipX = true; }, {100, 50}, {110, 70}},
    };
    for (auto& c : cases) {
        // The cases share one camera, so what the previous setup did to it is undone first.
        cam->scroll.set(0, 0);
        cam->zoom = 1;
        auto s = box(100, 50, 10, 20);
        c.setup(*s, *cam);
        cam->clearDrawQueue();
        s->draw();
        ASSERT_EQ(cam->queuedQuads(), 1u) << c.what;
        auto q = lastQuad(*cam);
        // Taking the smaller and larger corner keeps the comparison independent of corner order,
        // which a flip may swap. It describes the box fully only because no case rotates the
        // sprite.
        FlxPoint tl{std::min(q[0].x, q[1].x), std::min(q[0].y, q[2].y)};
        FlxPoint br{std::max(q[0].x, q[1].x), std::max(q[0].y, q[2].y)};
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-3) << c.what;
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-3) << c.what;
        EXPECT_NEAR(br.x, c.bottomRight.x, 1e-3) << c.what;
        EXPECT_NEAR(br.y, c.bottomRight.y, 1e-3) << c.what;
    }
    // Quads wholly outside the camera are not queued.
    cam->scroll.set(0, 0);
    // At zoom 2 the box at x = 100..110 lands on -440..-420, left of the view.
    cam->zoom = 2;
    cam->clearDrawQueue();
    box(100, 50, 10, 20)->draw();
    EXPECT_EQ(cam->queuedQuads(), 0u);
    cam->zoom = 1;
}

// The camera's view centre is (320, 180) in its own space. A game point loses the camera position,
// is divided by the zoom about that centre and then gains the scroll. For zoom 0.5 and scroll 10,
// game x = 100 gives 320 + (0 - 320) / 0.5 + 10 = -310.
TEST_F(DisplayGeometry, GameScreenPointsInCameraWorlds) {
    auto cam = std::make_shared<FlxCamera>(100, 50, 640, 360);
    struct Case {
        double zoom;
        FlxPoint scroll, game, world;
    } cases[] = {
        {1, {0, 0}, {100, 50}, {0, 0}},      {1, {20, 30}, {420, 230}, {340, 210}},
        {2, {0, 0}, {420, 230}, {320, 180}}, // the centre stays put
        {2, {0, 0}, {100, 50}, {160, 90}},   {0.5, {10, 0}, {100, 50}, {-310, -180}},
    };
    for (auto& c : cases) {
        cam->zoom = c.zoom;
        cam->scroll = c.scroll;
        FlxPoint w = cam->gameToWorld(c.game.x, c.game.y);
        EXPECT_NEAR(w.x, c.world.x, 1e-9) << c.zoom;
        EXPECT_NEAR(w.y, c.world.y, 1e-9) << c.zoom;
        // The way back takes a point in camera space, so the scroll has to come off the world
        // point first.
        FlxPoint back = cam->cameraToGame(w.x - c.scroll.x, w.y - c.scroll.y);
        EXPECT_NEAR(back.x, c.game.x, 1e-9);
        EXPECT_NEAR(back.y, c.game.y, 1e-9);
    }
    cam->angle = 90;
    cam->zoom = 1;
    cam->scroll.set(0, 0);
    // With scroll 0 the camera and world points are the same, so undoing the quarter turn must
    // return exactly the starting point.
    FlxPoint g = cam->cameraToGame(420, 180);
    FlxPoint w = cam->gameToWorld(g.x, g.y);
    EXPECT_NEAR(w.x, 420, 1e-9);
    EXPECT_NEAR(w.y, 180, 1e-9);
}

TEST_F(DisplayGeometry, OverlapsInWorldAndScreenSpace) {
    auto a = box(0, 0, 10, 10), b = box(5, 5, 10, 10), far = box(100, 0, 10, 10);
    EXPECT_TRUE(a->overlaps(*b));
    EXPECT_FALSE(a->overlaps(*far));
    // Scroll 95 brings far, at world x = 100, to screen x = 5, where it meets the box with scroll
    // factor 0 only when screen positions are compared.
    FlxG::camera->scroll.set(95, 0);
    far->scrollFactor.set(1, 1);
    a->scrollFactor.set(0, 0); // a HUD box at screen (0, 0); far is at screen (5, 0)
    EXPECT_FALSE(a->overlaps(*far));
    EXPECT_TRUE(a->overlaps(*far, true));
    EXPECT_TRUE(far->overlapsPoint({105, 5}));
    EXPECT_TRUE(a->overlapsPoint({100, 5}, true)); // world point 100 is screen 5, on the HUD box
    EXPECT_FALSE(a->overlapsPoint({100, 5}));

    FlxGroup g;
    g.add(b);
    g.add(far);
    a->scrollFactor.set(1, 1);
    FlxG::camera->scroll.set(0, 0);
    EXPECT_TRUE(a->overlaps(g));
    // Dead members do not count in a group overlap, and far does not touch the box, so nothing is
    // left to hit.
    b->kill();
    EXPECT_FALSE(a->overlaps(g));
}

TEST_F(DisplayGeometry, SpriteGroupPlacesMembersRelativeToItself) {
    auto grp = std::make_shared<FlxSpriteGroup>(100, 50);
    // Adding shifts a member by the group's position, 100 + 10 = 110. The group's size is the
    // extent of its members: x runs from 110 to 150 and y from 50 to 90, so both sides are 40.
    auto m1 = grp->add(box(10, 0, 20, 10));
    auto m2 = grp->add(box(40, 30, 10, 10));
    EXPECT_EQ(FlxPoint(m1->x, m1->y), FlxPoint(110, 50));
    EXPECT_EQ(FlxPoint(grp->width, grp->height), FlxPoint(40, 40));

    grp->setPosition(0, 0);
    EXPECT_EQ(FlxPoint(m2->x, m2->y), FlxPoint(40, 30));
    grp->x = 10;
    grp->alpha = 0.5;
    grp->scrollFactor.set(0, 0);
    // A step of zero seconds is enough to hand the group's changed fields on to its members, with
    // no motion mixed in.
    grp->update(0);
    EXPECT_EQ(m1->x, 20);
    EXPECT_DOUBLE_EQ(m1->alpha, 0.5);
    EXPECT_EQ(m2->scrollFactor, FlxPoint(0, 0));
    grp->visible = false; // members follow the group, so a script reading a member sees it hidden
    grp->update(0);
    EXPECT_FALSE(m1->visible);
    EXPECT_FALSE(m2->visible);
    grp->visible = true;
    grp->update(0);
    EXPECT_TRUE(m2->visible);

    grp->screenCenter(FlxAxes::X); // the group's own x is centred; m1 sits 10 to its right
    EXPECT_DOUBLE_EQ(grp->x, (1280 - 40) / 2.0);
    EXPECT_DOUBLE_EQ(m1->x, grp->x + 10);
    grp->remove(m2, true);
    EXPECT_EQ(grp->length(), 1);
    EXPECT_EQ(grp->width, 20);

    // Groups and sprite groups are told apart by their kinds.
    std::shared_ptr<FlxBasic> asBasic = grp;
    EXPECT_TRUE(std::dynamic_pointer_cast<FlxSprite>(asBasic));
    // A sprite group casts to a sprite and not to the group base, so code that looks for groups
    // through that base has to ask for sprite groups separately.
    EXPECT_FALSE(std::dynamic_pointer_cast<talvi::GroupBase>(asBasic));
    std::shared_ptr<FlxBasic> plain = std::make_shared<FlxGroup>();
    EXPECT_FALSE(std::dynamic_pointer_cast<FlxSprite>(plain));
}

TEST_F(DisplayGeometry, AlphaIsClampedAndDrawCamerasFollowGroups) {
    auto s = box(0, 0, 4, 4);
    s->alpha = 1.5;
    EXPECT_EQ(s->alpha, 1.0);
    // The compound assignment goes through the same clamp: 1 - 3 = -2 is stored as 0.
    s->alpha -= 3;
    EXPECT_EQ(s->alpha, 0.0);
    s->alpha = 1;

    auto hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
    hud->bgColor = 0;
    FlxGroup g;
    // While the group draws, a member with no cameras of its own uses the group's.
    g.cameras = {hud};
    g.add(s);
    FlxG::cameras.clearDrawQueues();
    g.draw();
    EXPECT_EQ(hud->queuedQuads(), 1u);
    EXPECT_EQ(FlxG::camera->queuedQuads(), 0u);
    // Drawn on its own, the sprite no longer follows the group's camera and goes to every default
    // camera, one quad on each.
    FlxCamera::defaultCameras = {FlxG::camera, hud};
    FlxG::cameras.clearDrawQueues();
    s->draw();
    EXPECT_EQ(hud->queuedQuads(), 1u);
    EXPECT_EQ(FlxG::camera->queuedQuads(), 1u);
}
