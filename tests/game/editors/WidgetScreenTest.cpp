/*
 * Plays one scripted run of clicks, keys and wheel turns over a screen of widgets and compares the
 * screen's event log with the expected one. SetUp makes the screen current, and clickAt turns a
 * widget's position into a window click. The steps build on each other: focus, stepper value, open
 * list and current tab all carry over to the next step, so their order matters. At the end the log
 * and the widgets' own values must agree.
 */
#include "WidgetTestScreen.h"

using talvi::test::EventLogState;
using talvi::test::UiTest;
using talvi::test::WidgetTestScreen;

class WidgetScreenTest : public UiTest {
  protected:
    std::shared_ptr<WidgetTestScreen> s;
    void SetUp() override {
        UiTest::SetUp();
        s = std::make_shared<WidgetTestScreen>();
        game->game().requestSwitch(s);
        // The switch is only requested above; the frames let the screen come up before the first
        // click.
        frame(2);
    }
    void TearDown() override {
        s = nullptr;
        UiTest::TearDown();
    }
    // Clicks a little inside the object's top left corner, by default 4 units each way. The point
    // is mapped to the screen first and rounded after that, since a click takes whole pixels.
    void clickAt(const FlxObject& o, double dx = 4, double dy = 4) {
        auto p = WidgetTestScreen::onScreen(o.x + dx, o.y + dy);
        click(int(std::lround(p.x)), int(std::lround(p.y)));
    }
};

TEST_F(WidgetScreenTest, ScriptedRunGivesTheExpectedEventLog) {
    clickAt(*s->box->box);
    clickAt(*s->input->background);
    ASSERT_TRUE(s->input->getHasFocus());
    typeKey(FlxKey::A, "a");
    typeKey(FlxKey::B, "b");
    typeKey(FlxKey::C, "c");
    // Deleting is a change too, so the log gets "ab" a second time after "abc".
    tap(FlxKey::BACKSPACE);
    clickAt(*s->stepper->buttonPlus); // 9 → 10
    // The value stays at 10 and no event may be sent, which is why the expected log holds a single
    // stepper entry.
    clickAt(*s->stepper->buttonPlus); // at its limit: nothing
    EXPECT_FALSE(s->input->getHasFocus()) << "the click elsewhere took the focus";
    clickAt(*s->button);

    clickAt(*s->list->header->button);
    ASSERT_TRUE(s->list->dropPanel->visible);
    // The list opens upward, cut to the rows between the screen top and its header.
    auto top = WidgetTestScreen::onScreen(0, s->list->dropPanel->y);
    EXPECT_DOUBLE_EQ(top.y, 20) << "three rows fit between the screen top and the header";
    wheel(-1);
    EXPECT_EQ(s->list->currentScroll, 1);
    // After one wheel step the list starts at its second entry, so list[1] now lies where the
    // first row was. Picking it closes the panel.
    clickAt(*s->list->list[1], 10, 5); // the first row now shown
    EXPECT_FALSE(s->list->dropPanel->visible);

    clickAt(*s->list->header->button);
    ASSERT_TRUE(s->list->dropPanel->visible);
    // Opened again and left open, the list must close and give up the focus when its tab is
    // hidden.
    s->menu->setSelectedTab(1);
    frame();
    EXPECT_FALSE(s->list->dropPanel->visible) << "the list closed with its page";
    EXPECT_FALSE(FlxUI::focused());
    // A click on the hidden page must neither add a log entry nor clear the box, which is still
    // checked at the end.
    clickAt(*s->box->box); // hidden now

    // Each entry holds the event, the widget that sent it and the new value. Sender pointers are
    // compared, so the right value from the wrong widget still fails.
    std::vector<EventLogState::Entry> want = {
        {"click_check_box", s->box.get(), "true"},   {"change_input_text", s->input.get(), "a"},
        {"change_input_text", s->input.get(), "ab"}, {"change_input_text", s->input.get(), "abc"},
        {"change_input_text", s->input.get(), "ab"}, {"change_numeric_stepper", s->stepper.get(), "10"},
        {"click_dropdown", s->list.get(), "char1"},
    };
    EXPECT_EQ(s->log, want);
    EXPECT_TRUE(s->box->getChecked());
    EXPECT_EQ(s->input->getText(), "ab");
    EXPECT_EQ(s->stepper->getValue(), 10);
    EXPECT_EQ(s->list->getSelectedLabel(), "char1");
    EXPECT_EQ(s->list->header->text->text(), "char1");
    EXPECT_EQ(s->picks, std::vector<std::string>{"char1"});
    EXPECT_EQ(s->buttonClicks, 1);
}
