/*
 * Exercises the key binding menu, where each action has two slots and the rows mix headers, gaps,
 * actions and a reset row. Accept on an action starts a wait, the next key goes into the chosen
 * slot, and the wait ends by itself after five seconds. A new key is in ClientPrefs::keyBinds at
 * once, but the live controls take it over when the menu is left with back. The selected row and
 * slot are static, so they outlast the menu; openAt() sets them before opening to begin anywhere.
 */
#include "OptionsFixture.h"

#include "controls/Controls.h"
#include "options/ControlsSubState.h"
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"

using options::ControlsSubState;

class KeyBinding : public OptionsTest {
  public:
    std::shared_ptr<ControlsSubState> openAt(int row, bool alt = false) {
        ControlsSubState::curSelected = row;
        ControlsSubState::curAlt = alt;
        return open<ControlsSubState>();
    }
    static ClientPrefs::KeyList keys(const char* action) { return ClientPrefs::keyBinds.at(action); }
    // action counts bindable rows only, so it differs from the row number: row 1 is action 0, row
    // 8 is action 5 and row 19 is action 13.
    static std::string shown(const ControlsSubState& menu, int action, bool alt) {
        return (alt ? menu.grpInputsAlt : menu.grpInputs)[size_t(action)]->text;
    }
    static bool noteLeftHeld() { return PlayerSettings::player1->controls->NOTE_LEFT(); }
};

TEST_F(KeyBinding, FirstOpeningSelectsTheFirstActionAndItsFirstSlot) {
    auto menu = open<ControlsSubState>(0);
    // Row 0 is a header, so the selection moves on to row 1.
    EXPECT_EQ(ControlsSubState::curSelected, 1);
    EXPECT_FALSE(ControlsSubState::curAlt);
    ASSERT_EQ(menu->optionShit.size(), 27u);
    EXPECT_EQ(menu->optionShit[19], (std::vector<std::string>{"Up", "volume_up"}));
    EXPECT_EQ(menu->optionShit[26], (std::vector<std::string>{"Reset to Default Keys"}));
    ASSERT_EQ(menu->grpInputs.size(), 17u);
    EXPECT_DOUBLE_EQ(menu->grpInputs[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpInputsAlt[0]->alpha, 0.6);
    EXPECT_EQ(shown(*menu, 0, false), "A");
    // The key text shares its row's visibility but keeps its own alpha, which marks the chosen
    // slot with 1 against 0.6.
    EXPECT_TRUE(menu->grpInputs[0]->copyVisible);
    EXPECT_FALSE(menu->grpInputs[0]->copyAlpha);
    EXPECT_DOUBLE_EQ(menu->grpInputsAlt[0]->offsetX, 650);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    // Headers are centred and plain, the reset row centred and bold, actions bold at x 200.
    EXPECT_FALSE(menu->grpOptions->members[0]->isBold);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[0]->yAdd, -55);
    EXPECT_TRUE(menu->grpOptions->members[26]->isBold);
    EXPECT_TRUE(menu->grpOptions->members[1]->isBold);
    EXPECT_DOUBLE_EQ(menu->grpOptions->members[1]->x, 200);
}

TEST_F(KeyBinding, SelectionSkipsHeadersAndSpacersAndWraps) {
    struct Case {
        int from;
        int key;
        int to;
    } cases[] = {
        {1, FlxKey::UP, 26}, {26, FlxKey::DOWN, 1},  {4, FlxKey::DOWN, 7},
        {7, FlxKey::UP, 4},  {15, FlxKey::DOWN, 18}, {24, FlxKey::DOWN, 26},
    };
    // From 4 down to 7 passes the keyless rows 5 and 6; up from 1 passes header 0 and wraps to the
    // last row, 26.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        auto menu = openAt(c.from);
        press(c.key);
        EXPECT_EQ(ControlsSubState::curSelected, c.to) << "from " << c.from;
        EXPECT_DOUBLE_EQ(menu->grpOptions->members[size_t(c.to)]->alpha, 1);
    }
}

TEST_F(KeyBinding, AnyKeyBindsAndTheLiveControlsFollowOnlyOnBack) {
    auto menu = open<ControlsSubState>();
    press(FlxKey::ENTER);
    ASSERT_TRUE(menu->rebindingKey);
    EXPECT_EQ(keys("note_left"), (ClientPrefs::KeyList{65, 37}))
        << "the accept that starts the wait is not bound";
    EXPECT_DOUBLE_EQ(menu->grpInputs[0]->alpha, 0);
    quiet();
    press(FlxKey::J);
    EXPECT_FALSE(menu->rebindingKey);
    EXPECT_EQ(keys("note_left"), (ClientPrefs::KeyList{FlxKey::J, 37}));
    EXPECT_EQ(shown(*menu, 0, false), "J");
    EXPECT_EQ(sounds("confirmMenu"), 1);
    EXPECT_TRUE(traced("Reloaded keys: "));
    // J is held, not pressed and released, so that the control can be read while the key is down.
    down(FlxKey::J);
    frames(1);
    EXPECT_FALSE(noteLeftHeld()) << "the live controls keep their keys inside the menu";
    up(FlxKey::J);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(host->subState, nullptr);
    down(FlxKey::J);
    frames(1);
    EXPECT_TRUE(noteLeftHeld());
    up(FlxKey::J);
    frames(1);
}

TEST_F(KeyBinding, TheOtherSlotLosesADuplicateAndEscapeBinds) {
    struct Case {
        bool alt;
        int key;
        ClientPrefs::KeyList expected;
        const char* first;
        const char* second;
    } cases[] = {
        {false, FlxKey::LEFT, {37, -1}, "Left", "---"},
        {true, FlxKey::A, {-1, 65}, "---", "A"},
        {false, FlxKey::ESCAPE, {27, 37}, "Escape", "Left"},
        {true, FlxKey::ENTER, {65, 13}, "A", "Enter"},
    };
    // The defaults are 65 (A) and 37 (Left). Putting Left in the first slot empties the second,
    // giving 37 and -1, and -1 is shown as ---. Escape and Enter are bound like other keys while
    // waiting, so Escape does not close the menu here.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        auto menu = openAt(1, c.alt);
        press(FlxKey::ENTER);
        press(c.key);
        EXPECT_EQ(keys("note_left"), c.expected) << c.key;
        EXPECT_EQ(shown(*menu, 0, false), c.first);
        EXPECT_EQ(shown(*menu, 0, true), c.second);
        EXPECT_EQ(host->subState, menu) << "the menu stays open";
    }
}

TEST_F(KeyBinding, AWaitEndsAfterFiveSecondsWithoutAChange) {
    const std::pair<int, int> rows[] = {{1, 0}, {19, 13}, {24, 16}}; // row, action index
    for (const auto& [row, action] : rows) {
        TearDown();
        SetUp();
        auto before = ClientPrefs::keyBinds;
        auto menu = openAt(row, true);
        press(FlxKey::ENTER);
        ASSERT_TRUE(menu->rebindingKey);
        EXPECT_DOUBLE_EQ(menu->grpInputsAlt[size_t(action)]->alpha, 0);
        // 4.9 s is still inside the five-second wait, and 4.9 + 0.2 = 5.1 s is past it.
        wait(4.9);
        EXPECT_TRUE(menu->rebindingKey);
        wait(0.2);
        EXPECT_FALSE(menu->rebindingKey) << row;
        EXPECT_DOUBLE_EQ(menu->grpInputsAlt[size_t(action)]->alpha, 1);
        EXPECT_EQ(ClientPrefs::keyBinds, before);
    }
}

TEST_F(KeyBinding, ResetRestoresFreshDefaultsEveryTime) {
    auto menu = open<ControlsSubState>();
    press(FlxKey::ENTER);
    press(FlxKey::J);
    press(FlxKey::UP); // the reset row
    ASSERT_EQ(ControlsSubState::curSelected, 26);
    quiet();
    press(FlxKey::ENTER);
    EXPECT_EQ(ClientPrefs::keyBinds, *ClientPrefs::defaultKeys);
    EXPECT_EQ(ControlsSubState::curSelected, 26);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    EXPECT_EQ(sounds("confirmMenu"), 1);
    EXPECT_EQ(shown(*menu, 0, false), "A");
    press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    press(FlxKey::K);
    EXPECT_EQ(keys("note_left")[0], FlxKey::K);
    // A new binding after the reset must leave the defaults alone. If the reset shared the lists
    // and did not copy them, K would land in defaultKeys and the next reset would bring back K.
    EXPECT_EQ(ClientPrefs::defaultKeys->at("note_left"), (ClientPrefs::KeyList{65, 37}));
    press(FlxKey::UP);
    press(FlxKey::ENTER);
    EXPECT_EQ(keys("note_left"), (ClientPrefs::KeyList{65, 37}));
    EXPECT_EQ(menu->grpInputs.size(), 17u) << "reloading replaces the key texts";
}

TEST_F(KeyBinding, LeftOrRightFlipsTheSlotAlsoOnTheResetRow) {
    auto menu = openAt(26);
    quiet();
    press(FlxKey::RIGHT);
    EXPECT_TRUE(ControlsSubState::curAlt);
    EXPECT_EQ(sounds("scrollMenu"), 1);
    press(FlxKey::DOWN); // row 1, second slot
    EXPECT_DOUBLE_EQ(menu->grpInputsAlt[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(menu->grpInputs[0]->alpha, 0.6);
    // Both keys go down before the frame runs, so the menu sees them together; two flips would
    // leave the slot unchanged.
    down(FlxKey::LEFT);
    down(FlxKey::RIGHT);
    frames(1);
    EXPECT_FALSE(ControlsSubState::curAlt) << "both in one frame flip once";
    up(FlxKey::LEFT);
    up(FlxKey::RIGHT);
    frames(1);
}

TEST_F(KeyBinding, ReopeningKeepsTheRowAndSlot) {
    auto menu = openAt(8);
    press(FlxKey::RIGHT);
    press(FlxKey::ESCAPE);
    // A new object can know the row and slot only from the static fields. Row 8 is action 5, hence
    // index 5 below.
    auto again = std::make_shared<ControlsSubState>();
    host->openSubState(again);
    frames(2);
    EXPECT_EQ(ControlsSubState::curSelected, 8);
    EXPECT_TRUE(ControlsSubState::curAlt);
    EXPECT_DOUBLE_EQ(again->grpInputsAlt[5]->alpha, 1);
}

TEST_F(KeyBinding, AcceptWaitsFiveFrames) {
    // Unlike the tests that bind a key, this one passes 0 to open(): accept then comes too soon
    // and starts no wait.
    auto menu = open<ControlsSubState>(0);
    press(FlxKey::ENTER);
    EXPECT_FALSE(menu->rebindingKey);
}
