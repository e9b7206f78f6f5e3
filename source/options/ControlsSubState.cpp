/*
 * Shows a list of key-binding rows and lets the player put a new key into one of two slots per
 * action. The constructor lays out the rows; after that update() sends each frame to browse() or,
 * while rebindingKey is set, to waitForKey(). New bindings go straight into ClientPrefs::keyBinds,
 * from which reloadKeys() rebuilds the key texts. The selected row and slot are static, so they
 * survive closing and reopening. A row number indexes optionShit and grpOptions alike, so both
 * must keep the same order.
 */
#include "options/ControlsSubState.h"

#include "controls/Controls.h"
#include "controls/InputFormatter.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/ClientPrefs.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

using talvi::Dynamic;

namespace options {

int ControlsSubState::curSelected = -1;
bool ControlsSubState::curAlt = false;
// Serves both as the label of the reset row and as the mark by which that row is recognised. The
// constructor copies it into optionShit, so it must not change while the overlay is open, or the
// reset row can no longer be selected.
std::string ControlsSubState::defaultKey = "Reset to Default Keys";

void ControlsSubState::resetToDefaults() {
    curSelected = -1;
    curAlt = false;
    defaultKey = "Reset to Default Keys";
}

namespace {
// The constructor appends a gap and the reset row, so these 25 rows become 27 and the reset row
// has index 26.
const std::vector<std::vector<std::string>> ROWS = {
    {"NOTES"},
    {"Left", "note_left"},
    {"Down", "note_down"},
    {"Up", "note_up"},
    {"Right", "note_right"},
    {""},
    {"UI"},
    {"Left", "ui_left"},
    {"Down", "ui_down"},
    {"Up", "ui_up"},
    {"Right", "ui_right"},
    {""},
    {"Reset", "reset"},
    {"Accept", "accept"},
    {"Back", "back"},
    {"Pause", "pause"},
    {""},
    {"VOLUME"},
    {"Mute", "volume_mute"},
    {"Up", "volume_up"},
    {"Down", "volume_down"},
    {""},
    {"DEBUG"},
    {"Key 1", "debug_1"},
    {"Key 2", "debug_2"},
};

void playSound(const char* name) {
    FlxG::sound.play(Paths::sound(name));
}
} // namespace

std::vector<int> ControlsSubState::slotsOf(const std::string& action) {
    std::vector<int> slots{-1, -1};
    auto it = ClientPrefs::keyBinds.find(action);
    if (it == ClientPrefs::keyBinds.end()) return slots;
    // Takes at most two keys and accepts a shorter list: a single saved key {65} comes back as
    // {65, -1}.
    for (size_t i = 0; i < 2 && i < it->second.size(); ++i)
        slots[i] = it->second[i];
    return slots;
}

// For example, {65, 66} with alt set and key 65 becomes {-1, 65}: the second slot takes the key
// and the first gives it up.
std::vector<int> ControlsSubState::bound(std::vector<int> slots, bool alt, int key) {
    slots.resize(2, -1);
    slots[alt ? 1 : 0] = key;
    if (slots[alt ? 0 : 1] == key) slots[alt ? 0 : 1] = -1;
    return slots;
}

ControlsSubState::ControlsSubState() {
    optionShit = ROWS;

    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->color = 0xEA71FD;
    bg->setGraphicSize(int(bg->width * 1.1));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    optionShit.push_back({""});
    optionShit.push_back({defaultKey});

    for (int i = 0; i < int(optionShit.size()); ++i) {
        // Passing true centres the reset row like a title, because it has no key texts either.
        bool centred = unselectableCheck(i, true);
        bool isReset = optionShit[size_t(i)][0] == defaultKey;
        auto text =
            std::make_shared<Alphabet>(0, 10.0 * i, optionShit[size_t(i)][0], !centred || isReset, false);
        text->isMenuItem = true;
        text->yMult = 60;
        text->targetY = i;
        if (centred) {
            text->screenCenter(FlxAxes::X);
            text->forceX = text->x;
            text->yAdd = -55;
        } else {
            text->forceX = 200;
        }
        grpOptions->add(text);
        if (!centred) {
            addBindTexts(text, i);
            if (curSelected < 0) curSelected = i;
        }
    }
    changeSelection(0);
}

// By default the reset row can be selected; with checkDefaultKey it is treated like a title, as
// layout and key texts need. Numbers outside the list count as unselectable.
bool ControlsSubState::unselectableCheck(int num, bool checkDefaultKey) const {
    if (num < 0 || num >= int(optionShit.size())) return true;
    const auto& row = optionShit[size_t(num)];
    if (row[0] == defaultKey) return checkDefaultKey;
    return row.size() < 2;
}

// num must be an action row, since its second string is read without a check. Each call adds one
// text to both lists and the callers go through the rows in order, which getInputTextNum() depends
// on.
void ControlsSubState::addBindTexts(const std::shared_ptr<Alphabet>& optionText, int num) {
    auto keys = slotsOf(optionShit[size_t(num)][1]);
    auto first = std::make_shared<AttachedText>(InputFormatter::getKeyName(keys[0]), 400, -55, false, 1);
    first->setPosition(optionText->x + 400, optionText->y - 55);
    first->sprTracker = optionText;
    grpInputs.push_back(first);
    add(first);

    auto second = std::make_shared<AttachedText>(InputFormatter::getKeyName(keys[1]), 650, -55, false, 1);
    second->setPosition(optionText->x + 650, optionText->y - 55);
    second->sprTracker = optionText;
    grpInputsAlt.push_back(second);
    add(second);
}

void ControlsSubState::highlight() {
    for (auto& t : grpInputs)
        t->alpha = 0.6;
    for (auto& t : grpInputsAlt)
        t->alpha = 0.6;
    // Title rows keep their alpha; the selected row's bind texts light with it.
    auto row =
        Alphabet::highlightRows(*grpOptions, curSelected, [this](int i) { return unselectableCheck(i); });
    if (!row || unselectableCheck(curSelected)) return;
    for (auto& t : curAlt ? grpInputsAlt : grpInputs)
        if (t->sprTracker == row) t->alpha = 1;
}

void ControlsSubState::reloadKeys() {
    // The killed texts also leave the display list, so rebinding does not pile them up.
    for (auto* list : {&grpInputs, &grpInputsAlt}) {
        for (auto& t : *list) {
            t->kill();
            remove(t, true);
            t->destroy();
        }
        list->clear();
    }
    talvi::trace("Reloaded keys: " + ClientPrefs::keyMapValue(ClientPrefs::keyBinds).toString());
    for (int i = 0; i < grpOptions->length(); ++i)
        if (!unselectableCheck(i, true)) addBindTexts(grpOptions->members[size_t(i)], i);
    highlight();
}

void ControlsSubState::changeSelection(int change) {
    int count = int(optionShit.size());
    // Steps on until a selectable row turns up: from row 4 a change of 1 passes the gap at 5 and
    // the title at 6 and stops at 7. The change != 0 test is needed because a step of 0 on a title
    // would loop forever.
    do {
        curSelected += change;
        curSelected = menukit::wrap(curSelected, count);
    } while (unselectableCheck(curSelected) && change != 0);
    highlight();
    playSound("scrollMenu");
}

std::shared_ptr<AttachedText> ControlsSubState::chosenText() const {
    auto row = grpOptions->members[size_t(curSelected)];
    for (auto& t : curAlt ? grpInputsAlt : grpInputs)
        if (t->sprTracker == row) return t;
    return nullptr;
}

// Flips the slot for the whole list, so the choice stays when the selection moves. On the reset
// row no text matches and only the flag changes.
void ControlsSubState::changeAlt() {
    curAlt = !curAlt;
    auto row = grpOptions->members[size_t(curSelected)];
    for (auto& t : grpInputs)
        if (t->sprTracker == row) {
            t->alpha = curAlt ? 0.6 : 1.0;
            break;
        }
    for (auto& t : grpInputsAlt)
        if (t->sprTracker == row) {
            t->alpha = curAlt ? 1.0 : 0.6;
            break;
        }
    playSound("scrollMenu");
}

// Counts the action rows above the selection, which gives the position of its text in grpInputs
// and grpInputsAlt. Row 7 has actions 1 to 4 above it, so its texts are at index 4.
int ControlsSubState::getInputTextNum() const {
    int num = 0;
    for (int i = 0; i < curSelected; ++i)
        if (int(optionShit[size_t(i)].size()) > 1) ++num;
    return num;
}

void ControlsSubState::browse() {
    auto controls = get_controls();
    if (!controls) return;
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (controls->UI_LEFT_P() || controls->UI_RIGHT_P()) changeAlt();
    if (controls->BACK()) {
        ClientPrefs::reloadControls();
        close();
        playSound("cancelMenu");
    }
    // nextAccept starts at 5 and update() lowers it after this check, so accept is ignored in the
    // first five frames and works from the sixth.
    if (controls->ACCEPT() && nextAccept <= 0) {
        if (optionShit[size_t(curSelected)][0] == defaultKey) {
            ClientPrefs::KeyMap fresh =
                ClientPrefs::defaultKeys ? *ClientPrefs::defaultKeys : ClientPrefs::builtInKeyBinds();
            ClientPrefs::keyBinds = fresh;
            reloadKeys();
            changeSelection(0);
            playSound("confirmMenu");
        } else if (!unselectableCheck(curSelected)) {
            bindingTime = 0;
            rebindingKey = true;
            auto& list = curAlt ? grpInputsAlt : grpInputs;
            size_t num = size_t(getInputTextNum());
            if (num < list.size()) list[num]->alpha = 0;
            playSound("scrollMenu");
        }
    }
}

void ControlsSubState::waitForKey(double elapsed) {
    int key = FlxG::keys.firstJustPressed();
    if (key != FlxKey::NONE) {
        const std::string& action = optionShit[size_t(curSelected)][1];
        // The current slots are read first so that the slot not being changed keeps its key.
        // reloadKeys() must follow the store, and its highlight() lights the rebuilt text.
        ClientPrefs::keyBinds[action] = bound(slotsOf(action), curAlt, key);
        reloadKeys();
        playSound("confirmMenu");
        rebindingKey = false;
        return; // bound: no time-out in the same frame
    }
    // Counts only frames without a new key; past 5 the wait ends with the binding unchanged and
    // the hidden text shown again.
    bindingTime += elapsed;
    if (bindingTime > 5) {
        auto& list = curAlt ? grpInputsAlt : grpInputs;
        size_t num = size_t(getInputTextNum());
        if (num < list.size()) list[num]->alpha = 1;
        playSound("scrollMenu");
        rebindingKey = false;
        bindingTime = 0;
    }
}

void ControlsSubState::update(double elapsed) {
    // A frame either browses or waits: the accept that starts a wait is no key to bind.
    if (!rebindingKey)
        browse();
    else
        waitForKey(elapsed);
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void ControlsSubState::registerType(talvi::TypeBuilder<ControlsSubState>& type) {
    type.name("options.ControlsSubState")
        .staticField("curSelected", &curSelected)
        .staticField("curAlt", &curAlt)
        .staticField("defaultKey", &defaultKey)
        .field("grpOptions", &ControlsSubState::grpOptions)
        .field("rebindingKey", &ControlsSubState::rebindingKey)
        .field("nextAccept", &ControlsSubState::nextAccept)
        .field("bindingTime", &ControlsSubState::bindingTime);
}

} // namespace options
