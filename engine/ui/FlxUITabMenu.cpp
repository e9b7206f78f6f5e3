/*
 * Lays a row of tab buttons over a panel and shows the pages whose name matches the selected tab.
 * A click on a tab, a selection from code, a new page and a change of visibility all end in
 * showPages, which derives the pages' visibility and the tab colours from selected_. The box size
 * lives in w_ and h_, and is written back to width and height after the group's own update and
 * draw.
 */
#include "engine/ui/FlxUITabMenu.h"

#include "engine/ui/FlxUI9SliceSprite.h"

#include <algorithm>

namespace {
constexpr int TAB_WIDTH = 80;
const std::array<int, 4> TAB_SLICE{1, 1, 78, 18};
} // namespace

FlxUITabMenu::FlxUITabMenu(std::shared_ptr<FlxSprite> back_, std::vector<Tab> tabs, bool stretchTabs)
    : FlxUIGroup(0, 0), back(std::move(back_)), tabs_(std::move(tabs)), stretch_(stretchTabs) {
    if (!back)
        back = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUI9SliceSprite::widgetImage("chrome"),
                                                   FlxRect(0, 0, w_, h_ - TAB_HEIGHT),
                                                   std::array<int, 4>{1, 1, 14, 14});
    back->y = TAB_HEIGHT;
    add(back);
    auto img = FlxUI9SliceSprite::widgetImage("tab");
    for (size_t i = 0; i < tabs_.size(); ++i) {
        auto b = std::make_shared<FlxUIButton>(0, 0, tabs_[i].label, nullptr, false);
        b->name = tabs_[i].name;
        b->loadGraphicSlice9({img, img, img}, TAB_WIDTH, TAB_HEIGHT, {TAB_SLICE, TAB_SLICE, TAB_SLICE});
        // The index is captured by value, as the loop variable is gone by the time of a click. It
        // stays valid because tabs_ does not change after construction.
        b->onUp = [this, i] { setSelectedTab(int(i)); };
        tabButtons.push_back(b);
        add(b);
    }
    placeTabs();
    showPages();
}

void FlxUITabMenu::resize(double w, double h) {
    sync();
    // The height is at least 21, which leaves the panel one pixel below the tabs.
    w_ = std::max(1.0, w), h_ = std::max(double(TAB_HEIGHT + 1), h);
    // A 9-slice panel is rendered anew so that its corners keep their size; another sprite is
    // scaled, and its hitbox must then follow.
    if (auto* slice = dynamic_cast<FlxUI9SliceSprite*>(back.get()))
        slice->resize(w_, h_ - TAB_HEIGHT);
    else {
        back->setGraphicSize(w_, h_ - TAB_HEIGHT);
        back->updateHitbox();
    }
    back->x = x;
    back->y = y + TAB_HEIGHT;
    placeTabs();
    sync();
    width = w_, height = h_;
}

void FlxUITabMenu::placeTabs() {
    if (tabButtons.empty()) return;
    // Stretched tabs share the width: 4 tabs in 200 pixels are 50 wide, at offsets 0, 50, 100 and
    // 150. Otherwise each keeps 80 and the row may be wider than the panel.
    double tw = stretch_ ? w_ / double(tabButtons.size()) : TAB_WIDTH;
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        auto& b = tabButtons[i];
        if (int(b->width) != int(tw)) b->resize(tw, TAB_HEIGHT);
        b->x = x + double(i) * tw;
        b->y = y;
    }
}

void FlxUITabMenu::addGroup(const std::shared_ptr<FlxUIGroup>& page) {
    if (!page) return;
    sync();
    // Moves the page below the tab row: a page made with y = 10 gets 30.
    page->setPosition(page->x, page->y + TAB_HEIGHT);
    pages.push_back(page);
    add(page);
    showPages();
}

void FlxUITabMenu::setSelectedTab(int index) {
    // An index out of range is ignored and the selection stays.
    if (index < 0 || index >= int(tabs_.size())) return;
    selected_ = index;
    showPages();
}

std::string FlxUITabMenu::getSelectedTabId() const {
    return selected_ >= 0 && selected_ < int(tabs_.size()) ? tabs_[size_t(selected_)].name : std::string();
}

void FlxUITabMenu::setSelectedTabId(const std::string& name) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].name == name) return setSelectedTab(int(i));
}

void FlxUITabMenu::showPages() {
    std::string current = getSelectedTabId();
    for (auto& p : pages)
        p->visible = visible && p->name == current;
    // The selected tab is drawn at full colour and the others are tinted darker.
    for (size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->color = int(i) == selected_ ? 0xFFFFFF : 0xB0B0B8;
}

void FlxUITabMenu::visibilityChanged() {
    back->visible = visible;
    for (auto& b : tabButtons)
        b->visible = visible;
    // Pages are not simply set to visible like the tabs, or showing the menu would reveal the
    // unselected ones too.
    showPages();
}

// The box is as large as it was made, whatever its pages hold (a drop-down parks rows far off screen).
void FlxUITabMenu::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    width = w_, height = h_;
}

void FlxUITabMenu::draw() {
    FlxUIGroup::draw();
    width = w_, height = h_;
}

void FlxUITabMenu::registerType(talvi::TypeBuilder<FlxUITabMenu>& t) {
    t.name("flixel.addons.ui.FlxUITabMenu")
        .property("selected_tab", &FlxUITabMenu::getSelectedTab, &FlxUITabMenu::setSelectedTab)
        .property("selected_tab_id", &FlxUITabMenu::getSelectedTabId, &FlxUITabMenu::setSelectedTabId)
        .method("resize", &FlxUITabMenu::resize);
}
