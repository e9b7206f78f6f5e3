/*
 * Sets and reads widget properties by name, the way scripts address them, after registering the UI
 * types. Values set like this go through the widget's own rules, but must not run its callback.
 */
#include "HeadlessGame.h"
#include "engine/dyn/Reflect.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

TEST(UiReflection, WidgetValuesByNameAreSilentSets) {
    talvi::test::HeadlessGame game;
    talvi::registerUiTypes();
    for (const char* path : {"flixel.addons.ui.FlxUIInputText", "flixel.addons.ui.FlxUINumericStepper",
                             "flixel.addons.ui.FlxUICheckBox", "flixel.addons.ui.FlxUITabMenu",
                             "flixel.addons.ui.FlxUIButton", "flixel.ui.FlxButton"})
        EXPECT_FALSE(talvi::classValue(path).isNull()) << path;

    auto box = std::make_shared<FlxUICheckBox>(0, 0, "", "", "Mute", 50);
    // Shared by the checkbox and the input field, so one check at the end covers both.
    int calls = 0;
    box->callback = [&] { ++calls; };
    talvi::setField(Dynamic(box), "checked", Dynamic(true));
    EXPECT_TRUE(box->getChecked());
    auto stepper = std::make_shared<FlxUINumericStepper>(0, 0, 1, 0, 0, 10);
    talvi::setField(Dynamic(stepper), "value", Dynamic(25.0));
    // The last constructor argument is the maximum, so 25 is clamped to 10.
    EXPECT_EQ(stepper->getValue(), 10);
    auto input = std::make_shared<FlxUIInputText>(0, 0, 100, "");
    input->callback = [&](const std::string&, const std::string&) { ++calls; };
    talvi::setField(Dynamic(input), "text", Dynamic("bopeebo"));
    EXPECT_EQ(talvi::getField(Dynamic(input), "text").toString(), "bopeebo");
    auto menu =
        std::make_shared<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"a", "A"}, {"b", "B"}});
    talvi::setField(Dynamic(menu), "selected_tab", Dynamic(1));
    // Set by index and read by id: index 1 is the second tab, "b".
    EXPECT_EQ(talvi::getField(Dynamic(menu), "selected_tab_id").toString(), "b");
    EXPECT_EQ(calls, 0);
}
