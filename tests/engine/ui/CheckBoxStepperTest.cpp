/*
 * Clicks check boxes and numeric steppers on a test screen and compare the events they send with
 * the screen's log. A user's click changes the value and sends an event, while a value set from
 * code changes the widget silently. The remaining tests cover clamping, hidden pages and how FlxUI
 * finds the screen that receives an event when a substate lies on top.
 */
#include "UiDriver.h"
#include "engine/core/FlxSubState.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUINumericStepper.h"

#include <cmath>

using talvi::test::EventLogState;
using talvi::test::UiTest;

TEST_F(UiTest, CheckBoxTogglesByBoxAndByLabelCallbackFirst) {
    auto box = std::make_shared<FlxUICheckBox>(100, 100, "", "", "Must hit section", 100);
    std::vector<std::string> order;
    // On the first click the log is still empty, on the second it holds the first event alone. If
    // the event were sent before the callback, the second call would find two entries.
    box->callback = [&] {
        order.push_back("callback");
        EXPECT_TRUE(screen->log.empty() || screen->log.size() == 1) << "the callback runs before the event";
    };
    screen->add(box);
    EXPECT_EQ(box->getLabel().text(), "Must hit section");
    click(105, 105); // the box
    EXPECT_TRUE(box->getChecked());
    // The label belongs to the box's button, so the click is aimed from the button's position, a
    // few pixels inside.
    click(int(box->button->x) + 10, int(box->button->y) + 3); // the label
    EXPECT_FALSE(box->getChecked());
    click(400, 400); // neither
    std::vector<EventLogState::Entry> want = {{"click_check_box", box.get(), "true"},
                                              {"click_check_box", box.get(), "false"}};
    EXPECT_EQ(screen->log, want);
    EXPECT_EQ(order.size(), 2u);

    // The mark has to follow the new state even though neither the callback nor the event runs, so
    // that loading data into a form does not look like user input.
    box->setChecked(true);
    frame();
    EXPECT_EQ(screen->log.size(), 2u) << "a code set sends nothing";
    EXPECT_EQ(order.size(), 2u);
    EXPECT_TRUE(box->mark->visible);
}

TEST(NumericStepper, ClampsEveryValueAndKeepsItUnrounded) {
    talvi::test::HeadlessGame g;
    // The start value is clamped on construction: 2000 becomes 1500 and 0.05 becomes 0.1. NAN
    // stands for a missing value and counts as 0 before clamping, so it gives 5 in the range 5 to
    // 10 but stays 0 in -10 to 10.
    struct Case {
        double step, value, min, max;
        int decimals;
        double want;
        const char* shown;
    } cases[] = {
        {1, 2000, 1, 1500, 0, 1500, "1500"},  // a 2000 bpm chart
        {0.1, 0.05, 0.1, 10, 1, 0.1, "0.1"},  // below min
        {1, NAN, 5, 10, 0, 5, "5"},           // absent: the default, clamped
        {1, NAN, -10, 10, 0, 0, "0"},         // absent within range
        {62.5, 62.5, 0, 1000, 0, 62.5, "62"}, // half a step: shown rounded, kept exact
        {0.1, 0.35, 0, 1, 1, 0.35, "0.3"},
    };
    for (const auto& c : cases) {
        FlxUINumericStepper s(0, 0, c.step, c.value, c.min, c.max, c.decimals);
        EXPECT_DOUBLE_EQ(s.getValue(), c.want) << c.value;
        EXPECT_EQ(s.textField->text().substr(0, std::string(c.shown).size()), c.shown) << c.value;
    }
    FlxUINumericStepper s(0, 0, 1, 0, 0, 10);
    // Setting from code goes through the same limits: 42 becomes 10 and -3 becomes 0.
    s.setValue(42);
    EXPECT_EQ(s.getValue(), 10);
    s.setValue(-3);
    EXPECT_EQ(s.getValue(), 0);
}

TEST_F(UiTest, StepperSendsOneEventPerPressThatChangesTheValue) {
    auto s = std::make_shared<FlxUINumericStepper>(100, 100, 0.1, 0.8, 0, 1, 1);
    s->name = "section_beats";
    screen->add(s);
    frame();
    // The button's position is read at each click, four pixels inside its corner.
    auto plus = [&] { click(int(s->buttonPlus->x) + 4, int(s->buttonPlus->y) + 4); };
    auto minus = [&] { click(int(s->buttonMinus->x) + 4, int(s->buttonMinus->y) + 4); };
    plus();
    EXPECT_NEAR(s->getValue(), 0.9, 1e-9);
    plus();
    EXPECT_NEAR(s->getValue(), 1.0, 1e-9);
    plus(); // at max: no change, no event
    EXPECT_DOUBLE_EQ(s->getValue(), 1.0);
    minus();
    EXPECT_NEAR(s->getValue(), 0.9, 1e-9);
    // Four presses, but the third was stopped at the maximum, which leaves 0.9, 1.0 and 0.9 as the
    // changes that send an event.
    ASSERT_EQ(screen->log.size(), 3u);
    for (auto& e : screen->log) {
        EXPECT_EQ(e.id, "change_numeric_stepper");
        EXPECT_EQ(e.sender, s.get());
    }
    s->setValue(0.5);
    frame();
    EXPECT_EQ(screen->log.size(), 3u) << "a code set sends nothing";
}

TEST_F(UiTest, HiddenPageTakesNoClicks) {
    auto page = std::make_shared<FlxUI>(0, 0);
    page->name = "Song";
    auto box = std::make_shared<FlxUICheckBox>(50, 50, "", "", "Has voice track", 100);
    page->add(box);
    screen->add(page);
    // Hiding the group must also shut off its children, although the box itself is still marked
    // visible. The same click works again once the page is shown.
    page->visible = false;
    frame();
    click(55, 55);
    EXPECT_FALSE(box->getChecked());
    EXPECT_TRUE(screen->log.empty());
    page->visible = true;
    frame();
    click(55, 55);
    EXPECT_TRUE(box->getChecked());
}

TEST_F(UiTest, EventsReachTheUiScreenUnderAPlainOverlay) {
    auto box = std::make_shared<FlxUICheckBox>(10, 10, "", "", "x", 50);
    screen->add(box);
    screen->openSubState(std::make_shared<FlxSubState>());
    frame();
    ASSERT_TRUE(screen->subState);
    // An ordinary substate cannot take UI events, so the lookup has to pass over it to the screen
    // below.
    EXPECT_EQ(FlxUI::uiState(), screen.get()) << "the overlay is no UI screen";
    FlxUI::event("click_check_box", box, true);
    ASSERT_EQ(screen->log.size(), 1u);
    // The log keeps the payload as text, so the bool arrives as "true".
    EXPECT_EQ(screen->log[0], (EventLogState::Entry{"click_check_box", box.get(), "true"}));
}
