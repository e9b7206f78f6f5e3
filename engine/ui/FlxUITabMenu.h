#pragma once
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUIButton.h"
#include "engine/ui/FlxUIGroup.h"

#include <memory>
#include <string>
#include <vector>

// A panel with a row of tabs on top; each tab shows one page (found by the tab's name) and hides
// the others. Alpha, scroll factor and cameras pass on to the pages.
class FlxUITabMenu : public FlxUIGroup {
    TALVI_REFLECT(FlxUITabMenu, FlxUIGroup)
  public:
    struct Tab {
        std::string name, label;
    };
    static constexpr int TAB_HEIGHT = 20;

    // A null back panel takes the default chrome.
    FlxUITabMenu(std::shared_ptr<FlxSprite> back = nullptr, std::vector<Tab> tabs = {},
                 bool stretchTabs = true);

    // The whole box, tabs included, becomes w × h.
    void resize(double w, double h);
    // Adds a page under the tab of the same name, placed relative to the panel under the tabs.
    void addGroup(const std::shared_ptr<FlxUIGroup>& page);

    int getSelectedTab() const { return selected_; }
    // From code: shows that page only, no event.
    void setSelectedTab(int index);
    std::string getSelectedTabId() const;
    void setSelectedTabId(const std::string& name);

    std::shared_ptr<FlxSprite> back;
    std::vector<std::shared_ptr<FlxUIButton>> tabButtons;
    std::vector<std::shared_ptr<FlxUIGroup>> pages;

    void update(double elapsed) override;
    void draw() override;

  protected:
    void visibilityChanged() override;

  private:
    void showPages();
    void placeTabs();
    std::vector<Tab> tabs_;
    bool stretch_;
    int selected_ = 0;
    double w_ = 200, h_ = 200;
};
