#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUIButton.h"
#include "engine/ui/FlxUIDropDownHeader.h"
#include "engine/ui/FlxUIDropDownMenuDropDirection.h"
#include "engine/ui/FlxUIGroup.h"
#include "engine/ui/StrNameLabel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The editors' drop-down list: a header showing the chosen entry and, while open, a panel of one
// button per entry that scrolls with the wheel and UP/DOWN so that long lists can be reached.
class FlxUIDropDownMenuCustom : public FlxUIGroup {
    TALVI_REFLECT(FlxUIDropDownMenuCustom, FlxUIGroup)
  public:
    static constexpr const char* CLICK_EVENT = "click_dropdown";

    // The last argument (a UI control callback) is accepted and ignored.
    FlxUIDropDownMenuCustom(double x = 0, double y = 0,
                            std::optional<std::vector<StrNameLabel>> dataList = {},
                            std::function<void(const std::string&)> callback = nullptr,
                            std::shared_ptr<FlxUIDropDownHeader> header = nullptr,
                            std::shared_ptr<FlxUI9SliceSprite> dropPanel = nullptr,
                            std::vector<std::shared_ptr<FlxUIButton>> buttonList = {},
                            const talvi::Dynamic& uiControlCallback = {});

    static std::vector<StrNameLabel> makeStrIdLabelArray(const std::vector<std::string>& strings,
                                                         bool useIndexID = false);

    bool skipButtonUpdate = false;
    int currentScroll = 0;
    bool canScroll = true;
    std::shared_ptr<FlxUIDropDownHeader> header;
    std::vector<std::shared_ptr<FlxUIButton>> list;
    std::shared_ptr<FlxUI9SliceSprite> dropPanel;
    std::vector<talvi::Dynamic> params;
    std::function<void(const std::string&)> callback;

    const std::string& getSelectedId() const { return selectedId_; }
    const std::string& getSelectedLabel() const { return selectedLabel_; }
    // Silent: no callback, no event; an id or label no entry has changes nothing.
    void setSelectedId(const std::string& id);
    void setSelectedLabel(const std::string& label);
    FlxUIDropDownMenuDropDirection getDropDirection() const { return dropDirection_; }
    void setDropDirection(FlxUIDropDownMenuDropDirection d);
    void setSkipButtonUpdate(bool skip);
    void setParams(std::vector<talvi::Dynamic> p) { params = std::move(p); }

    void setData(const std::vector<StrNameLabel>& dataList);
    void changeLabelById(const std::string& id, const std::string& label);
    void changeLabelByIndex(int index, const std::string& label);
    std::shared_ptr<FlxUIButton> getBtnById(const std::string& id) const;
    std::shared_ptr<FlxUIButton> getBtnByIndex(int index) const;
    double getPanelHeight() const;
    bool dropsUp() const;
    bool exceedsHeight() const;
    void showList(bool open);
    void updateButtonPositions();

    void update(double elapsed) override;
    void destroy() override;

  protected:
    // Hiding acts on the header; an open list closes with it (its panel would block the editor's keys).
    void visibilityChanged() override;

  private:
    std::shared_ptr<FlxUIButton> makeListButton(int index, const std::string& label, const std::string& id);
    void selectIndex(int index);
    void pick(int index);
    bool pointerOverWidget() const;
    // Rows shown at once: all of them, except for an upward list taller than the room above its header.
    int windowRows() const;
    void sizePanel();

    std::string selectedId_, selectedLabel_;
    FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Automatic;
};
