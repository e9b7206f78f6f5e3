/*
 * Tests how PlayerSettings::init builds the player holders from the connected pads and the saved
 * keys. The first player gets the Solo keyboard scheme and pad 0, and a pad in slot 1 creates a
 * second player without keys. The holders are static, so they outlive a call: running init again
 * adds what is missing and keeps what exists. reset() drops the holders, after which init starts
 * over, so the fixture resets the game state around each test.
 */
#include "controls/PlayerSettings.h"
#include "GameState.h"
#include "InputDriver.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

using talvi::test::InputDriver;

namespace {

constexpr int DPAD_UP = 11, LS_UP = 34, START = 7;

class PlayerHolders : public ::testing::Test {
  protected:
    void SetUp() override {
        talvi::test::resetGameState();
        // Only three controls have keys here; accept has one, as -1 is the empty slot.
        ClientPrefs::keyBinds = {{"ui_up", {87, 38}}, {"accept", {13, -1}}, {"pause", {13, 27}}};
    }
    void TearDown() override { talvi::test::resetGameState(); }
    // Constructed before SetUp and destroyed after TearDown, so the game runs during both.
    InputDriver in;
};

TEST_F(PlayerHolders, NoGamepad) {
    PlayerSettings::init();
    ASSERT_NE(PlayerSettings::player1, nullptr);
    auto controls = PlayerSettings::player1->controls;
    EXPECT_EQ(PlayerSettings::player1->id, 0);
    EXPECT_EQ(controls->name, "player0");
    EXPECT_EQ(controls->keyboardScheme, KeyboardScheme::Solo);
    EXPECT_EQ(controls->getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{87, 38}));
    EXPECT_TRUE(controls->gamepadsAdded.empty());
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);

    // The second init must keep the same Controls object and must not add the two keys again.
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player1->controls, controls);
    EXPECT_EQ(controls->_ui_up->inputs.size(), 2u);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
}

TEST_F(PlayerHolders, OneGamepadJoinsTheFirstPlayer) {
    in.connectPad(0);
    PlayerSettings::init();
    auto& c = *PlayerSettings::player1->controls;
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Gamepad(0)), (Controls::Codes{DPAD_UP, LS_UP}));
    EXPECT_EQ(c.getInputsFor(Control::UI_UP, Device::Keys), (Controls::Codes{87, 38}));
    EXPECT_EQ(PlayerSettings::player2, nullptr);
    in.padFrame(0, START, true);
    EXPECT_TRUE(c.PAUSE());
}

TEST_F(PlayerHolders, TwoGamepadsMakeASecondPlayer) {
    in.connectPad(0);
    in.connectPad(1);
    PlayerSettings::init();
    ASSERT_NE(PlayerSettings::player2, nullptr);
    auto& p2 = *PlayerSettings::player2;
    EXPECT_EQ(p2.id, 1);
    EXPECT_EQ(p2.controls->name, "player1");
    EXPECT_EQ(p2.controls->keyboardScheme, KeyboardScheme::None);
    // The keyboard stays with the first player, so the second one accepts by button 0 of its pad
    // alone.
    EXPECT_TRUE(p2.controls->getInputsFor(Control::ACCEPT, Device::Keys).empty());
    EXPECT_EQ(p2.controls->getInputsFor(Control::ACCEPT, Device::Gamepad(1)), (Controls::Codes{0}));
    EXPECT_EQ(p2.controls->gamepadsAdded, (std::vector<int>{1}));
    EXPECT_EQ(PlayerSettings::numPlayers, 2);

    in.padFrame(1, START, true);
    EXPECT_TRUE(p2.controls->PAUSE());
    // Each player listens to its own pad: START on pad 1 must not pause for the first player.
    EXPECT_FALSE(PlayerSettings::player1->controls->PAUSE());

    // The second player stays when its pad goes away.
    in.disconnectPad(1);
    // init adds players but does not take them away, so the count stays at 2.
    PlayerSettings::init();
    EXPECT_NE(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
}

// Each title-screen entry runs init again: the pads already bound are not bound a second time.
TEST_F(PlayerHolders, RepeatedInitDoesNotPileUpGamepadInputs) {
    in.connectPad(0);
    in.connectPad(1);
    for (int i = 0; i < 5; ++i)
        PlayerSettings::init();
    auto& c1 = *PlayerSettings::player1->controls;
    auto& c2 = *PlayerSettings::player2->controls;
    EXPECT_EQ(c1.gamepadsAdded, (std::vector<int>{0}));
    EXPECT_EQ(c2.gamepadsAdded, (std::vector<int>{1}));
    EXPECT_EQ(c1.getInputsFor(Control::NOTE_UP, Device::Gamepad(0)), (Controls::Codes{DPAD_UP, LS_UP}));
    EXPECT_EQ(c1._note_upP->inputs.size(), 2u);
    // One button and no keys, however often init has run.
    EXPECT_EQ(c2._accept->inputs.size(), 1u);
    EXPECT_EQ(PlayerSettings::numPlayers, 2);
}

// A pad that appears later is bound on the next entry; one removed by name is bound again.
TEST_F(PlayerHolders, InitBindsPadsThatArriveLater) {
    PlayerSettings::init();
    in.connectPad(0);
    PlayerSettings::init();
    auto& c = *PlayerSettings::player1->controls;
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    // Removing by id also drops the record, so the next init sees an unbound pad and binds it.
    c.removeGamepad(0);
    PlayerSettings::init();
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    // Keys 13 and 27 come from the setting and START from the pad; a doubled binding would make
    // this more than 3.
    EXPECT_EQ(c._pause->inputs.size(), 3u); // ENTER, ESCAPE and START

    // Removing every pad's buttons keeps the recorded ids; the pad still comes back.
    c.removeGamepad();
    EXPECT_EQ(c.gamepadsAdded, (std::vector<int>{0}));
    // The id is still recorded here although the buttons are gone, so a check of gamepadsAdded
    // alone would wrongly skip this pad.
    PlayerSettings::init();
    EXPECT_EQ(c.getInputsFor(Control::PAUSE, Device::Gamepad(0)), (Controls::Codes{START}));
    in.padFrame(0, START, true);
    EXPECT_TRUE(c.PAUSE());
}

// A pad unplugged from slot 0 leaves a gap: init skips the empty slot instead of failing.
TEST_F(PlayerHolders, EmptyGamepadSlotIsSkipped) {
    in.connectPad(0);
    in.connectPad(1);
    in.disconnectPad(0);
    EXPECT_NO_THROW(PlayerSettings::init());
    ASSERT_NE(PlayerSettings::player1, nullptr);
    // Slots are not moved up: the first player is left with the keyboard, and pad 1 still goes to
    // the second player.
    EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
    ASSERT_NE(PlayerSettings::player2, nullptr);
    EXPECT_EQ(PlayerSettings::player2->controls->gamepadsAdded, (std::vector<int>{1}));
}

TEST_F(PlayerHolders, ResetThenInitBuildsAFreshFirstPlayer) {
    PlayerSettings::init();
    // Keeps a handle on the first Controls so that it can be inspected and compared after the
    // reset.
    auto old = PlayerSettings::player1->controls;
    PlayerSettings::numAvatars = 3;
    PlayerSettings::reset();
    EXPECT_EQ(PlayerSettings::player1, nullptr);
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    EXPECT_EQ(PlayerSettings::numAvatars, 3);
    EXPECT_EQ(old->_ui_up->inputs.size(), 2u); // the dropped holder's actions are not cleared
    // A new holder reads the setting again, so the changed key shows: {65, -1} gives {65}.
    ClientPrefs::keyBinds["ui_up"] = {65, -1};
    PlayerSettings::init();
    EXPECT_NE(PlayerSettings::player1->controls, old);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UI_UP, Device::Keys),
              (Controls::Codes{65}));
    // reset() leaves numAvatars alone, so the test puts it back by hand.
    PlayerSettings::numAvatars = 0;
}

TEST_F(PlayerHolders, SchemeNoneLeavesOnlyTheGamepad) {
    in.connectPad(0);
    PlayerSettings::init();
    auto& p1 = *PlayerSettings::player1;
    p1.setKeyboardScheme(KeyboardScheme::None);
    in.frame({{13, true}});
    EXPECT_FALSE(p1.controls->ACCEPT());
    // ENTER is released before the pad is pressed, so that the ACCEPT below can come only from
    // button 0.
    in.frame({{13, false}});
    in.padFrame(0, 0, true);
    EXPECT_TRUE(p1.controls->ACCEPT());
    // Going back to Solo reads the keys from the setting again, and {13, -1} gives {13}.
    p1.setKeyboardScheme(KeyboardScheme::Solo);
    EXPECT_EQ(p1.controls->getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{13}));
}

} // namespace
