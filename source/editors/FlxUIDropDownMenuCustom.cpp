/*
 * Builds a drop-down list from a header, a background panel and one button per entry, and keeps
 * the three lined up as the list opens, scrolls and changes. The header's button toggles showList;
 * a click on a row built here goes through pick, which selects the entry, closes the list and then
 * tells the callback and the UI event system. A row's position in the list is its identity for
 * clicks, while its name holds the entry's id. Changes to the entries, direction or scroll have to
 * end in updateButtonPositions, which works out the visible window and places panel and rows.
 */
#include "editors/FlxUIDropDownMenuCustom.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/UiPointer.h"

#include <algorithm>
#include <cmath>

namespace {
// Rows scrolled out of the window are moved far above the screen instead of being hidden, so a
// row's visible flag keeps meaning that the list is open.
constexpr double PARKED_Y = -99999;
const std::array<int, 4> ROW_SLICE{1, 1, 3, 3};
} // namespace

// Entries come from dataList or, without one, from ready-made buttons; when both are given the
// buttons are ignored. Rows built from dataList report to pick, and the first is selected
// silently. Ready-made buttons are resized but keep their own click handlers, and nothing is
// selected. The header has to exist first, because panel and rows take their size from its
// background.
FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double x_, double y_,
                                                 std::optional<std::vector<StrNameLabel>> dataList,
                                                 std::function<void(const std::string&)> callback_,
                                                 std::shared_ptr<FlxUIDropDownHeader> header_,
                                                 std::shared_ptr<FlxUI9SliceSprite> dropPanel_,
                                                 std::vector<std::shared_ptr<FlxUIButton>> buttonList,
                                                 const talvi::Dynamic&)
    : FlxUIGroup(x_, y_), callback(std::move(callback_)) {
    header = header_ ? std::move(header_) : std::make_shared<FlxUIDropDownHeader>();
    const auto& bg = *header->background;
    dropPanel = dropPanel_ ? std::move(dropPanel_)
                           : std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUI9SliceSprite::widgetImage("box"),
                                                                 FlxRect(0, 0, bg.width, bg.height),
                                                                 std::array<int, 4>{1, 1, 14, 14});
    if (dataList) {
        for (size_t i = 0; i < dataList->size(); ++i)
            list.push_back(makeListButton(int(i), (*dataList)[i].label, (*dataList)[i].name));
        selectIndex(0);
    } else {
        for (auto& b : buttonList) {
            if (!b) continue;
            b->resize(bg.width, bg.height);
            b->x = 1;
            list.push_back(b);
        }
    }
    dropPanel->visible = false;
    // Panel, rows, then the header, so that it draws above them.
    add(dropPanel);
    for (auto& b : list) {
        b->visible = false;
        b->active = false;
        add(b);
    }
    header->button->focusOwner = this;
    // An empty list does not open. The toggle goes by the panel's visibility, which is the list's
    // open state throughout this class.
    header->button->onUp = [this] {
        if (!list.empty()) showList(!dropPanel->visible);
    };
    add(header);
    sizePanel();
    updateButtonPositions();
}

// With useIndexID, {"a", "b"} gets the ids "0" and "1"; without it each string is both id and
// label. Index ids keep entries with equal labels apart.
std::vector<StrNameLabel>
FlxUIDropDownMenuCustom::makeStrIdLabelArray(const std::vector<std::string>& strings, bool useIndexID) {
    std::vector<StrNameLabel> out;
    out.reserve(strings.size());
    for (size_t i = 0; i < strings.size(); ++i)
        out.push_back({useIndexID ? std::to_string(i) : strings[i], strings[i]});
    return out;
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int index, const std::string& label,
                                                                     const std::string& id) {
    const auto& bg = *header->background;
    auto b = std::make_shared<FlxUIButton>(0, 0, label, nullptr, false);
    // The row sends no UI event of its own; pick sends one for the whole list.
    b->broadcastToFlxUI = false;
    // The row remembers its index, not its entry. setData can therefore rename rows in place, but
    // removing or reordering rows in the middle would make clicks choose the wrong entry.
    b->onUp = [this, index] { pick(index); };
    b->name = id;
    auto idle = FlxUI9SliceSprite::widgetImage("invis"), lit = FlxUI9SliceSprite::widgetImage("hilight");
    b->loadGraphicSlice9({idle, lit, lit}, int(bg.width), int(bg.height), {ROW_SLICE, ROW_SLICE, ROW_SLICE});
    b->labelColors = {0x000000u, 0xFFFFFFu, 0xFFFFFFu};
    b->label->color = 0x000000;
    // Together with x = 1 this leaves a pixel of the panel showing on each side: a header of 120
    // by 20 gives rows of 118 by 19.
    b->resize(bg.width - 2, bg.height - 1);
    b->label->setAlignment(FlxTextAlign::LEFT);
    b->labelOffsets = {FlxPoint(2, 0), FlxPoint(2, 0), FlxPoint(2, -1)};
    b->autoCenterLabel();
    b->x = 1;
    b->focusOwner = this;
    return b;
}

// Tells nobody about the change; callers that want the callback go through pick. An index out of
// range, such as 0 on an empty list, clears the header and the stored selection.
void FlxUIDropDownMenuCustom::selectIndex(int index) {
    if (index < 0 || index >= int(list.size())) {
        header->text->setText("");
        selectedId_.clear();
        selectedLabel_.clear();
        return;
    }
    auto& b = list[size_t(index)];
    header->text->setText(b->getLabelText());
    selectedId_ = b->name;
    selectedLabel_ = b->getLabelText();
}

void FlxUIDropDownMenuCustom::setSelectedId(const std::string& id) {
    if (id == selectedId_) return;
    // When several entries share an id, the first one wins.
    for (auto& b : list)
        if (b->name == id) {
            selectedId_ = id;
            selectedLabel_ = b->getLabelText();
            header->text->setText(selectedLabel_);
            return;
        }
}

void FlxUIDropDownMenuCustom::setSelectedLabel(const std::string& label) {
    if (label == selectedLabel_) return;
    for (auto& b : list)
        if (b->getLabelText() == label) {
            selectedId_ = b->name;
            selectedLabel_ = label;
            header->text->setText(label);
            return;
        }
}

void FlxUIDropDownMenuCustom::setDropDirection(FlxUIDropDownMenuDropDirection d) {
    dropDirection_ = d;
    sizePanel();
    updateButtonPositions();
}

// The header's button has a flag of its own, so setting the field directly would leave it
// unchanged.
void FlxUIDropDownMenuCustom::setSkipButtonUpdate(bool skip) {
    skipButtonUpdate = skip;
    header->button->skipButtonUpdate = skip;
}

// Reuses the rows it has and builds or removes the difference: going from 2 entries to 4 renames
// rows 0 and 1 and adds 2 and 3. The selection then returns to the first entry without a callback,
// so set a wanted selection after this call, not before.
void FlxUIDropDownMenuCustom::setData(const std::vector<StrNameLabel>& data) {
    sync();
    for (size_t i = 0; i < data.size(); ++i) {
        if (i < list.size()) {
            list[i]->setLabelText(data[i].label);
            list[i]->name = data[i].name;
            continue;
        }
        auto b = makeListButton(int(i), data[i].label, data[i].name);
        b->visible = false;
        b->active = false;
        list.push_back(b);
        add(b);
    }
    // Rows go from the back, which keeps the index stored in each remaining row right. The local
    // pointer keeps the button alive until it has been removed from the group and destroyed.
    while (list.size() > data.size()) {
        auto b = list.back();
        list.pop_back();
        b->visible = false;
        b->active = false;
        remove(b, true);
        b->destroy();
    }
    selectIndex(0);
    sizePanel();
    updateButtonPositions();
}

void FlxUIDropDownMenuCustom::changeLabelById(const std::string& id, const std::string& label) {
    if (auto b = getBtnById(id)) b->setLabelText(label);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int index, const std::string& label) {
    if (auto b = getBtnByIndex(index)) b->setLabelText(label);
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnById(const std::string& id) const {
    for (auto& b : list)
        if (b->name == id) return b;
    return nullptr;
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnByIndex(int index) const {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

// The height of the whole list without the header, even when fewer rows are shown at once.
double FlxUIDropDownMenuCustom::getPanelHeight() const {
    return double(list.size()) * header->background->height;
}

// On a screen 720 high, a list at y 600 with rows of 20 still fits with 5 entries, as 600 + 100 +
// 20 is not above 720. A sixth entry makes it open upward in automatic mode.
bool FlxUIDropDownMenuCustom::exceedsHeight() const {
    return y + getPanelHeight() + header->background->height > FlxG::height;
}

bool FlxUIDropDownMenuCustom::dropsUp() const {
    return dropDirection_ == FlxUIDropDownMenuDropDirection::Up ||
           (dropDirection_ == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

int FlxUIDropDownMenuCustom::windowRows() const {
    int n = int(list.size());
    if (!dropsUp()) return n;
    const auto& bg = *header->background;
    double row = bg.height;
    // The screen top as seen by the header's camera, in the header's own coordinates.
    double top = 0;
    if (auto cam = bg.getCamera() ? bg.getCamera() : FlxG::camera)
        top = cam->gameToCamera(0, 0).y + cam->scroll.y * bg.scrollFactor.y;
    // With the header at 130, the top at 0 and rows of 20, 6.5 is rounded down to 6 so that no row
    // is cut off.
    int room = row > 0 ? int(std::floor((bg.y - top) / row)) : n;
    // At least one row is shown even with no room above the header. The inner max keeps the upper
    // limit from falling below 1 on an empty list, which std::clamp does not allow.
    return std::clamp(room, 1, std::max(n, 1));
}

void FlxUIDropDownMenuCustom::sizePanel() {
    const auto& bg = *header->background;
    // An empty list still gets a panel one row high.
    int rows = std::max(1, std::min(int(list.size()), windowRows()));
    int w = int(std::round(bg.width)), h = int(std::round(bg.height * rows));
    // A resize rebuilds the panel's picture: only when its size really changes.
    if (int(dropPanel->width) != w || int(dropPanel->height) != h) dropPanel->resize(w, h);
}

void FlxUIDropDownMenuCustom::updateButtonPositions() {
    sync();
    header->sync();
    const auto& bg = *header->background;
    double row = bg.height;
    int n = int(list.size());
    int window = windowRows();
    bool capped = window < n;
    sizePanel();
    // Going up, the panel starts as many rows above the header as it shows: header at 130, 6 rows
    // of 20, panel at 10. Going down, it starts one row below the header's top, at 150.
    dropPanel->y = bg.y + (dropsUp() ? -row * (capped ? window : n) : row);
    // A capped window stops when its last row is full: 10 entries and 6 rows allow a scroll of 4.
    // Without a cap the last entry may rise to the top, so the limit is 9. Clamping here also
    // repairs a scroll left too large by a shorter list or a smaller window.
    int maxScroll = capped ? n - window : std::max(0, n - 1);
    currentScroll = std::clamp(currentScroll, 0, maxScroll);
    for (int i = 0; i < n; ++i) {
        auto& b = list[size_t(i)];
        bool shown = i >= currentScroll && (!capped || i < currentScroll + window);
        // With a scroll of 2, entry 2 sits at the top of the panel, and entries 0 and 1 are
        // parked.
        b->y = shown ? dropPanel->y + row * (i - currentScroll) : PARKED_Y;
    }
}

void FlxUIDropDownMenuCustom::showList(bool open) {
    for (auto& b : list) {
        b->visible = open;
        b->active = open;
    }
    dropPanel->visible = open;
    // Placed again on opening too: the room above the header depends on where the page stands now.
    if (currentScroll != 0 || open) {
        currentScroll = 0;
        updateButtonPositions();
    }
    // Focus is taken on opening and given back on closing, so every way of closing has to pass
    // through here or destroy. The lock gives null when no shared pointer owns the list, and focus
    // is then left alone.
    if (auto me = std::dynamic_pointer_cast<FlxBasic>(weak_from_this().lock())) FlxUI::forceFocus(open, me);
}

void FlxUIDropDownMenuCustom::pick(int index) {
    // Holds on to the list until the event is sent, since the callback may drop the last other
    // reference to it.
    auto keep = self<FlxUIDropDownMenuCustom>();
    if (index < 0 || index >= int(list.size())) return;
    // Copied, because the callback may call setData and rename or destroy this row. The list is
    // already closed with its new selection when the callback runs.
    std::string id = list[size_t(index)]->name;
    selectIndex(index);
    showList(false);
    if (callback) callback(id);
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, keep, id, params);
}

// Panel and rows count while the list is open; the header counts at all times.
bool FlxUIDropDownMenuCustom::pointerOverWidget() const {
    if (talvi::pointerOver(*header->background) || talvi::pointerOver(*header->button)) return true;
    if (dropPanel->visible && talvi::pointerOver(*dropPanel)) return true;
    for (auto& b : list)
        if (b->visible && talvi::pointerOver(*b)) return true;
    return false;
}

void FlxUIDropDownMenuCustom::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    // Checked after the children have run, because a row clicked during their update can close the
    // list or lead to its destruction.
    if (isDestroyed() || !dropPanel->visible) return;
    int n = int(list.size());
    // Moves one row per frame at most, with up taking precedence over down. The limit of n - 1 is
    // a loose one: updateButtonPositions lowers it further when the window is capped.
    if (n > 1 && canScroll) {
        int before = currentScroll;
        if (FlxG::mouse.wheel > 0 || FlxG::keys.justPressed(FlxKey::UP)) {
            currentScroll = std::max(0, currentScroll - 1);
            updateButtonPositions();
        } else if (FlxG::mouse.wheel < 0 || FlxG::keys.justPressed(FlxKey::DOWN)) {
            currentScroll = std::min(n - 1, currentScroll + 1);
            updateButtonPositions();
        }
        (void)before;
    }
    // A press on the header must not close the list here: its button toggles on release and would
    // open the list again.
    if (FlxG::mouse.justPressed() && !pointerOverWidget()) showList(false);
}

void FlxUIDropDownMenuCustom::visibilityChanged() {
    header->visible = visible;
    // Closing through showList also gives the focus back. Showing the widget again does not reopen
    // the list.
    if (!visible && dropPanel->visible) showList(false);
}

void FlxUIDropDownMenuCustom::destroy() {
    if (isDestroyed()) return;
    // Gives the focus back before the parts are torn down, so that it is not left with a destroyed
    // list.
    if (auto me = std::dynamic_pointer_cast<FlxBasic>(weak_from_this().lock())) FlxUI::forceFocus(false, me);
    FlxUIGroup::destroy();
    dropPanel->destroy();
    for (auto& b : list)
        b->destroy();
    // Frees whatever the callback captured, which might otherwise keep its owner alive.
    callback = nullptr;
}

// skipButtonUpdate goes through its setter so that the header's button follows. currentScroll is a
// plain field: a script that writes it sees the rows move, and the value clamped, at the next
// updateButtonPositions.
void FlxUIDropDownMenuCustom::registerType(talvi::TypeBuilder<FlxUIDropDownMenuCustom>& t) {
    t.name("FlxUIDropDownMenuCustom")
        .property("selectedId", &FlxUIDropDownMenuCustom::getSelectedId,
                  &FlxUIDropDownMenuCustom::setSelectedId)
        .property("selectedLabel", &FlxUIDropDownMenuCustom::getSelectedLabel,
                  &FlxUIDropDownMenuCustom::setSelectedLabel)
        .field("currentScroll", &FlxUIDropDownMenuCustom::currentScroll)
        .field("canScroll", &FlxUIDropDownMenuCustom::canScroll)
        .field("header", &FlxUIDropDownMenuCustom::header)
        .field("dropPanel", &FlxUIDropDownMenuCustom::dropPanel)
        .property(
            "skipButtonUpdate", [](FlxUIDropDownMenuCustom& d) { return d.skipButtonUpdate; },
            &FlxUIDropDownMenuCustom::setSkipButtonUpdate)
        .method("getPanelHeight", &FlxUIDropDownMenuCustom::getPanelHeight)
        .method("showList", &FlxUIDropDownMenuCustom::showList, talvi::args("b"));
}
