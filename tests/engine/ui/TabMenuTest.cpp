/*
 * Checks a two-page tab menu: how a page is selected, where its children end up, and what the menu
 * hands down to its pages. The fixture names each group after a tab id, which ties a page to its
 * tab, and places one checkbox at the same offset on both pages. Changes to the menu's alpha,
 * scroll factor or visibility are looked at after a frame has run.
 */
#include "UiDriver.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUITabMenu.h"

using talvi::test::UiTest;

class TabMenuTest : public UiTest {
  protected:
    std::shared_ptr<FlxUITabMenu> menu;
    std::shared_ptr<FlxUI> song, section;
    std::shared_ptr<FlxUICheckBox> songBox;
    void SetUp() override {
        UiTest::SetUp();
        menu = std::make_shared<FlxUITabMenu>(
            nullptr, std::vector<FlxUITabMenu::Tab>{{"Song", "Song"}, {"Section", "Section"}});
        menu->resize(300, 400);
        menu->setPosition(640, 20);
        song = std::make_shared<FlxUI>();
        song->name = "Song";
        songBox = std::make_shared<FlxUICheckBox>(10, 10, "", "", "Voices", 100);
        song->add(songBox);
        section = std::make_shared<FlxUI>();
        section->name = "Section";
        section->add(std::make_shared<FlxUICheckBox>(10, 10, "", "", "Must hit", 100));
        menu->addGroup(song);
        menu->addGroup(section);
        screen->add(menu);
        frame();
    }
};

TEST_F(TabMenuTest, SelectsByIndexByNameAndByClick) {
    EXPECT_EQ(menu->height, 400);
    EXPECT_EQ(menu->getSelectedTab(), 0);
    EXPECT_TRUE(song->visible);
    EXPECT_FALSE(section->visible);
    EXPECT_DOUBLE_EQ(songBox->x, 640 + 10) << "positions relative to the page";
    EXPECT_DOUBLE_EQ(songBox->y, 20 + FlxUITabMenu::TAB_HEIGHT + 10);

    menu->setSelectedTab(1);
    EXPECT_EQ(menu->getSelectedTabId(), "Section");
    EXPECT_FALSE(song->visible);
    EXPECT_TRUE(section->visible);
    menu->setSelectedTabId("Song");
    EXPECT_EQ(menu->getSelectedTab(), 0);
    // An unknown id and an index out of range are both ignored, so the first tab stays selected.
    menu->setSelectedTabId("Nope");
    menu->setSelectedTab(7);
    EXPECT_EQ(menu->getSelectedTab(), 0);

    // Two tabs share the width of 300, 150 each, so x = 810 is 20 pixels into the second one.
    click(640 + 150 + 20, 25); // the second tab
    EXPECT_EQ(menu->getSelectedTab(), 1);
    EXPECT_TRUE(section->visible);
    frame();
    // The checkbox of the visible page lies at this very spot, so the click has a target, but it
    // must not be the hidden box.
    click(int(songBox->x) + 5, int(songBox->y) + 5);
    EXPECT_FALSE(songBox->getChecked()) << "the hidden page takes no click";
    EXPECT_TRUE(screen->log.size() == 1u && screen->log[0].sender != songBox.get());
}

TEST_F(TabMenuTest, AlphaScrollFactorAndVisibilityPassToThePages) {
    menu->alpha = 0.6;
    menu->scrollFactor.set(0, 0);
    frame();
    EXPECT_NEAR(songBox->box->alpha.get(), 0.6, 1e-9);
    EXPECT_EQ(songBox->box->scrollFactor, FlxPoint(0, 0));
    menu->visible = false;
    frame();
    EXPECT_FALSE(song->visible);
    menu->visible = true;
    frame();
    EXPECT_TRUE(song->visible);
    EXPECT_FALSE(section->visible) << "only the selected page comes back";
}
