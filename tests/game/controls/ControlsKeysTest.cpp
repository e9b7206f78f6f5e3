/*
 * Checks the keyboard side of Controls from C++: which actions a control feeds, with which
 * triggers, and what they answer from frame to frame. Binding a control puts inputs into its
 * actions, InputDriver then plays key events one frame at a time, and the properties read those
 * actions. Other tests look at the input lists directly, without running a frame, to check adding,
 * removing and merging.
 */
#include "InputDriver.h"
#include "controls/Controls.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using talvi::test::InputDriver;

namespace {

// Key codes used below. NONE marks an empty slot in a key list, which binding skips.
constexpr int W = 87, ENTER = 13, SPACE = 32, LEFT = 37, A = 65, NONE = -1;

// One simulated frame: the events fed in, and what the three properties of a direction must answer
// afterwards.
struct Frame {
    std::initializer_list<talvi::test::KeyEvent> events;
    bool held, pressed, released;
};

TEST(ControlsActions, NewSetWithoutSchemeHasTwentyEightEmptyActions) {
    Controls c("player0");
    // Eight directions with a held, a press and a release action make 24, and the four commands
    // with one action each bring it to 28.
    EXPECT_EQ(c.digitalActions.size(), 28u);
    EXPECT_EQ(c.byName.size(), 28u);
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::None);
    EXPECT_TRUE(c.gamepadsAdded.empty());
    for (auto& action : c.digitalActions)
        EXPECT_TRUE(action->inputs.empty()) << action->name;
    // With nothing bound each property still exists and reads false, which differs from the empty
    // result for an unknown name.
    for (auto name : Controls::propertyNames())
        EXPECT_EQ(c.readProperty(name), false) << name;
}

TEST(ControlsActions, ActionsAreListedInFieldOrderUnderTheirNames) {
    Controls c("p");
    const std::vector<std::string> names = {
        "ui_up",
        "ui_left",
        "ui_right",
        "ui_down",
        "ui_up-press",
        "ui_left-press",
        "ui_right-press",
        "ui_down-press",
        "ui_up-release",
        "ui_left-release",
        "ui_right-release",
        "ui_down-release",
        "note_up",
        "note_left",
        "note_right",
        "note_down",
        "note_up-press",
        "note_left-press",
        "note_right-press",
        "note_down-press",
        "note_up-release",
        "note_left-release",
        "note_right-release",
        "note_down-release",
        "accept",
        "back",
        "pause",
        "reset",
    };
    // Asserted first, because the loop indexes digitalActions by the length of the expected list.
    ASSERT_EQ(c.digitalActions.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(c.digitalActions[i]->name, names[i]);
        // The map and the list must share the same action object, since an input added through one
        // has to be seen through the other.
        EXPECT_EQ(c.byName.at(names[i]), c.digitalActions[i]);
    }
    EXPECT_EQ(c.byName.at("ui_left-press"), c._ui_leftP);
    EXPECT_EQ(Controls::propertyNames().front(), "UI_UP");
    EXPECT_EQ(Controls::propertyNames().back(), "RESET");
}

TEST(ControlsActions, ControlOrderIsFixed) {
    // These numbers are passed as plain values by callers that go by name, so reordering the enum
    // would silently bind other controls.
    EXPECT_EQ(static_cast<int>(Control::UI_UP), 0);
    EXPECT_EQ(static_cast<int>(Control::UI_DOWN), 3);
    EXPECT_EQ(static_cast<int>(Control::NOTE_DOWN), 7);
    EXPECT_EQ(static_cast<int>(Control::RESET), 8);
    EXPECT_EQ(static_cast<int>(Control::ACCEPT), 9);
    EXPECT_EQ(static_cast<int>(Control::PAUSE), 11);
    // Turning a control into its name and back must give the same control for the whole enum.
    for (auto c : talvi::allControls)
        EXPECT_EQ(talvi::controlFromName(talvi::controlName(c)), c);
    // The lowercase form is an action name, not a control name, so the lookup yields nothing.
    EXPECT_FALSE(talvi::controlFromName("ui_up").has_value());
    EXPECT_FALSE(talvi::controlFromName("JUMP").has_value());
}

TEST(ControlsActions, DirectionHeldPressedReleasedAcrossFrames) {
    InputDriver in;
    Controls c("p");
    // NONE in front of W is skipped, so each of the three actions ends up with one input.
    c.bindKeys(Control::UI_UP, {NONE, W});
    EXPECT_EQ(c._ui_up->inputs.size(), 1u);
    EXPECT_EQ(c._ui_upP->inputs.size(), 1u);
    EXPECT_EQ(c._ui_upR->inputs.size(), 1u);

    const Frame frames[] = {
        {{}, false, false, false},
        {{{W, true}}, true, true, false},
        {{}, true, false, false},
        {{}, true, false, false},
        {{{W, false}}, false, false, true},
        {{}, false, false, false},
        // A tap inside one frame is both pressed and released, never held.
        {{{W, true}, {W, false}}, false, true, true},
        {{}, false, false, false},
    };
    int n = 0;
    for (auto& f : frames) {
        // Advances the input state by one frame; the reads below do not advance it.
        in.frame(f.events);
        EXPECT_EQ(c.UI_UP(), f.held) << "frame " << n;
        EXPECT_EQ(c.UI_UP_P(), f.pressed) << "frame " << n;
        EXPECT_EQ(c.UI_UP_R(), f.released) << "frame " << n;
        // Every read in a frame gives the same answer.
        EXPECT_EQ(c.UI_UP_P(), f.pressed) << "frame " << n;
        // The same action is reached by method, by action name and by property name, and the
        // answers must agree.
        EXPECT_EQ(c.checkByName("ui_up-press"), f.pressed) << "frame " << n;
        EXPECT_EQ(c.readProperty("UI_UP_R"), f.released) << "frame " << n;
        // Nothing else is bound to W.
        EXPECT_FALSE(c.NOTE_UP() || c.UI_DOWN() || c.ACCEPT()) << "frame " << n;
        ++n;
    }
}

TEST(ControlsActions, CommandFiresOnlyInThePressFrameOfEitherKey) {
    InputDriver in;
    Controls c("p");
    c.bindKeys(Control::ACCEPT, {ENTER, SPACE});
    EXPECT_EQ(c._accept->inputs.size(), 2u);
    // Binding a command must fill its own action and leave the other 27 empty.
    for (auto& action : c.digitalActions)
        if (action != c._accept) {
            EXPECT_TRUE(action->inputs.empty()) << action->name;
        }

    struct Step {
        std::initializer_list<talvi::test::KeyEvent> events;
        bool accept;
    };
    // ACCEPT is true in the frame of the press and false in the next one, although ENTER is still
    // down. SPACE then fires it anew.
    const Step steps[] = {
        {{{ENTER, true}}, true},   {{}, false}, {{{ENTER, false}}, false}, {{{SPACE, true}}, true},
        {{{SPACE, false}}, false}, {{}, false},
    };
    int n = 0;
    for (auto& s : steps) {
        in.frame(s.events);
        EXPECT_EQ(c.ACCEPT(), s.accept) << "step " << n++;
    }
}

TEST(ControlsActions, KeyListIsCopiedAndNoneIsSkippedEverywhere) {
    Controls c("p");
    Controls::Codes keys = {NONE, NONE};
    c.bindKeys(Control::NOTE_LEFT, keys);
    for (auto& action : c.digitalActions)
        EXPECT_TRUE(action->inputs.empty());
    // NONE in the middle is dropped and the order of the rest is kept: A, NONE, LEFT gives A,
    // LEFT.
    c.bindKeys(Control::NOTE_LEFT, {A, NONE, LEFT});
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Keys), (Controls::Codes{A, LEFT}));
    // Each action keeps its own trigger.
    for (auto& in : c._note_left->inputs)
        EXPECT_EQ(in->trigger, Controls::PRESSED);
    for (auto& in : c._note_leftP->inputs)
        EXPECT_EQ(in->trigger, Controls::JUST_PRESSED);
    for (auto& in : c._note_leftR->inputs)
        EXPECT_EQ(in->trigger, Controls::JUST_RELEASED);
    // The static helper must skip NONE too, as it can be called without going through bindKeys.
    Controls::addKeys(c._accept, {NONE}, Controls::JUST_PRESSED);
    EXPECT_TRUE(c._accept->inputs.empty());
}

TEST(ControlsActions, DuplicateKeyBindsTwiceAndOneRemovalTakesBoth) {
    InputDriver in;
    Controls c("p");
    c.bindKeys(Control::NOTE_LEFT, {A});
    c.bindKeys(Control::NOTE_LEFT, {A});
    // A repeated bind is not merged: each action holds the key twice.
    EXPECT_EQ(c._note_left->inputs.size(), 2u);
    EXPECT_EQ(c._note_leftR->inputs.size(), 2u);
    in.frame({{A, true}});
    // Two inputs on one key still make a single press, gone in the next frame while the key
    // remains held.
    EXPECT_TRUE(c.NOTE_LEFT_P());
    in.frame();
    EXPECT_FALSE(c.NOTE_LEFT_P());
    EXPECT_TRUE(c.NOTE_LEFT());

    // removeKeys works on one action, so the held, press and release actions are each cleared in
    // turn.
    for (auto& [action, trigger] : std::vector<std::pair<Controls::Action, int>>{
             {c._note_left, 1}, {c._note_leftP, 2}, {c._note_leftR, -1}})
        Controls::removeKeys(action, {A});
    for (auto& action : c.digitalActions)
        EXPECT_TRUE(action->inputs.empty());
    // The key goes up after its inputs were removed, so no release may be reported.
    in.frame({{A, false}});
    EXPECT_FALSE(c.NOTE_LEFT_R());
}

TEST(ControlsActions, RemoveKeysKeepsGamepadInputsWithTheSameCode) {
    Controls c("p");
    c.bindKeys(Control::NOTE_LEFT, {LEFT});
    // The button has the same number as the key, so only the device can tell the two inputs apart.
    c.bindButtons(Control::NOTE_LEFT, 0, {LEFT});
    Controls::removeKeys(c._note_left, {LEFT});
    EXPECT_TRUE(c.getInputsFor(Control::NOTE_LEFT, Device::Keys).empty());
    EXPECT_EQ(c.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)), (Controls::Codes{LEFT}));
    // The other two actions of the control were not asked.
    EXPECT_EQ(c._note_leftP->inputs.size(), 2u);
}

TEST(ControlsActions, RemoveKeyboardLeavesGamepadAndScheme) {
    Controls c("p", KeyboardScheme::Duo(true));
    c.addDefaultGamepad(0);
    c.removeKeyboard();
    // The scheme field keeps its value although its keys are gone; it records what was chosen, not
    // what is bound.
    EXPECT_EQ(c.keyboardScheme, KeyboardScheme::Duo(true));
    for (auto& action : c.digitalActions) {
        // The default gamepad has an input for each action, so none may become empty once the keys
        // are removed.
        EXPECT_FALSE(action->inputs.empty()) << action->name;
        for (auto& in : action->inputs)
            EXPECT_TRUE(Controls::isGamepad(*in, 0));
    }
}

TEST(ControlsActions, ControlToActionMapping) {
    Controls c("p");
    struct Case {
        Control control;
        // The actions expected for the control, in order, each with its trigger: 1 for held, 2 for
        // just pressed, -1 for just released.
        std::vector<std::pair<Controls::Action, int>> visited;
        Controls::Action main;
    };
    const Case cases[] = {
        {Control::UI_UP, {{c._ui_up, 1}, {c._ui_upP, 2}, {c._ui_upR, -1}}, c._ui_up},
        {Control::UI_LEFT, {{c._ui_left, 1}, {c._ui_leftP, 2}, {c._ui_leftR, -1}}, c._ui_left},
        {Control::UI_RIGHT, {{c._ui_right, 1}, {c._ui_rightP, 2}, {c._ui_rightR, -1}}, c._ui_right},
        {Control::UI_DOWN, {{c._ui_down, 1}, {c._ui_downP, 2}, {c._ui_downR, -1}}, c._ui_down},
        {Control::NOTE_UP, {{c._note_up, 1}, {c._note_upP, 2}, {c._note_upR, -1}}, c._note_up},
        {Control::NOTE_LEFT, {{c._note_left, 1}, {c._note_leftP, 2}, {c._note_leftR, -1}}, c._note_left},
        {Control::NOTE_RIGHT, {{c._note_right, 1}, {c._note_rightP, 2}, {c._note_rightR, -1}}, c._note_right},
        {Control::NOTE_DOWN, {{c._note_down, 1}, {c._note_downP, 2}, {c._note_downR, -1}}, c._note_down},
        {Control::RESET, {{c._reset, 2}}, c._reset},
        {Control::ACCEPT, {{c._accept, 2}}, c._accept},
        {Control::BACK, {{c._back, 2}}, c._back},
        {Control::PAUSE, {{c._pause, 2}}, c._pause},
    };
    for (auto& cs : cases) {
        // Collecting the visits in a list checks their order and number as well as the pairs.
        std::vector<std::pair<Controls::Action, int>> seen;
        c.forEachBound(cs.control, [&](const Controls::Action& a, int t) { seen.emplace_back(a, t); });
        EXPECT_EQ(seen, cs.visited) << talvi::controlName(cs.control);
        // For a direction the main action is the held one; for a command it is its single action.
        EXPECT_EQ(c.getActionFromControl(cs.control), cs.main) << talvi::controlName(cs.control);
    }
    // An empty callback is refused with an exception before any visit.
    EXPECT_THROW(c.forEachBound(Control::PAUSE, nullptr), std::invalid_argument);
}

TEST(ControlsActions, CheckByNameOfAnUnknownActionIsFalse) {
    Controls c("p");
    EXPECT_FALSE(c.checkByName("jump"));
    // An unknown property gives no value, whereas an unknown action reads as false.
    EXPECT_FALSE(c.readProperty("jump").has_value());
    EXPECT_FALSE(c.readProperty("ui_up").has_value()); // an action name is not a property name
}

TEST(ControlsActions, MergeKeyboardScheme) {
    struct Case {
        KeyboardScheme start;
        std::vector<KeyboardScheme> merged;
        KeyboardScheme expected;
    };
    // Merging None changes nothing, and merging into None takes the new scheme. Two schemes other
    // than None give Custom, even when they are equal, as with Solo twice.
    const Case cases[] = {
        {KeyboardScheme::None, {KeyboardScheme::Solo}, KeyboardScheme::Solo},
        {KeyboardScheme::None, {KeyboardScheme::Solo, KeyboardScheme::Solo}, KeyboardScheme::Custom},
        {KeyboardScheme::None, {KeyboardScheme::None}, KeyboardScheme::None},
        {KeyboardScheme::Solo, {KeyboardScheme::None}, KeyboardScheme::Solo},
        {KeyboardScheme::Duo(true), {KeyboardScheme::Duo(false)}, KeyboardScheme::Custom},
        {KeyboardScheme::None,
         {KeyboardScheme::Duo(false), KeyboardScheme::None},
         KeyboardScheme::Duo(false)},
        {KeyboardScheme::Custom, {KeyboardScheme::Solo}, KeyboardScheme::Custom},
    };
    int n = 0;
    for (auto& cs : cases) {
        Controls c("p", cs.start);
        // Taken after construction, so the keys of the starting scheme are included in the
        // comparison.
        auto before = c.getInputsFor(Control::UI_UP, Device::Keys);
        for (auto s : cs.merged)
            c.mergeKeyboardScheme(s);
        EXPECT_EQ(c.keyboardScheme, cs.expected) << "case " << n++;
        EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), before); // nothing is bound
    }
}

} // namespace
