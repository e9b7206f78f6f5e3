/*
 * Drives Controls, PlayerSettings and InputFormatter by name through the reflection layer, then
 * checks the C++ objects behind the values. Classes are looked up in the registry, arguments
 * travel as Dynamic values, and a made object is taken back with asObject so that both views can
 * be compared. The fixture registers the types before any lookup and resets the shared game state
 * around each test. Calls within a test build on one another, so the expected bindings depend on
 * the order of the lines.
 */
#include "GameState.h"
#include "InputDriver.h"
#include "app/GameClasses.h"
#include "controls/InputFormatter.h"
#include "controls/InputMapByName.h"
#include "controls/PlayerSettings.h"
#include "engine/dyn/Reflect.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

using talvi::Dynamic;
using talvi::test::InputDriver;

namespace {

class ByName : public ::testing::Test {
  protected:
    // Registration comes first because classValue and getClassPath find classes by their
    // registered names.
    void SetUp() override {
        talvi::registerEngineTypes();
        registerGameClasses();
        talvi::test::resetGameState();
    }
    // Resets again afterwards, so static players or bindings left by one test do not reach the
    // next.
    void TearDown() override { talvi::test::resetGameState(); }

    static Dynamic call(const Dynamic& target, std::string_view name,
                        std::initializer_list<Dynamic> args = {}) {
        // The span only views the argument list, which lives until the caller's full expression
        // ends, so it stays valid during the call.
        return talvi::callMethod(target, name, std::span(args.begin(), args.size()));
    }
    static Dynamic staticCall(std::string_view cls, std::string_view name,
                              std::initializer_list<Dynamic> args = {}) {
        // The class value itself is the target. Constructors take the same route under the name
        // "new", or under the enum constructor's own name, such as "Duo".
        return call(talvi::classValue(cls), name, args);
    }
};

TEST_F(ByName, EveryPropertyReadsItsActionThisFrame) {
    InputDriver in;
    auto c = std::make_shared<Controls>("p");
    // The Dynamic shares the object with c, so keys bound through c are seen by the reads through
    // d.
    Dynamic d = c;
    c->bindKeys(Control::NOTE_LEFT, {65});
    c->bindKeys(Control::ACCEPT, {13});
    in.frame({{65, true}, {13, true}});
    for (auto name : Controls::propertyNames()) {
        // Both keys went down in this frame. A direction then reads true as held and as pressed
        // but not as released, while ACCEPT has a single property that is true on the press.
        bool expected = name == "NOTE_LEFT" || name == "NOTE_LEFT_P" || name == "ACCEPT";
        EXPECT_EQ(talvi::getField(d, name), Dynamic(expected)) << name;
    }
    // Only key 65 goes up, which turns the release property on and the held one off.
    in.frame({{65, false}});
    EXPECT_EQ(talvi::getField(d, "NOTE_LEFT_R"), Dynamic(true));
    EXPECT_EQ(talvi::getField(d, "NOTE_LEFT"), Dynamic(false));
    // Properties cannot be written.
    EXPECT_THROW(talvi::setField(d, "ACCEPT", true), talvi::ReflectError);
}

TEST_F(ByName, FieldsOfTheSet) {
    auto c = std::make_shared<Controls>("p", KeyboardScheme::Duo(true));
    c->addDefaultGamepad(0);
    Dynamic d = c;
    using talvi::inputmap::objectOf;
    // objectOf takes the pointer out of the Dynamic, so this compares identity and not just equal
    // contents.
    EXPECT_EQ(objectOf<FlxActionDigital>(talvi::getField(d, "_ui_leftP")), c->_ui_leftP);
    EXPECT_EQ(objectOf<FlxActionDigital>(talvi::getField(talvi::getField(d, "byName"), "note_down-release")),
              c->_note_downR);
    // A member reference is not taken for the object.
    EXPECT_EQ(objectOf<FlxActionDigital>(talvi::getField(d, "gamepadsAdded")), nullptr);
    // One gamepad was added above, so the list reached by path has length 1.
    EXPECT_EQ(talvi::getPath(d, "gamepadsAdded.length"), Dynamic(1));
    EXPECT_EQ(talvi::getPath(d, "keyboardScheme.name"), Dynamic("Duo"));
    EXPECT_EQ(talvi::getPath(d, "keyboardScheme.first"), Dynamic(true));
    EXPECT_EQ(talvi::getField(d, "name"), Dynamic("p"));

    // Writes by name have to land in the C++ fields, so each one is read back through c.
    talvi::setField(d, "keyboardScheme", talvi::getClassPath("KeyboardScheme", "Custom"));
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Custom);
    talvi::setField(d, "gamepadsAdded", Dynamic::array({3, 4}));
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{3, 4}));
    // Assigning an action field moves the pointer: _accept and _back now share one action.
    talvi::setField(d, "_accept", talvi::getField(d, "_back"));
    EXPECT_EQ(c->_accept, c->_back);
}

TEST_F(ByName, EnumConstructorsThroughTheRegistry) {
    EXPECT_EQ(talvi::getClassPath("Control", "UI_UP"), Dynamic(0));
    // RESET comes before ACCEPT in the enum, so its number is 8 and ACCEPT's is 9. The tests below
    // pass 9 as a plain number.
    EXPECT_EQ(talvi::getClassPath("Control", "RESET"), Dynamic(8));
    EXPECT_EQ(talvi::getClassPath("Control", "PAUSE"), Dynamic(11));
    // Names are case-sensitive, and an unknown one reads as null instead of throwing.
    EXPECT_TRUE(talvi::getClassPath("Control", "ui_up").isNull());
    EXPECT_EQ(talvi::getClassPath("KeyboardScheme", "None.index"), Dynamic(2));
    EXPECT_EQ(staticCall("KeyboardScheme", "Duo", {false}).get("index"), Dynamic(1));
    // A constructor call with too few arguments throws, as does one with too many further down.
    EXPECT_THROW(staticCall("KeyboardScheme", "Duo"), talvi::ReflectError);
    EXPECT_EQ(staticCall("Device", "Gamepad", {2}).get("id"), Dynamic(2));
    EXPECT_EQ(talvi::getClassPath("Device", "Keys.index"), Dynamic(0));
    EXPECT_THROW(staticCall("Device", "Gamepad", {1, 2}), talvi::ReflectError);
}

TEST_F(ByName, MethodsAndStatics) {
    Dynamic made = staticCall("Controls", "new", {"custom", talvi::getClassPath("KeyboardScheme", "None")});
    auto c = made.asObject<Controls>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "custom");

    Dynamic duo = staticCall("KeyboardScheme", "Duo", {true});
    // Replaces the None scheme and binds Duo's keys, which for ACCEPT are 71 and 90.
    call(made, "setKeyboardScheme", {duo});
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::Duo(true));
    call(made, "setKeyboardScheme", {duo}); // a missing reset counts as true
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{71, 90}));
    // With reset false the old keys stay and the scheme is bound on top of them, so both codes
    // appear twice.
    call(made, "setKeyboardScheme", {duo, false});
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{71, 90, 71, 90}));

    call(made, "bindButtons", {talvi::getClassPath("Control", "ACCEPT"), 0, Dynamic::array({0})});
    Dynamic pad0 = staticCall("Device", "Gamepad", {0});
    // A control may be given by its number as well as by its enum value; 9 is ACCEPT.
    EXPECT_EQ(call(made, "getInputsFor", {9, pad0}).toString(), "[0]");
    Dynamic list = Dynamic::array({5});
    // A list passed in is filled in place and handed back: [5] becomes [5,0], and the result is
    // the same reference.
    EXPECT_TRUE(call(made, "getInputsFor", {9, pad0, list}).sameRef(list));
    EXPECT_EQ(list.toString(), "[5,0]");

    // The code to add comes before the code to remove. From 71, 90, 71, 90 both 71s go and 13 is
    // added once at the end.
    call(made, "replaceBinding", {9, talvi::getClassPath("Device", "Keys"), 13, 71});
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{90, 90, 13}));
    // A null code to add means removal alone: both 90s go and 13 stays.
    call(made, "replaceBinding", {9, talvi::getClassPath("Device", "Keys"), nullptr, 90});
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), (Controls::Codes{13}));
    EXPECT_EQ(call(made, "getDialogueNameFromToken", {"accept"}), Dynamic("(A)"));

    // Keys of the button map may be control names or numbers in text form, so "10" binds BACK.
    call(made, "addGamepad",
         {1, Dynamic::object({{"PAUSE", Dynamic::array({7})}, {"10", Dynamic::array({1})}})});
    EXPECT_EQ(c->gamepadsAdded, (std::vector<int>{1}));
    EXPECT_EQ(c->getInputsFor(Control::PAUSE, Device::Gamepad(1)), (Controls::Codes{7}));
    EXPECT_EQ(c->getInputsFor(Control::BACK, Device::Gamepad(1)), (Controls::Codes{1}));
    call(made, "removeGamepad");
    EXPECT_TRUE(c->getInputsFor(Control::PAUSE, Device::Gamepad(1)).empty());

    Dynamic action = talvi::getField(made, "_reset");
    // Code -1 is skipped. RESET already holds 82 twice, from the scheme bound a second time
    // without a reset, and 75 follows.
    staticCall("Controls", "addKeys", {action, Dynamic::array({75, -1}), 2});
    EXPECT_EQ(c->getInputsFor(Control::RESET, Device::Keys), (Controls::Codes{82, 82, 75}));
    EXPECT_EQ(staticCall("Controls", "isDevice",
                         {Dynamic(c->_reset->inputs[0]), talvi::getClassPath("Device", "Keys")}),
              Dynamic(true));
    // The first input of _reset is a key, so it does not count as a gamepad input whatever the id.
    EXPECT_EQ(staticCall("Controls", "isGamepad", {Dynamic(c->_reset->inputs[0]), -1}), Dynamic(false));
    EXPECT_EQ(call(made, "checkByName", {"reset"}), Dynamic(false));
    EXPECT_THROW(call(made, "bindKeys", {"JUMP", Dynamic::array({1})}), talvi::ReflectError);
}

// What does not fit a parameter is refused by name, and nothing is bound.
TEST_F(ByName, UnfittingArgumentsAreRefusedWithTheirKind) {
    Dynamic made = staticCall("Controls", "new", {"strict"});
    auto c = made.asObject<Controls>();
    ASSERT_NE(c, nullptr);
    const Dynamic keys = talvi::getClassPath("Device", "Keys");
    const Dynamic action = talvi::getField(made, "_reset");
    // Each case holds one call with a bad argument and the exact message expected, which quotes
    // the refused value.
    struct Case {
        const char* cls; // a static of this class, else a method of `made`
        const char* name;
        std::vector<Dynamic> args;
        const char* error;
    } cases[] = {
        {nullptr, "bindKeys", {"JUMP", Dynamic::array({1})}, "not a Control: JUMP"},
        {nullptr, "getActionFromControl", {}, "not a Control: null"},
        {nullptr, "bindButtons", {99, 0, Dynamic::array({1})}, "not a Control: 99"},
        {nullptr, "unbindKeys", {9, "A"}, "not a list of codes: A"},
        {nullptr, "bindKeys", {9, Dynamic::array({"A"})}, "not a list of codes: [A]"},
        {nullptr, "removeDevice", {"Mouse"}, "not a Device: Mouse"},
        {nullptr, "replaceBinding", {9, nullptr, 13, 71}, "not a Device: null"},
        {nullptr, "copyTo", {made, "Mouse"}, "not a Device: Mouse"},
        {nullptr, "setKeyboardScheme", {"Trio"}, "not a KeyboardScheme: Trio"},
        {nullptr, "mergeKeyboardScheme", {7}, "not a KeyboardScheme: 7"},
        {nullptr, "addGamepad", {1, Dynamic::object({{"JUMP", Dynamic::array({1})}})}, "not a Control: JUMP"},
        {nullptr, "getDialogueName", {5}, "not an action: 5"},
        {nullptr, "copyFrom", {3}, "not a Controls: 3"},
        {"Controls", "addKeys", {nullptr, Dynamic::array({1}), 0}, "not an action: null"},
        {"Controls", "removeButtons", {action, 0, 4}, "not a list of codes: 4"},
        {"Controls", "isDevice", {5, keys}, "not an action input: 5"},
        {"Controls", "new", {"x", "Trio"}, "not a KeyboardScheme: Trio"},
    };
    const auto before = c->getInputsFor(Control::ACCEPT, Device::Keys);
    for (const auto& k : cases) {
        std::span<const Dynamic> args(k.args);
        const Dynamic target = k.cls ? talvi::classValue(k.cls) : made;
        // Caught by hand because the message has to be compared, not just the type of the
        // exception.
        try {
            talvi::callMethod(target, k.name, args);
            ADD_FAILURE() << k.name << " took its arguments";
        } catch (const talvi::ReflectError& e) {
            EXPECT_EQ(std::string(e.what()), k.error) << k.name;
        }
    }
    // ACCEPT was the target of several refused calls, so its keys show that none of them had a
    // partial effect.
    EXPECT_EQ(c->getInputsFor(Control::ACCEPT, Device::Keys), before);

    // Missing or null where a default is stated: no scheme, every gamepad, a reset.
    call(made, "bindButtons", {9, 2, Dynamic::array({4})});
    call(made, "removeGamepad", {nullptr});
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::Gamepad(2)).empty());
    call(made, "setKeyboardScheme", {talvi::getClassPath("KeyboardScheme", "Solo")});
    // Without an argument the merge counts as None and leaves Solo in place. The next call takes a
    // null scheme as None and a null reset as true, which clears the Solo keys.
    call(made, "mergeKeyboardScheme");
    call(made, "setKeyboardScheme", {nullptr, nullptr});
    EXPECT_EQ(c->keyboardScheme, KeyboardScheme::None);
    EXPECT_TRUE(c->getInputsFor(Control::ACCEPT, Device::Keys).empty());
    EXPECT_EQ(call(made, "copyFrom", {made, nullptr}), Dynamic());
}

TEST_F(ByName, PlayerHoldersAndKeyNames) {
    // The test runs on static preferences and players, so the key binds are kept here and put back
    // at the end.
    auto saved = ClientPrefs::keyBinds;
    staticCall("PlayerSettings", "init");
    Dynamic p1 = talvi::getClassPath("PlayerSettings", "player1");
    // The static field read by name must be the very object that init created.
    ASSERT_EQ(p1.asObject<PlayerSettings>(), PlayerSettings::player1);
    EXPECT_EQ(talvi::getClassPath("PlayerSettings", "numPlayers"), Dynamic(1));
    EXPECT_TRUE(talvi::getClassPath("PlayerSettings", "player2").isNull());
    // The controls are named after the player's id: 0 gives "player0" here, and id 1 gives
    // "player1" below.
    EXPECT_EQ(talvi::getPath(p1, "controls.name"), Dynamic("player0"));
    EXPECT_EQ(talvi::getPath(p1, "controls.keyboardScheme.name"), Dynamic("Solo"));
    call(p1, "setKeyboardScheme", {talvi::getClassPath("KeyboardScheme", "None")});
    EXPECT_TRUE(PlayerSettings::player1->controls->getInputsFor(Control::ACCEPT, Device::Keys).empty());
    EXPECT_TRUE(talvi::getClassPath("PlayerSettings", "onAvatarAdd").isObject());
    // Writes the C++ static itself, which is set back to 0 by hand two lines on.
    talvi::setClassPath("PlayerSettings", "numAvatars", 2);
    EXPECT_EQ(PlayerSettings::numAvatars, 2);
    PlayerSettings::numAvatars = 0;

    Dynamic made = staticCall("PlayerSettings", "new", {1, talvi::getClassPath("KeyboardScheme", "None")});
    EXPECT_EQ(talvi::getPath(made, "controls.name"), Dynamic("player1"));
    staticCall("PlayerSettings", "reset");
    EXPECT_EQ(PlayerSettings::player1, nullptr);

    EXPECT_EQ(staticCall("InputFormatter", "getKeyName", {32}), Dynamic("Space"));
    // Code -1 stands for an empty binding and has its own text.
    EXPECT_EQ(staticCall("InputFormatter", "getKeyName", {-1}), Dynamic("---"));
    // A number in text form is accepted as a key code: "96" is read as 96.
    EXPECT_EQ(staticCall("InputFormatter", "getKeyName", {"96"}), Dynamic("#0"));
    ClientPrefs::keyBinds = saved;
}

} // namespace
