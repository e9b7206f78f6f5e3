/*
 * Covers gamepads from connection to input: which ids they get, how SDL buttons and axes turn into
 * game ids, and which pad counts as active. The pads are fakes made by connectFake(), and events
 * find them by instanceID, which is separate from the id the game uses. An injected event shows in
 * pressed, justPressed and justReleased after the next frame(), so the tests step a frame after
 * each change.
 */
#include "InputFixture.h"

using ID = FlxGamepadInputID;

// Ids are reused: a takes 0 and b takes 1, then 0 is freed and c gets it, hence 0, 1, 0 in the
// connected list. The first active pad is the one with the lowest id, so it moves to b and then
// back to id 0.
TEST_F(InputTest, GamepadsTakeTheLowestFreeIdAndHotPlug) {
    std::vector<int> connected, removed;
    auto c1 =
        FlxG::gamepads.deviceConnected.add([&](FlxGamepadManager::Pad p) { connected.push_back(p->id); });
    auto c2 =
        FlxG::gamepads.deviceDisconnected.add([&](FlxGamepadManager::Pad p) { removed.push_back(p->id); });
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
    EXPECT_EQ(FlxG::gamepads.firstActive(), nullptr);
    auto a = FlxG::gamepads.connectFake("a");
    auto b = FlxG::gamepads.connectFake("b");
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 2);
    FlxG::gamepads.disconnect(0);
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    EXPECT_EQ(FlxG::gamepads.getByID(0), nullptr);
    EXPECT_EQ(FlxG::gamepads.firstActive(), b);
    // The test's own pointer keeps the removed pad alive, and the flag tells a holder that it is
    // gone.
    EXPECT_FALSE(a->connected);
    auto c = FlxG::gamepads.connectFake("c");
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(FlxG::gamepads.getFirstActiveGamepadID(), 0);
    EXPECT_EQ(connected, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(removed, std::vector<int>{0});
    EXPECT_EQ(FlxG::gamepads.getByID(-1), nullptr);
    EXPECT_EQ(FlxG::gamepads.getByID(7), nullptr);
    // The listeners write to vectors local to this test, so they must be removed before those go
    // out of scope.
    FlxG::gamepads.deviceConnected.remove(c1);
    FlxG::gamepads.deviceDisconnected.remove(c2);
}

TEST_F(InputTest, ControllerButtonsMapToTheGameIds) {
    // The ids given as plain numbers pin the values themselves: renumbering the constants would
    // fail here, where a comparison by name would still pass.
    struct Case {
        SDL_GameControllerButton button;
        int id;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_START, 7},      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 11},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 12},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 13}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 14},
        {SDL_CONTROLLER_BUTTON_X, ID::X},      {SDL_CONTROLLER_BUTTON_BACK, ID::BACK},
    };
    auto pad = FlxG::gamepads.connectFake();
    for (const auto& c : cases) {
        inject(talvi::makeGamepadButtonEvent(pad->instanceID, c.button, true));
        frame();
        EXPECT_TRUE(pad->justPressed(c.id)) << c.id;
        EXPECT_TRUE(FlxG::gamepads.anyJustPressed(c.id)) << c.id;
        EXPECT_EQ(pad->firstJustPressedID(), c.id);
        inject(talvi::makeGamepadButtonEvent(pad->instanceID, c.button, false));
        frame();
        EXPECT_TRUE(pad->justReleased(c.id)) << c.id;
        EXPECT_FALSE(pad->pressed(c.id)) << c.id;
    }
    EXPECT_EQ(ID::toString(ID::DPAD_UP), "DPAD_UP");
    EXPECT_EQ(ID::fromString("LEFT_STICK_DIGITAL_LEFT"), 37);
    // An unknown id gives an empty name.
    EXPECT_EQ(ID::toString(99), "");
}

// The stick values 0.6 and 0.4 lie on either side of the threshold, so one presses and the other
// does not. For the triggers, 0.8 presses and 0.2 does not.
TEST_F(InputTest, SticksAndTriggersBecomeDigitalPastTheThreshold) {
    struct Case {
        SDL_GameControllerAxis axis;
        double value;
        int pressedId; // NONE: nothing digital pressed
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -0.9, ID::LEFT_STICK_DIGITAL_UP},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.9, ID::LEFT_STICK_DIGITAL_DOWN},
        {SDL_CONTROLLER_AXIS_LEFTX, -1.0, ID::LEFT_STICK_DIGITAL_LEFT},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.6, ID::LEFT_STICK_DIGITAL_RIGHT},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.4, ID::NONE},
        {SDL_CONTROLLER_AXIS_RIGHTY, -0.7, ID::RIGHT_STICK_DIGITAL_UP},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8, ID::LEFT_TRIGGER_BUTTON},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2, ID::NONE},
    };
    // The whole list is checked in each case, so a push that also pressed a neighbouring direction
    // or the other trigger would fail.
    const int digital[] = {ID::LEFT_STICK_DIGITAL_UP,   ID::LEFT_STICK_DIGITAL_RIGHT,
                           ID::LEFT_STICK_DIGITAL_DOWN, ID::LEFT_STICK_DIGITAL_LEFT,
                           ID::RIGHT_STICK_DIGITAL_UP,  ID::LEFT_TRIGGER_BUTTON,
                           ID::RIGHT_TRIGGER_BUTTON};
    auto pad = FlxG::gamepads.connectFake();
    for (const auto& c : cases) {
        inject(talvi::makeGamepadAxisEvent(pad->instanceID, c.axis, c.value));
        frame();
        for (int id : digital)
            EXPECT_EQ(pad->pressed(id), id == c.pressedId) << c.value << " id " << id;
        if (c.pressedId != ID::NONE) {
            EXPECT_TRUE(pad->justPressed(c.pressedId));
        }
        // Back to rest: this gives the release checked below, and lets the next case on the same
        // axis count as a new press.
        inject(talvi::makeGamepadAxisEvent(pad->instanceID, c.axis, 0));
        frame();
        if (c.pressedId != ID::NONE) {
            EXPECT_TRUE(pad->justReleased(c.pressedId)) << c.value;
        }
    }
    inject(talvi::makeGamepadAxisEvent(pad->instanceID, SDL_CONTROLLER_AXIS_LEFTX, 0.1));
    frame();
    EXPECT_EQ(pad->leftStick().x, 0); // inside the dead zone
}

TEST_F(InputTest, EventsOfOtherControllersAndLastActive) {
    auto a = FlxG::gamepads.connectFake();
    auto b = FlxG::gamepads.connectFake();
    EXPECT_EQ(FlxG::gamepads.lastActive(), b); // connected last
    inject(talvi::makeGamepadButtonEvent(a->instanceID, SDL_CONTROLLER_BUTTON_A, true));
    inject(talvi::makeGamepadButtonEvent(12345, SDL_CONTROLLER_BUTTON_B, true)); // no such controller
    frame();
    EXPECT_TRUE(a->pressed(ID::A));
    EXPECT_FALSE(b->pressed(ID::A));
    EXPECT_FALSE(FlxG::gamepads.anyPressed(ID::B));
    // The button press moved this from b to a, and the event from the unknown controller that came
    // after it changed nothing.
    EXPECT_EQ(FlxG::gamepads.lastActive(), a);
}
