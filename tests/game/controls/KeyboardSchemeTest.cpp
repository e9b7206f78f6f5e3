/*
 * Checks which keys each keyboard scheme puts on the controls and what switching schemes keeps or
 * drops. The Duo halves carry fixed keys, while Solo reads ClientPrefs::keyBinds at the moment it
 * is applied, so later edits to that map need the scheme applied again. The fixture fills this
 * global map before each test and resets the game state afterwards. Presses are played through an
 * InputDriver, and the resulting lists are compared with the stored bindings.
 */
#include "GameState.h"
#include "InputDriver.h"
#include "controls/Controls.h"
#include "shell/ClientPrefs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using talvi::test::InputDriver;

namespace {

constexpr int W = 87, S = 83, A = 65, D = 68, G = 71, Z = 90, H = 72, X = 88, ONE = 49, R = 82;
constexpr int UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, O = 79, P = 80, ENTER = 13, BACKSPACE = 8;
// Marks an unused slot in a key pair; Solo binds nothing for it.
constexpr int NONE = -1;

// The first-key / second-key pairs the tests bind under Solo.
void setBindings(std::initializer_list<std::pair<std::string, Controls::Codes>> entries) {
    // Cleared first, so a control that is not listed has no entry at all, which differs from an
    // entry with two NONE slots.
    ClientPrefs::keyBinds.clear();
    for (auto& [name, keys] : entries)
        ClientPrefs::keyBinds[name] = keys;
}

void setFixtureBindings() {
    // Several keys are shared on purpose: ENTER is in accept and pause, 27 in back and pause, and
    // the direction keys serve both the note and ui entries.
    setBindings({
        {"note_left", {A, LEFT}},
        {"note_down", {S, DOWN}},
        {"note_up", {W, UP}},
        {"note_right", {D, RIGHT}},
        {"ui_left", {A, LEFT}},
        {"ui_down", {S, DOWN}},
        {"ui_up", {W, UP}},
        {"ui_right", {D, RIGHT}},
        {"accept", {32, ENTER}},
        {"back", {BACKSPACE, 27}},
        {"pause", {ENTER, 27}},
        {"reset", {R, NONE}},
        {"volume_mute", {48, NONE}},
        {"volume_up", {187, 107}},
        {"volume_down", {189, 109}},
        {"debug_1", {55, NONE}},
        {"debug_2", {56, NONE}},
    });
}

// What one key press fires, as the set of properties true in its press frame.
struct PressCase {
    int key;
    std::vector<std::string> fired;
};

// Plays one full key stroke in three frames: press, release, idle. Properties are collected after
// the press frame only, in the order of propertyNames(), and the later frames bring the key back
// to rest for the next call.
std::vector<std::string> firedBy(InputDriver& in, Controls& c, int key) {
    in.frame({{key, true}});
    std::vector<std::string> fired;
    for (auto name : Controls::propertyNames())
        if (c.readProperty(name).value_or(false)) fired.emplace_back(name);
    in.frame({{key, false}});
    in.frame();
    return fired;
}

void expectPresses(Controls& c, const std::vector<PressCase>& cases) {
    // Each call starts its own driver, after the Controls were built; the bindings hold codes and
    // need no running game beforehand.
    InputDriver in;
    for (auto& cs : cases)
        EXPECT_EQ(firedBy(in, c, cs.key), cs.fired) << "key " << cs.key;
}

class KeyboardSchemes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The bindings are written after the reset, so the reset cannot overwrite them.
        talvi::test::resetGameState();
        setFixtureBindings();
    }
    void TearDown() override { talvi::test::resetGameState(); }
};

TEST_F(KeyboardSchemes, DuoFirstHalf) {
    Controls c("p", KeyboardScheme::Duo(true));
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Duo(true));
    // The arrow key and ENTER belong to the other half and must fire nothing here, although the
    // setting binds them for Solo.
    expectPresses(c, {
                         {W, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
                         {A, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
                         {D, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}},
                         {S, {"UI_DOWN", "UI_DOWN_P", "NOTE_DOWN", "NOTE_DOWN_P"}},
                         {G, {"ACCEPT"}},
                         {Z, {"ACCEPT"}},
                         {H, {"BACK"}},
                         {X, {"BACK"}},
                         {ONE, {"PAUSE"}},
                         {R, {"RESET"}},
                         {UP, {}},
                         {ENTER, {}},
                     });
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{W}));
}

TEST_F(KeyboardSchemes, DuoSecondHalf) {
    Controls c("p", KeyboardScheme::Duo(false));
    expectPresses(c, {
                         {UP, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
                         {LEFT, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
                         {O, {"ACCEPT"}},
                         {P, {"BACK"}},
                         {ENTER, {"PAUSE"}},
                         {BACKSPACE, {"RESET"}},
                         {W, {}},
                         {G, {}},
                     });
}

TEST_F(KeyboardSchemes, DuoHalvesShareNoKey) {
    Controls first("a", KeyboardScheme::Duo(true)), second("b", KeyboardScheme::Duo(false));
    // Compares each key of the first half with the keys of all controls in the second, so a key
    // used for different controls on the two sides is caught too.
    for (auto control : talvi::allControls)
        for (int key : first.getInputsFor(control, Device::Keys))
            for (auto other : talvi::allControls) {
                auto keys = second.getInputsFor(other, Device::Keys);
                EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << key;
            }
}

TEST_F(KeyboardSchemes, SoloBindsTheTwelveControlsFromTheSetting) {
    Controls c("p", KeyboardScheme::Solo);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Solo);
    // A shared key fires both controls; the volume and debug keys fire nothing.
    expectPresses(c, {
                         {A, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
                         {ENTER, {"ACCEPT", "PAUSE"}},
                         {R, {"RESET"}},
                         {48, {}},
                         {55, {}},
                     });
    // The second slot of reset is NONE, so a single key is left.
    EXPECT_EQ(c.getInputsFor(Control::RESET, Device::Keys), (Controls::Codes{R}));
}

TEST_F(KeyboardSchemes, SoloSkipsEmptySlotsAndMissingNames) {
    // One entry has its empty slot first and one is empty throughout; back is not in the map at
    // all. They give {UP}, no key and no key, without an error.
    setBindings({{"ui_up", {NONE, UP}}, {"accept", {NONE, NONE}}});
    Controls c("p", KeyboardScheme::Solo);
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{UP}));
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Keys).empty());
    EXPECT_TRUE(c.getInputsFor(Control::BACK, Device::Keys).empty());
}

TEST_F(KeyboardSchemes, SoloWithResetReplacesEveryKey) {
    InputDriver in;
    Controls c("p", KeyboardScheme::Solo);
    // Binding works by pad id alone: no pad is connected in this test.
    c.addDefaultGamepad(0);
    // Changing the map does not touch c until the scheme is applied below. Both entries change
    // because A served note_left and ui_left, and either one would keep it firing.
    ClientPrefs::keyBinds["note_left"] = {G, NONE};
    ClientPrefs::keyBinds["ui_left"] = {G, NONE};
    c.setKeyboardScheme(KeyboardScheme::Solo, true);
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Keys), (Controls::Codes{G}));
    // Reset clears keys only. 13 and 37 are the button codes DPAD_LEFT and LS_LEFT, not the keys
    // with those numbers.
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)), (Controls::Codes{13, 37}));
    EXPECT_EQ(c._note_leftP->inputs.size(), 3u); // G and the two buttons, no leftovers
    EXPECT_TRUE(firedBy(in, c, A).empty());
    EXPECT_EQ(firedBy(in, c, G),
              (std::vector<std::string>{"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}));
}

TEST_F(KeyboardSchemes, NoneWithResetKeepsOnlyGamepadInputs) {
    Controls c("p", KeyboardScheme::Solo);
    c.addDefaultGamepad(0);
    // Reset is not passed here, and the default is to drop the existing keys.
    c.setKeyboardScheme(KeyboardScheme::None);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None);
    // Walks all actions, so a key left behind on a pressed or released action would show up too.
    for (auto& action : c.digitalActions)
        for (auto& in : action->inputs)
            EXPECT_TRUE(Controls::isGamepad(*in, 0)) << action->name;
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(0)), (Controls::Codes{11, 34}));
}

TEST_F(KeyboardSchemes, CustomWithoutResetOnlyRecordsTheScheme) {
    Controls c("p", KeyboardScheme::Duo(true));
    // Without reset the keys of the previous scheme remain, so G and Z still accept while the
    // scheme reads Custom.
    c.setKeyboardScheme(KeyboardScheme::Custom, false);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Custom);
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{G, Z}));
    // Without reset a scheme adds on top of what is there.
    c.setKeyboardScheme(KeyboardScheme::Duo(true), false);
    // Keys are appended without a check for equal codes, so each appears twice.
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{G, Z, G, Z}));
}

TEST_F(KeyboardSchemes, UnbindKeysTouchesOnlyThatControl) {
    Controls c("p", KeyboardScheme::Duo(true));
    // A button with the same number as the key W, to show that unbindKeys goes by device as well
    // as by code.
    c.bindButtons(Control::UI_UP, 0, {W});
    c.unbindKeys(Control::UI_UP, {W});
    EXPECT_TRUE(c.getInputsFor(Control::UI_UP, Device::Keys).empty());
    // Checked on the released action, since getInputsFor reads only the held one.
    EXPECT_TRUE(c._ui_upR->inputs.size() == 1 && Controls::isGamepad(*c._ui_upR->inputs[0], 0));
    EXPECT_EQ(c.getInputsFor(Control::NOTE_UP, Device::Keys), (Controls::Codes{W}));
    c.unbindKeys(Control::UI_DOWN, {}); // nothing to do
    // W is not bound to UI_DOWN, so its own key S stays.
    c.unbindKeys(Control::UI_DOWN, {W});
    EXPECT_EQ(c.getInputsFor(Control::UI_DOWN, Device::Keys), (Controls::Codes{S}));
}

TEST_F(KeyboardSchemes, RemovingTheKeyboardDeviceAppliesNone) {
    Controls c("p", KeyboardScheme::Solo);
    c.addDefaultGamepad(1);
    // Goes through the scheme, so the recorded scheme becomes None as well; the buttons of pad 1
    // are kept.
    c.removeDevice(Device::Keys);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None);
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Keys).empty());
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(1)), (Controls::Codes{0}));
}

} // namespace
