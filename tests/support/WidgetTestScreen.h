/*
 * Builds a fixed screen of widgets whose places a test can work out by arithmetic. Creation lays
 * the widgets out on the first page, hangs both pages on the tab box and shows the box through its
 * own zoomed camera. A conversion helper turns a point of that camera into the game-screen point
 * for a mouse event. Button clicks and list choices come back through the members that the
 * callbacks fill.
 */
#pragma once
#include "UiDriver.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"

#include <cmath>
#include <memory>

namespace talvi::test {

// One of each widget in a two-page tab box, on a camera zoomed ×2 about the screen centre.
class WidgetTestScreen : public EventLogState {
  public:
    std::shared_ptr<FlxCamera> cam;
    std::shared_ptr<FlxUITabMenu> menu;
    std::shared_ptr<FlxUI> page, other;
    std::shared_ptr<FlxUICheckBox> box;
    std::shared_ptr<FlxUINumericStepper> stepper;
    std::shared_ptr<FlxUIInputText> input;
    std::shared_ptr<FlxButton> button;
    std::shared_ptr<FlxUIDropDownMenuCustom> list;
    int buttonClicks = 0;
    std::vector<std::string> picks;

    void create() override {
        cam = std::make_shared<FlxCamera>(0, 0, 1280, 720, 2);
        cam->bgColor = 0;
        FlxG::cameras.add(cam, false);
        menu = std::make_shared<FlxUITabMenu>(
            nullptr, std::vector<FlxUITabMenu::Tab>{{"Widgets", "Widgets"}, {"Other", "Other"}});
        // At zoom 2 the camera shows x 320 to 960 and y 180 to 540. The box covers 420 to 720 by
        // 200 to 500, so all of it can be reached.
        menu->resize(300, 300);
        menu->setPosition(420, 200);
        page = std::make_shared<FlxUI>();
        // The page bears the name of its tab; change the two together.
        page->name = "Widgets";
        box = std::make_shared<FlxUICheckBox>(10, 10, "", "", "Mute", 100);
        stepper = std::make_shared<FlxUINumericStepper>(10, 40, 1, 9, 0, 10, 0);
        stepper->name = "beats";
        input = std::make_shared<FlxUIInputText>(10, 70, 120, "", 8);
        button = std::make_shared<FlxButton>(10, 100, "Reset", [this] { ++buttonClicks; });
        std::vector<std::string> chars;
        for (int i = 0; i < 40; ++i)
            chars.push_back("char" + std::to_string(i));
        list = std::make_shared<FlxUIDropDownMenuCustom>(
            150, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray(chars),
            [this](const std::string& id) { picks.push_back(id); });
        page->add(box);
        page->add(stepper);
        page->add(input);
        page->add(button);
        page->add(list);
        other = std::make_shared<FlxUI>();
        other->name = "Other";
        other->add(std::make_shared<FlxUICheckBox>(10, 200, "", "", "Elsewhere", 100));
        menu->addGroup(page);
        menu->addGroup(other);
        menu->scrollFactor.set(0, 0);
        menu->cameras = {cam};
        add(menu);
    }

    // A point of the zoomed camera on the game screen.
    static FlxPoint onScreen(double camX, double camY) {
        // The centre (640, 360) maps to itself. The box's corner (420, 200) maps to 640 - 440 =
        // 200 and 360 - 320 = 40.
        return {640 + (camX - 640) * 2, 360 + (camY - 360) * 2};
    }
};

} // namespace talvi::test
