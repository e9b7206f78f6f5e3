/*
 * Clicks on widgets shown by zoomed or scrolled cameras and checks that the mouse position is
 * converted through the widget's own camera before the hit test. Buttons count their callbacks,
 * and the text field shows the result by its focus.
 */
#include "UiDriver.h"
#include "engine/display/FlxCamera.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUIInputText.h"

using talvi::test::UiTest;

TEST_F(UiTest, HitTestsGoThroughTheWidgetsCameras) {
    struct Case {
        double zoom, scrollY, scrollFactor, bx, by;
        int cx, cy;
        bool hit;
    } cases[] = {
        // The button spans camera pixels 600..680 × 340..360; the camera zooms about the centre (640, 360).
        {3, 0, 0, 600, 340, 750, 355, true},    {3, 0, 0, 600, 340, 670, 330, true},
        {3, 0, 0, 600, 340, 500, 355, false},   {0.5, 0, 0, 600, 340, 625, 352, true},
        {0.5, 0, 0, 600, 340, 610, 352, false}, // inside at zoom 1, outside at 0.5
        {1, 500, 1, 100, 600, 110, 105, true},  // scrolled with the camera
        {1, 500, 0, 100, 100, 110, 105, true},  // fixed on the camera
        {1, 500, 1, 100, 100, 110, 105, false},
    };
    // At zoom 3, a click at x 750 is camera pixel 640 + 110 / 3 = 676.7, inside 600 to 680; a
    // click at 500 becomes 593.3 and misses.
    for (const auto& c : cases) {
        auto cam = std::make_shared<FlxCamera>(0, 0, 1280, 720, c.zoom);
        cam->scroll.set(0, c.scrollY);
        int fired = 0;
        auto b = std::make_shared<FlxButton>(c.bx, c.by, "", [&] { ++fired; });
        b->cameras = {cam};
        b->scrollFactor.set(c.scrollFactor, c.scrollFactor);
        screen->add(b);
        click(c.cx, c.cy);
        EXPECT_EQ(fired == 1, c.hit) << "zoom " << c.zoom << " scroll " << c.scrollY << " at " << c.cx << ","
                                     << c.cy;
        // Otherwise the button of this case could still take the clicks of the next.
        screen->remove(b, true);
    }
}

TEST_F(UiTest, InputTextFocusOnAZoomedCamera) {
    auto cam = std::make_shared<FlxCamera>(0, 0, 1280, 720, 2);
    auto field = std::make_shared<FlxUIInputText>(600, 350, 100, "", 8);
    field->cameras = {cam};
    field->scrollFactor.set(0, 0);
    screen->add(field);
    frame();
    // The click lands at (740, 344), outside the field's unzoomed area, so focus proves that the
    // zoom was undone.
    click(640 + (690 - 640) * 2, 360 + (352 - 360) * 2); // camera pixel (690, 352)
    EXPECT_TRUE(field->getHasFocus());
    click(640 + (560 - 640) * 2, 352);
    EXPECT_FALSE(field->getHasFocus());
}
