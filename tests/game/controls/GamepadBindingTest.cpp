/*
 * Exercises binding, reading, copying and removing gamepad buttons on a Controls object. Tests
 * that need live input step an InputDriver and look at which properties turn true in that frame;
 * the others inspect the stored input lists directly, with no pad connected. Each control may own
 * several actions, such as held, pressed and released, so a binding change has to reach all of
 * them together. The recorded pad ids in gamepadsAdded are tracked apart from the inputs, and
 * several tests check that the two can differ.
 */
#include "InputDriver.h"
#include "controls/Controls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using talvi::test::InputDriver;

namespace {

// Button codes.
constexpr int BTN_A = 0, BTN_B = 1, START = 7, LS_CLICK = 8, DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13,
              DPAD_RIGHT = 14, LS_UP = 34, LS_RIGHT = 35, LS_DOWN = 36, LS_LEFT = 37;
// Key and button codes overlap: ENTER and DPAD_LEFT are both 13, LEFT and LS_LEFT are both 37. A
// code therefore identifies an input only together with its device.
constexpr int ENTER = 13, W = 87, A = 65, LEFT = 37;

// The result follows the order of propertyNames(), so the expected lists in the cases must be
// written in that same order. A property without a value counts as false.
std::vector<std::string> trueProperties(const Controls& c) {
    std::vector<std::string> out;
    for (auto name : Controls::propertyNames())
        if (c.readProperty(name).value_or(false)) out.emplace_back(name);
    return out;
}

struct PadCase {
    int pad;
    int button;
    std::vector<std::string> fired; // in the press frame
};

// Pad 1 is connected but never bound, so its presses reach the game yet must leave each property
// false; that is what the empty lists state.
TEST(GamepadBindings, DefaultLayoutFiresOnItsOwnPadOnly) {
    InputDriver in;
    in.connectPad(0);
    in.connectPad(1);
    Controls c("p");
    c.addDefaultGamepad(0);
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    const PadCase cases[] = {
        {0, DPAD_UP, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
        {0, LS_UP, {"UI_UP", "UI_UP_P", "NOTE_UP", "NOTE_UP_P"}},
        {0, DPAD_LEFT, {"UI_LEFT", "UI_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_P"}},
        {0, LS_RIGHT, {"UI_RIGHT", "UI_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_P"}},
        {0, DPAD_DOWN, {"UI_DOWN", "UI_DOWN_P", "NOTE_DOWN", "NOTE_DOWN_P"}},
        {0, BTN_A, {"ACCEPT"}},
        {0, BTN_B, {"BACK"}},
        {0, START, {"PAUSE"}},
        {0, LS_CLICK, {"RESET"}},
        {1, DPAD_UP, {}},
        {1, START, {}},
    };
    // The properties are read right after the press frame, because the _P ones last for that frame
    // only. The release and the idle frame then return the button to rest before the next case.
    for (auto& cs : cases) {
        in.padFrame(cs.pad, cs.button, true);
        EXPECT_EQ(trueProperties(c), cs.fired) << "pad " << cs.pad << " button " << cs.button;
        in.padFrame(cs.pad, cs.button, false);
        in.frame();
    }
}

// Four frames trace one press: pressed and held, held alone, released alone, then nothing.
TEST(GamepadBindings, HeldAndReleasedFollowTheButton) {
    InputDriver in;
    in.connectPad(0);
    Controls c("p");
    c.addDefaultGamepad(0);
    in.padFrame(0, DPAD_LEFT, true);
    EXPECT_TRUE(c.NOTE_LEFT_P() && c.NOTE_LEFT() && !c.NOTE_LEFT_R());
    in.frame();
    EXPECT_TRUE(!c.NOTE_LEFT_P() && c.NOTE_LEFT() && !c.NOTE_LEFT_R());
    in.padFrame(0, DPAD_LEFT, false);
    EXPECT_TRUE(!c.NOTE_LEFT_P() && !c.NOTE_LEFT() && c.NOTE_LEFT_R());
    in.frame();
    // Looks at all listed properties, so UI_LEFT, which shares this button, must have gone quiet
    // as well.
    EXPECT_TRUE(trueProperties(c).empty());
}

TEST(GamepadBindings, DefaultLayoutTwiceBindsEveryButtonTwice) {
    InputDriver in;
    in.connectPad(0);
    Controls c("p");
    c.addDefaultGamepad(0);
    c.addDefaultGamepad(0);
    // The pad id is recorded once per call, so the list can hold duplicates.
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 0}));
    // 11 and 34 are DPAD_UP and LS_UP; the second call appends the same pair again instead of
    // merging it.
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(0)), (Controls::Codes{11, 34, 11, 34}));
    EXPECT_EQ(c._accept->inputs.size(), 2u);
    in.padFrame(0, BTN_A, true);
    EXPECT_TRUE(c.ACCEPT());
    // Two equal inputs on one action must not stretch the press: ACCEPT is still true for a single
    // frame.
    in.frame();
    EXPECT_FALSE(c.ACCEPT());
}

TEST(GamepadBindings, ButtonCodesAreNotFilteredUnlikeKeys) {
    Controls c("p");
    // For keys, -1 is the empty slot and is dropped on binding; for buttons the same number is
    // stored like any other code.
    c.bindKeys(Control::ACCEPT, {-1});
    EXPECT_TRUE(c._accept->inputs.empty());
    c.bindButtons(Control::ACCEPT, 0, {-1});
    // Stops the test here if the list is empty, since the next lines index its first element.
    ASSERT_EQ(c._accept->inputs.size(), 1u);
    EXPECT_EQ(c._accept->inputs[0]->inputID, -1);
    EXPECT_TRUE(Controls::isGamepad(*c._accept->inputs[0], 0));
    EXPECT_EQ(c._accept->inputs[0]->trigger, Controls::JUST_PRESSED);
    EXPECT_TRUE(c.gamepadsAdded.empty()); // bindButtons records no pad
}

TEST(GamepadBindings, UnbindButtonsOfEveryPad) {
    Controls c("p");
    c.addDefaultGamepad(0);
    c.addDefaultGamepad(1);
    // Pad -1 stands for all pads. Each UI_UP action starts with four inputs, DPAD_UP and LS_UP on
    // two pads; taking out DPAD_UP leaves two, both LS_UP.
    c.unbindButtons(Control::UI_UP, -1, {DPAD_UP});
    for (auto& action : {c._ui_up, c._ui_upP, c._ui_upR}) {
        ASSERT_EQ(action->inputs.size(), 2u) << action->name;
        for (auto& in : action->inputs)
            EXPECT_EQ(in->inputID, LS_UP);
    }
    // NOTE_UP is bound to the same buttons but is a separate control, so unbinding UI_UP leaves it
    // whole.
    EXPECT_EQ(c.getInputsFor(Control::NOTE_UP, Device::Gamepad(1)), (Controls::Codes{DPAD_UP, LS_UP}));
    // With a real pad id only that pad loses its buttons, and pad 0 keeps both.
    c.unbindButtons(Control::NOTE_UP, 1, {DPAD_UP, LS_UP});
    EXPECT_TRUE(c.getInputsFor(Control::NOTE_UP, Device::Gamepad(1)).empty());
    EXPECT_EQ(c.getInputsFor(Control::NOTE_UP, Device::Gamepad(0)), (Controls::Codes{DPAD_UP, LS_UP}));
}

TEST(GamepadBindings, RemoveButtonsKeepsKeysWithTheSameCode) {
    Controls c("p");
    c.bindKeys(Control::NOTE_LEFT, {LEFT});
    c.bindButtons(Control::NOTE_LEFT, 0, {LS_LEFT});
    // 37 matches both bound inputs by number, so the device check is what saves the key. The call
    // edits just the action passed in, here the held one that getInputsFor reads.
    Controls::removeButtons(c._note_left, -1, {37});
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Keys), (Controls::Codes{LEFT}));
    EXPECT_TRUE(c.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)).empty());
}

TEST(GamepadBindings, RemoveGamepad) {
    Controls c("p");
    c.bindKeys(Control::ACCEPT, {ENTER});
    c.addDefaultGamepad(0);
    c.addDefaultGamepad(1);
    // The second add makes the recorded ids of c {0, 1, 1}, which the removals below depend on.
    c.addDefaultGamepad(1);

    Controls all("q");
    // Copying merges the recorded ids without duplicates: {0, 1, 1} arrives as {0, 1}.
    all.copyFrom(c);
    // Without an argument the buttons of all pads go but the recorded ids stay. The lists of c
    // must survive this, although both sets hold the same input objects.
    all.removeGamepad();
    EXPECT_EQ(all.gamepadsAdded, (std::vector<int>{0, 1}));
    for (auto& action : all.digitalActions)
        for (auto& in : action->inputs)
            EXPECT_FALSE(Controls::isGamepad(*in, -1)) << action->name;
    EXPECT_EQ(all.getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{ENTER}));

    // All inputs of pad 1 go, yet only one of its two records does, so {0, 1, 1} becomes {0, 1}.
    c.removeGamepad(1);
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 1}));
    EXPECT_TRUE(c.getInputsFor(Control::BACK, Device::Gamepad(1)).empty());
    EXPECT_EQ(c.getInputsFor(Control::BACK, Device::Gamepad(0)), (Controls::Codes{BTN_B}));
    c.removeGamepad(5); // no such pad: nothing changes
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 1}));
    // Removing a pad as a Device has the same effect as removeGamepad with its id.
    c.removeDevice(Device::Gamepad(0));
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{1}));
    EXPECT_TRUE(c.getInputsFor(Control::BACK, Device::Gamepad(0)).empty());
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{ENTER}));
}

TEST(GamepadBindings, DeviceTests) {
    Controls c("p");
    c.bindKeys(Control::ACCEPT, {ENTER});
    c.bindButtons(Control::ACCEPT, 2, {BTN_A});
    // Inputs are kept in binding order, key first and button second. These references rely on the
    // list not changing for the rest of the test.
    auto& key = *c._accept->inputs[0];
    auto& pad = *c._accept->inputs[1];
    EXPECT_EQ(key.deviceID, Controls::KEYBOARD_DEVICE_ID);
    struct Case {
        const FlxActionInput& input;
        Device device;
        bool expected;
    };
    // Gamepad(-1) accepts a button of any pad but no key; a specific id must match exactly, so pad
    // 0 does not match a button of pad 2.
    const Case cases[] = {
        {key, Device::Keys, true},       {key, Device::Gamepad(-1), false}, {pad, Device::Keys, false},
        {pad, Device::Gamepad(2), true}, {pad, Device::Gamepad(-1), true},  {pad, Device::Gamepad(0), false},
    };
    for (auto& cs : cases)
        EXPECT_EQ(Controls::isDevice(cs.input, cs.device), cs.expected);
    EXPECT_TRUE(Controls::isGamepad(pad, -1));
    EXPECT_FALSE(Controls::isGamepad(key, -1));
    EXPECT_FALSE(Controls::isGamepad(pad, 1));
}

TEST(GamepadBindings, GetInputsForReadsTheHeldActionAndTakesNoWildcard) {
    Controls c("p", KeyboardScheme::Duo(true));
    c.addDefaultGamepad(0);
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{W}));
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(0)), (Controls::Codes{11, 34}));
    // Lookup compares the pad id literally, unlike removal, so -1 finds nothing while the inputs
    // belong to pad 0.
    EXPECT_TRUE(c.getInputsFor(Control::UI_UP, Device::Gamepad(-1)).empty());
    // Binding to -1 stores that id as it is, and only then does a lookup with -1 return something.
    c.bindButtons(Control::UI_UP, -1, {DPAD_UP});
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(-1)), (Controls::Codes{DPAD_UP}));
    // Appends to the caller's list and hands the same list back.
    Controls::Codes list = {99};
    auto& out = c.getInputsFor(Control::UI_UP, Device::Keys, list);
    EXPECT_EQ(&out, &list);
    EXPECT_EQ(list, (Controls::Codes{99, W}));
    // Only the held action is read.
    c._ui_upP->addKey(A, Controls::JUST_PRESSED);
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{W}));
}

TEST(GamepadBindings, ReplaceBinding) {
    struct Case {
        const char* what;
        Device device;
        // A missing newCode means remove only, a missing oldCode means add only.
        std::optional<int> newCode, oldCode;
        Controls::Codes keys, buttons; // of NOTE_LEFT afterwards
    };
    // A replacement is appended, not put in the old position: {DPAD_LEFT, LS_LEFT} with DPAD_LEFT
    // replaced by BTN_A becomes {LS_LEFT, BTN_A}. Equal codes must leave one entry, neither zero
    // nor two.
    const Case cases[] = {
        {"key replaced", Device::Keys, A, LEFT, {A}, {DPAD_LEFT, LS_LEFT}},
        {"key added", Device::Keys, A, std::nullopt, {LEFT, A}, {DPAD_LEFT, LS_LEFT}},
        {"key removed", Device::Keys, std::nullopt, LEFT, {}, {DPAD_LEFT, LS_LEFT}},
        {"equal codes", Device::Keys, LEFT, LEFT, {LEFT}, {DPAD_LEFT, LS_LEFT}},
        {"both missing", Device::Keys, std::nullopt, std::nullopt, {LEFT}, {DPAD_LEFT, LS_LEFT}},
        {"button replaced", Device::Gamepad(0), BTN_A, DPAD_LEFT, {LEFT}, {LS_LEFT, BTN_A}},
        {"button removed", Device::Gamepad(0), std::nullopt, LS_LEFT, {LEFT}, {DPAD_LEFT}},
        {"other pad", Device::Gamepad(1), BTN_A, DPAD_LEFT, {LEFT}, {DPAD_LEFT, LS_LEFT}},
    };
    for (auto& cs : cases) {
        // Each case gets a fresh set, so no case depends on the ones before it.
        Controls c("p");
        c.bindKeys(Control::NOTE_LEFT, {LEFT});
        c.addDefaultGamepad(0);
        c.replaceBinding(Control::NOTE_LEFT, cs.device, cs.newCode, cs.oldCode);
        EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Keys), cs.keys) << cs.what;
        EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)), cs.buttons) << cs.what;
        // The three actions of the control always agree.
        EXPECT_EQ(c._note_left->inputs.size(), c._note_leftP->inputs.size()) << cs.what;
        EXPECT_EQ(c._note_left->inputs.size(), c._note_leftR->inputs.size()) << cs.what;
        // The menu direction sharing the buttons is untouched.
        EXPECT_EQ(c.getInputsFor(Control::UI_LEFT, Device::Gamepad(0)), (Controls::Codes{DPAD_LEFT, LS_LEFT}))
            << cs.what;
    }
}

TEST(GamepadBindings, CopyFromKeysSharesTheInputObjects) {
    InputDriver in;
    Controls other("a", KeyboardScheme::Duo(true));
    other.addDefaultGamepad(0);
    Controls c("b");
    c.copyFrom(other, Device::Keys);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Duo(true));
    EXPECT_TRUE(c.gamepadsAdded.empty());
    // The first Duo half binds two keys to ACCEPT, G and Z; the button of pad 0 is not copied.
    ASSERT_EQ(c._accept->inputs.size(), 2u);
    EXPECT_EQ(c._accept->inputs[0], other._accept->inputs[0]); // the very same object
    EXPECT_TRUE(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty());

    // Copying again adds nothing: the same objects are already there.
    c.copyFrom(other, Device::Keys);
    EXPECT_EQ(c._accept->inputs.size(), 2u);
    // The first copy took over the scheme of the source. A second one marks the set as Custom,
    // even though no input was added.
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Custom);

    // Removal from one set leaves the shared input working in the other.
    Controls::removeKeys(other._accept, {71});
    // 71 is G, which only c still has on its accept action.
    in.frame({{71, true}});
    EXPECT_TRUE(c.ACCEPT());
    EXPECT_FALSE(other.ACCEPT());
}

TEST(GamepadBindings, CopyFromRecordsPads) {
    Controls other("a");
    other.addDefaultGamepad(0);
    other.addDefaultGamepad(2);
    Controls c("b");
    c.addDefaultGamepad(0);
    // Duplicates are detected by object, not by code. The BTN_A that c made itself and the copied
    // one are two objects, so both stay, while pad id 0 is recorded once.
    c.copyFrom(other);
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 2}));
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None);
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)), (Controls::Codes{BTN_A, BTN_A}));
    // Copying a single pad records its id even when it is already there, giving {0, 2, 0}, but the
    // shared input objects are not added again.
    c.copyFrom(other, Device::Gamepad(0));
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(c.getInputsFor(Control::ACCEPT, Device::Gamepad(0)), (Controls::Codes{BTN_A, BTN_A}));

    Controls d("d");
    // copyTo is copyFrom seen from the source, and here it carries over nothing but pad 2.
    other.copyTo(d, Device::Gamepad(2));
    EXPECT_EQ(d.gamepadsAdded, (std::vector<int>{2}));
    EXPECT_EQ(d.getInputsFor(Control::PAUSE, Device::Gamepad(2)), (Controls::Codes{START}));
    EXPECT_TRUE(d.getInputsFor(Control::PAUSE, Device::Gamepad(0)).empty());
}

TEST(GamepadBindings, DialogueNames) {
    Controls c("p");
    c.bindKeys(Control::ACCEPT, {ENTER});
    // The first input of an action supplies the name: a key shows in square brackets, a button in
    // round ones. ACCEPT got its key first, NOTE_LEFT below gets its button first.
    c.bindButtons(Control::ACCEPT, 0, {BTN_A});
    c.bindButtons(Control::NOTE_LEFT, 0, {DPAD_UP});
    c.bindKeys(Control::NOTE_LEFT, {A});
    // A button code without a name still yields text, "(null)", whereas an action with no input
    // yields an empty string.
    c.bindButtons(Control::BACK, 0, {500});
    EXPECT_EQ(c.getDialogueName(c._accept), "[ENTER]");
    EXPECT_EQ(c.getDialogueNameFromToken("accept"), "[ENTER]");
    EXPECT_EQ(c.getDialogueNameFromToken("note_left"), "(DPAD_UP)");
    EXPECT_EQ(c.getDialogueName(c._back), "(null)");
    EXPECT_EQ(c.getDialogueName(c._pause), ""); // no input to name
    EXPECT_THROW(c.getDialogueNameFromToken("jump"), std::exception);

    Controls d("d");
    d.bindButtons(Control::ACCEPT, 0, {BTN_A});
    EXPECT_EQ(d.getDialogueName(d._accept), "(A)");
}

} // namespace
