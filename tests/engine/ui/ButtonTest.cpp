/*
 * Plays mouse moves, presses and releases against buttons on a test screen and checks their
 * status, callbacks, sizes and hit areas. A button reports through its own callback, so the
 * screen's event log must stay empty. The last test covers the picture sizes of the nine-slice
 * sprite directly.
 */
#include "UiDriver.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUIButton.h"

using talvi::test::UiTest;

TEST_F(UiTest, ButtonFiresOnReleaseOverItAndSendsNoEvent) {
    int fired = 0;
    auto b = std::make_shared<FlxButton>(100, 100, "Go", [&] { ++fired; });
    screen->add(b);
    EXPECT_EQ(b->width, 80);
    EXPECT_EQ(b->height, 20);
    moveTo(110, 110);
    EXPECT_EQ(b->status, FlxButton::HIGHLIGHT);
    press(110, 110);
    EXPECT_EQ(b->status, FlxButton::PRESSED);
    EXPECT_EQ(fired, 0) << "a press alone does nothing";
    release(110, 110);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(b->status, FlxButton::HIGHLIGHT);

    // A click needs both halves over the button, so the two halves are tried separately: first
    // leaving before the release, then arriving after the press.
    press(110, 110);
    release(300, 300);
    EXPECT_EQ(fired, 1) << "released elsewhere";
    press(300, 300);
    release(110, 110);
    EXPECT_EQ(fired, 1) << "the press began elsewhere";
    EXPECT_EQ(b->status, FlxButton::HIGHLIGHT);
    moveTo(300, 300);
    EXPECT_EQ(b->status, FlxButton::NORMAL);
    EXPECT_TRUE(screen->log.empty());
}

TEST_F(UiTest, ButtonResizedWithUpdateHitboxResizesItsHitArea) {
    int fired = 0;
    auto b = std::make_shared<FlxButton>(100, 100, "Copy last section", [&] { ++fired; });
    // setGraphicSize() must come first, as updateHitbox() takes the hit area from the scaled
    // graphic.
    b->setGraphicSize(80, 30);
    b->updateHitbox();
    screen->add(b);
    EXPECT_EQ(b->height, 30);
    // The button now covers y 100 to 130. At the default height of 20 it would end at 120 and miss
    // this click.
    click(110, 127);
    EXPECT_EQ(fired, 1) << "the lower part of the taller button";
    b->setLabelText("Copied");
    EXPECT_EQ(b->label->text(), "Copied");
    b->label->color = 0xFF0000;
    // A frame runs in between to show that the button's own update leaves the label's colour
    // alone.
    frame();
    EXPECT_EQ(b->label->color, 0xFF0000u);
}

TEST_F(UiTest, UiButtonResizesItsStatesAndHitArea) {
    int fired = 0;
    auto b = std::make_shared<FlxUIButton>(10, 10, "Save", [&] { ++fired; });
    b->resize(150, 40);
    screen->add(b);
    EXPECT_EQ(b->width, 150);
    EXPECT_EQ(b->height, 40);
    EXPECT_EQ(b->numFrames(), 3) << "one picture per state";
    // Close to the far corner of the resized area, which spans 10 to 160 by 10 to 50.
    click(155, 45);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(screen->log.empty());
}

TEST(NineSlice, SizesInWholePixels) {
    talvi::test::HeadlessGame g;
    struct Case {
        // Sizes go to the nearest whole pixel, 120.4 to 120 and 19.6 to 20, and an empty size
        // becomes 1 by 1.
        double w, h;
        double ew, eh;
    } cases[] = {{120, 20, 120, 20}, {120.4, 19.6, 120, 20}, {0, 0, 1, 1}, {300, 800, 300, 800}};
    for (auto c : cases) {
        FlxUI9SliceSprite s(0, 0, FlxUI9SliceSprite::widgetImage("box"), FlxRect(0, 0, c.w, c.h),
                            {1, 1, 14, 14});
        EXPECT_EQ(s.width, c.ew) << c.w;
        EXPECT_EQ(s.height, c.eh) << c.h;
    }
}
