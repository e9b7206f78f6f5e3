/*
 * Drives actions with simulated key, mouse and gamepad events and checks when they trigger. The
 * usual path is an event handed to key() or inject(), then frame() to make it current, then
 * check() on the action, which asks its inputs. Sets and managers sit above that: a manager
 * registered with the inputs updates the actions of its active sets during frame(), and their
 * callbacks run without the test calling check().
 */
#include "InputFixture.h"
#include "engine/input/FlxActionSet.h"

using ID = FlxGamepadInputID;

namespace {
// Counts how often an action asks it.
struct CountingInput : FlxActionInputDigital {
    // Mutable because check() is const and still has to count.
    mutable int asked = 0;
    CountingInput()
        : FlxActionInputDigital(FlxInputDevice::KEYBOARD, FlxKey::Q, FlxInputState::PRESSED, -2) {}
    bool check() const override {
        ++asked;
        return FlxG::keys.pressed(FlxKey::Q);
    }
};
} // namespace

// Only UP is pressed although W is bound too, so one input is enough to trigger the action. The
// three frames are press, hold and release: JUST_PRESSED, for example, gives true, false, false.
// The key is up again after the third frame, so the next case starts with a fresh press.
TEST_F(InputTest, DigitalActionTriggersFollowTheirInputs) {
    struct Case {
        int trigger;
        bool onPress, whileHeld, onRelease;
    } cases[] = {
        {FlxInputState::PRESSED, true, true, false},
        {FlxInputState::JUST_PRESSED, true, false, false},
        {FlxInputState::JUST_RELEASED, false, false, true},
    };
    for (const auto& c : cases) {
        FlxActionDigital action("a");
        action.addKey(FlxKey::W, c.trigger).addKey(FlxKey::UP, c.trigger);
        key(FlxKey::UP, true);
        frame();
        EXPECT_EQ(action.check(), c.onPress) << c.trigger;
        frame();
        EXPECT_EQ(action.check(), c.whileHeld) << c.trigger;
        key(FlxKey::UP, false);
        frame();
        EXPECT_EQ(action.check(), c.onRelease) << c.trigger;
    }
}

// The count shows when the answer is reused: three checks in one frame ask the input once, the
// next frame asks again (2), and a key event within that frame makes the stored answer stale (3).
TEST_F(InputTest, CheckIsComputedOncePerFrameUnlessInputArrives) {
    FlxActionDigital action("q");
    auto in = std::make_shared<CountingInput>();
    action.add(in);
    key(FlxKey::Q, true);
    frame();
    EXPECT_TRUE(action.check());
    EXPECT_TRUE(action.check());
    EXPECT_TRUE(action.check());
    EXPECT_EQ(in->asked, 1);
    frame();
    action.check();
    EXPECT_EQ(in->asked, 2);
    // A key event later in the same frame (a listener reading actions) is seen.
    FlxG::keys.handleEvent(talvi::makeKeyEvent(FlxKey::Q, false));
    EXPECT_FALSE(action.check());
    EXPECT_EQ(in->asked, 3);
}

// Sameness goes by the object, not by its key and trigger. After addKey the first action holds two
// equal inputs, and removing the shared one leaves the other in place.
TEST_F(InputTest, AddIgnoresTheSameInputAndRemoveKeepsItUsable) {
    auto shared = std::make_shared<FlxActionInputDigitalKeyboard>(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    FlxActionDigital one("one"), two("two");
    EXPECT_TRUE(one.add(shared));
    EXPECT_FALSE(one.add(shared));
    EXPECT_TRUE(two.add(shared));
    one.addKey(FlxKey::ENTER, FlxInputState::JUST_PRESSED); // an equal but separate input is added
    EXPECT_EQ(one.inputs.size(), 2u);
    one.remove(shared);
    EXPECT_EQ(one.inputs.size(), 1u);
    key(FlxKey::ENTER, true);
    frame();
    EXPECT_TRUE(two.check()); // still works in the other action
    EXPECT_EQ(shared->device, FlxInputDevice::KEYBOARD);
    EXPECT_EQ(shared->deviceID, FlxInputDeviceID::FIRST_ACTIVE);
}

TEST_F(InputTest, GamepadInputsReadTheirGamepad) {
    auto pad0 = FlxG::gamepads.connectFake();
    auto pad1 = FlxG::gamepads.connectFake();
    FlxActionDigital only0, only1, any, first;
    only0.addGamepad(ID::DPAD_UP, FlxInputState::JUST_PRESSED, 0);
    only1.addGamepad(ID::DPAD_UP, FlxInputState::JUST_PRESSED, 1);
    any.addGamepad(ID::DPAD_UP, FlxInputState::JUST_PRESSED, FlxInputDeviceID::ALL);
    // With no gamepad id given, the input reads the first active gamepad, not whichever one sent
    // the event.
    first.addGamepad(ID::DPAD_UP, FlxInputState::JUST_PRESSED);
    inject(talvi::makeGamepadButtonEvent(pad1->instanceID, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    frame();
    EXPECT_FALSE(only0.check());
    EXPECT_TRUE(only1.check());
    EXPECT_TRUE(any.check());
    EXPECT_FALSE(first.check()); // the first active gamepad is 0
    FlxActionDigital stick;
    stick.addGamepad(ID::LEFT_STICK_DIGITAL_UP, FlxInputState::JUST_PRESSED, 0);
    // SDL's vertical stick axis is negative upwards, so -1 is fully up.
    inject(talvi::makeGamepadAxisEvent(pad0->instanceID, SDL_CONTROLLER_AXIS_LEFTY, -1));
    frame();
    EXPECT_TRUE(stick.check());
    FlxG::gamepads.disconnect(0);
    frame();
    // The action still names gamepad 0, which is gone by now; checking it has to answer false.
    EXPECT_FALSE(only0.check());
}

TEST_F(InputTest, MouseInputsAndDeviceNames) {
    FlxActionDigital click;
    click.addMouse(FlxMouse::RIGHT, FlxInputState::JUST_PRESSED);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    inject(e);
    frame();
    EXPECT_TRUE(click.check());
    EXPECT_EQ(FlxInputDevice::toString(click.inputs[0]->device), "MOUSE");
    EXPECT_EQ(FlxInputDevice::toString(FlxInputDevice::GAMEPAD), "GAMEPAD");
}

TEST_F(InputTest, ActionSetsKeepOneOfEachAndUpdateOnlyWhileActive) {
    int fired = 0;
    auto jump = std::make_shared<FlxActionDigital>("jump", [&](FlxActionDigital&) { ++fired; });
    // PRESSED triggers on every frame the key is held. With SPACE still down in the second frame,
    // only the inactive set can keep the count at 1; JUST_PRESSED would stay at 1 either way and
    // prove nothing.
    jump->addKey(FlxKey::SPACE, FlxInputState::PRESSED);
    auto set = std::make_shared<FlxActionSet>("player0");
    EXPECT_TRUE(set->add(jump));
    EXPECT_FALSE(set->add(jump));
    EXPECT_EQ(set->digitalActions.size(), 1u);
    auto manager = std::make_shared<FlxActionManager>();
    manager->addSet(set);
    FlxActionManager::addToInputs(manager);
    key(FlxKey::SPACE, true);
    frame();
    EXPECT_EQ(fired, 1);
    set->active = false;
    frame();
    EXPECT_EQ(fired, 1);
    // The callback refers to the local counter, so the manager must be out of the inputs before
    // the test returns.
    FlxActionManager::removeFromInputs(manager);
    EXPECT_TRUE(set->remove(jump));
    EXPECT_FALSE(set->remove(jump));
    EXPECT_EQ(jump->inputs.size(), 1u); // removal without destroy leaves the action whole
}
