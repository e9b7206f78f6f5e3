/*
 * Drives the drop-down menu with simulated clicks, wheel notches and keys on a test screen and
 * checks what is shown, selected and reported. The fixture builds a menu, adds it and runs a
 * frame; its helpers then click by the coordinates the menu and its rows hold at that moment, so a
 * list must be opened before a row is clicked. A pick leaves two traces, the ids gathered by the
 * callback and the screen's event log, and tests read both to tell a user's pick from a silent
 * change.
 */
#include "UiDriver.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUITabMenu.h"

using talvi::test::EventLogState;
using talvi::test::UiTest;

namespace {
// Numbers start at 0: names(3) gives entry0, entry1 and entry2, and names(0) an empty list.
std::vector<std::string> names(int n, const std::string& prefix = "entry") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}
} // namespace

class DropDownTest : public UiTest {
  protected:
    std::vector<std::string> picks;
    // With indexIds the ids are positions as text ("0", "1"); without it the id equals the label.
    // The callback captures the fixture, so the menu must not report picks after the test ends.
    std::shared_ptr<FlxUIDropDownMenuCustom> make(int n, double x, double y, bool indexIds = false) {
        auto dd = std::make_shared<FlxUIDropDownMenuCustom>(
            x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(n), indexIds),
            [this](const std::string& id) { picks.push_back(id); });
        screen->add(dd);
        frame();
        return dd;
    }
    // Clicks the header, which toggles: on a list that is already open the same call closes it.
    void openList(const FlxUIDropDownMenuCustom& dd) { click(int(dd.x) + 110, int(dd.y) + 10); }
    void clickRow(const FlxUIDropDownMenuCustom& dd, int index) {
        auto b = dd.getBtnByIndex(index);
        // A failed assertion leaves this helper alone; the calling test runs on.
        ASSERT_TRUE(b);
        click(int(b->x) + 10, int(b->y) + 5);
    }
    // Indices of the rows that stand on the screen, top to bottom.
    static std::vector<int> rowsOnScreen(const FlxUIDropDownMenuCustom& dd) {
        std::vector<int> out;
        // Scrolled-out rows are told by position, not by their visible flag: a row counts when its
        // top lies from 0 up to, but not including, the screen height.
        for (int i = 0; i < int(dd.list.size()); ++i)
            if (dd.list[size_t(i)]->y >= 0 && dd.list[size_t(i)]->y < FlxG::height) out.push_back(i);
        return out;
    }
};

TEST_F(DropDownTest, PlacingOpeningAndScrolling) {
    // Rows and header are 20 high, so 30 entries need 600 and a menu at 50 puts its panel at 70. A
    // downward list scrolls until its last entry is on top (30 - 1 = 29), an upward one until the
    // last entry is at the bottom (40 - 5 = 35).
    struct Case {
        int entries;
        double y;
        bool up;
        double panelTop, panelHeight;
        int scrollSteps; // wheel notches down after opening
        int firstRowShown, rowsShown, lastScroll;
    } cases[] = {
        {30, 50, false, 70, 600, 0, 0, 30, 0},   // fits below: from 70 to 670
        {30, 50, false, 70, 600, 29, 29, 1, 29}, // scrolled to the end: the last entry on top
        {30, 50, false, 70, 600, 40, 29, 1, 29}, // never past the last
        {10, 600, true, 400, 200, 0, 0, 10, 0},  // upward and fits: the panel 200 above the header
        {40, 100, true, 0, 100, 0, 0, 5, 0},     // upward, taller than the room: cut to 5 rows
        {40, 100, true, 0, 100, 50, 35, 5, 35},  // ... and scrolls to its last entry
        {1, 50, false, 70, 20, 3, 0, 1, 0},      // one entry never scrolls
    };
    for (const auto& c : cases) {
        auto dd = make(c.entries, 20, c.y);
        EXPECT_EQ(dd->dropsUp(), c.up) << c.entries << "@" << c.y;
        openList(*dd);
        ASSERT_TRUE(dd->dropPanel->visible);
        wheel(1); // up at the top does nothing
        EXPECT_EQ(dd->currentScroll, 0);
        for (int i = 0; i < c.scrollSteps; ++i)
            wheel(-3); // one step per frame whatever the amount
        EXPECT_EQ(dd->currentScroll, c.lastScroll) << c.entries << "@" << c.y;
        EXPECT_DOUBLE_EQ(dd->dropPanel->y, c.panelTop) << c.entries << "@" << c.y;
        EXPECT_DOUBLE_EQ(dd->dropPanel->height, c.panelHeight) << c.entries << "@" << c.y;
        auto shown = rowsOnScreen(*dd);
        ASSERT_EQ(int(shown.size()), c.rowsShown) << c.entries << "@" << c.y;
        EXPECT_EQ(shown.front(), c.firstRowShown);
        EXPECT_DOUBLE_EQ(dd->list[size_t(shown.front())]->y, c.panelTop);
        // Rows sit one pixel right of the menu's own x of 20.
        EXPECT_DOUBLE_EQ(dd->list[size_t(shown.front())]->x, 21);
        // Taken off the screen before the next case, whose menu stands at the same x and could
        // otherwise share its clicks and wheel with this one.
        screen->remove(dd, true);
        dd->destroy();
    }
}

TEST_F(DropDownTest, CappedUpwardListReachesEveryEntry) {
    // The room above is 195, which holds 9 whole rows: 9 * 20 = 180, so the panel starts at 195 -
    // 180 = 15 and no row is cut in half.
    auto dd = make(40, 20, 195);
    openList(*dd);
    EXPECT_DOUBLE_EQ(dd->dropPanel->y, 15);
    EXPECT_DOUBLE_EQ(dd->dropPanel->height, 180);
    // Scrolling ends at 40 - 9 = 31, so the last nine taps change nothing and rows 31 to 39 are
    // left showing.
    for (int i = 0; i < 40; ++i)
        tap(FlxKey::DOWN);
    auto shown = rowsOnScreen(*dd);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown.back(), 39);
    EXPECT_DOUBLE_EQ(dd->list[39]->y, 175) << "just above the header";
    clickRow(*dd, 39);
    EXPECT_EQ(dd->getSelectedId(), "entry39");
}

TEST_F(DropDownTest, APickSelectsClosesCallsBackThenSendsTheEvent) {
    auto dd = make(5, 100, 100, true);
    dd->params = {talvi::Dynamic(7)};
    EXPECT_EQ(dd->getSelectedId(), "0");
    EXPECT_EQ(dd->header->text->text(), "entry0");
    // Replaces the callback given by make, so it has to fill picks itself. The checks inside it
    // run in the middle of the pick and fix the order: list closed, selection and header updated,
    // callback, then the event.
    dd->callback = [&](const std::string& id) {
        EXPECT_EQ(id, "3");
        EXPECT_FALSE(dd->dropPanel->visible) << "closed first";
        EXPECT_EQ(dd->getSelectedId(), "3");
        EXPECT_EQ(dd->getSelectedLabel(), "entry3");
        EXPECT_EQ(dd->header->text->text(), "entry3");
        EXPECT_TRUE(screen->log.empty()) << "the callback comes before the event";
        picks.push_back(id);
    };
    openList(*dd);
    EXPECT_TRUE(screen->log.empty()) << "opening sends nothing";
    clickRow(*dd, 3);
    EXPECT_EQ(picks, std::vector<std::string>{"3"});
    std::vector<EventLogState::Entry> want = {{"click_dropdown", dd.get(), "3"}};
    EXPECT_EQ(screen->log, want);
    EXPECT_FALSE(FlxUI::focused());
}

TEST_F(DropDownTest, OpenListHoldsTheMouseAndClosesOnAnOutsidePress) {
    // Lies under the first row: the list starts at y 120, and clickRow(0) hits (111, 125), inside
    // the box.
    auto box = std::make_shared<FlxUICheckBox>(105, 125, "", "", "beneath", 100);
    screen->add(box);
    auto dd = make(5, 100, 100);
    openList(*dd);
    EXPECT_EQ(FlxUI::focused(), dd);
    // Pressed without a release, to show that the press alone closes the list.
    press(400, 400);
    EXPECT_FALSE(dd->dropPanel->visible) << "a left press outside closes";
    release(400, 400);
    EXPECT_FALSE(FlxUI::focused());

    openList(*dd);
    clickRow(*dd, 0); // over the check box
    EXPECT_FALSE(box->getChecked()) << "the row's click reaches nothing beneath";
    // The single entry is the pick's own event; closing by the outside press added none.
    EXPECT_EQ(screen->log.size(), 1u);
    EXPECT_EQ(picks, std::vector<std::string>{"entry0"}) << "a pick of the selected entry is still reported";
}

TEST_F(DropDownTest, UpScrollsWithThePointerElsewhereAndReopeningStartsAtTheTop) {
    auto dd = make(30, 20, 50);
    openList(*dd);
    // Keys scroll an open list wherever the pointer is: two down and one up leave 1.
    moveTo(1000, 600);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    tap(FlxKey::UP);
    EXPECT_EQ(dd->currentScroll, 1);
    // Turning canScroll off blocks the keys but keeps the position reached.
    dd->canScroll = false;
    tap(FlxKey::DOWN);
    EXPECT_EQ(dd->currentScroll, 1);
    dd->canScroll = true;
    openList(*dd); // closes
    // The scroll goes back to 0 on closing, not on the next opening.
    EXPECT_EQ(dd->currentScroll, 0);
    openList(*dd);
    EXPECT_EQ(rowsOnScreen(*dd).front(), 0);
}

TEST_F(DropDownTest, SilentSettersAndLabels) {
    auto dd = make(4, 20, 50);
    dd->setSelectedLabel("entry2");
    EXPECT_EQ(dd->getSelectedId(), "entry2");
    EXPECT_EQ(dd->header->text->text(), "entry2");
    // An unknown label, like an unknown id below, leaves both the selection and the header as they
    // were.
    dd->setSelectedLabel("missing");
    EXPECT_EQ(dd->getSelectedId(), "entry2");
    EXPECT_EQ(dd->header->text->text(), "entry2");
    dd->setSelectedId("entry1");
    EXPECT_EQ(dd->getSelectedLabel(), "entry1");
    dd->setSelectedId("nope");
    EXPECT_EQ(dd->getSelectedLabel(), "entry1");
    dd->changeLabelById("entry3", "renamed");
    // Index 9 is past the four entries, so nothing is renamed.
    dd->changeLabelByIndex(9, "ignored");
    EXPECT_EQ(dd->getBtnByIndex(3)->getLabelText(), "renamed");
    // Renaming an entry that is not selected does not touch the header.
    EXPECT_EQ(dd->header->text->text(), "entry1");
    EXPECT_FALSE(dd->getBtnByIndex(-1));
    EXPECT_FALSE(dd->getBtnByIndex(4));
    EXPECT_EQ(dd->getBtnById("entry0"), dd->list[0]);
    EXPECT_DOUBLE_EQ(dd->getPanelHeight(), 80);
    // Gives a late callback or event a frame to turn up before both records are checked for being
    // empty.
    frame();
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(screen->log.empty());
}

TEST_F(DropDownTest, SetDataReusesRowsAndDestroysTheSurplus) {
    auto dd = make(5, 20, 50);
    // Holding the last row here keeps the object alive, so its destroyed state can be asked after
    // the list has dropped it.
    auto first = dd->list[0], last = dd->list[4];
    dd->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b"}));
    ASSERT_EQ(dd->list.size(), 2u);
    EXPECT_EQ(dd->list[0], first) << "reused";
    EXPECT_TRUE(last->isDestroyed());
    // New data moves the selection to the first new entry.
    EXPECT_EQ(dd->getSelectedId(), "a");
    EXPECT_EQ(dd->header->text->text(), "a");
    EXPECT_DOUBLE_EQ(dd->dropPanel->height, 40);

    dd->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(8, "n")));
    ASSERT_EQ(dd->list.size(), 8u);
    EXPECT_FALSE(dd->list[7]->visible) << "new rows start hidden";
    EXPECT_EQ(dd->list[0], first);
    openList(*dd);
    // Row 6 was made by the second setData, so this checks that an added row reports its own
    // position and not an older one.
    clickRow(*dd, 6);
    EXPECT_EQ(picks, std::vector<std::string>{"n6"}) << "each row picks its own index";
    EXPECT_TRUE(screen->log.size() == 1u);
}

TEST_F(DropDownTest, EmptyListShowsAnEmptyHeaderAndOpensNothing) {
    auto dd = make(0, 20, 50);
    EXPECT_EQ(dd->getSelectedId(), "");
    EXPECT_EQ(dd->getSelectedLabel(), "");
    EXPECT_EQ(dd->header->text->text(), "");
    openList(*dd);
    EXPECT_FALSE(dd->dropPanel->visible);
    // Data given to an empty menu selects its first entry, as construction does.
    dd->setData({{"x", "X"}});
    EXPECT_EQ(dd->getSelectedLabel(), "X");
}

TEST_F(DropDownTest, OpenListClosesWhenItOrItsPageIsHidden) {
    auto dd = make(5, 20, 50);
    openList(*dd);
    // Hiding takes effect in the next frame, which closes the list and gives up the focus.
    dd->visible = false;
    frame();
    EXPECT_FALSE(dd->dropPanel->visible);
    EXPECT_FALSE(dd->header->visible);
    EXPECT_FALSE(FlxUI::focused());
    dd->visible = true;
    frame();
    EXPECT_TRUE(dd->header->visible);
    EXPECT_FALSE(dd->dropPanel->visible) << "showing acts on the header only";

    // Removed so that it takes no input meant for the menu inside the tab page.
    screen->remove(dd, true);
    auto menu =
        std::make_shared<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"A", "A"}, {"B", "B"}});
    menu->resize(300, 300);
    auto page = std::make_shared<FlxUI>();
    page->name = "A";
    auto inPage = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 10, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(3)));
    page->add(inPage);
    menu->addGroup(page);
    screen->add(menu);
    frame();
    openList(*inPage);
    ASSERT_TRUE(inPage->dropPanel->visible);
    // Leaving the page must close the list although the test never sets the drop-down's own
    // visible flag.
    menu->setSelectedTab(1);
    frame();
    EXPECT_FALSE(inPage->dropPanel->visible);
    EXPECT_FALSE(FlxUI::focused());
}
