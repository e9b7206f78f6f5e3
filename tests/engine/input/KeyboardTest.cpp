/*
 * Drives FlxG::keys and the text focus with injected events and checks what a frame makes of them.
 * Within a frame the queued events are handled first, calling the listeners, the tray hook and the
 * focused text target, and the state updates afterwards. That is why the tests inject, call frame
 * and only then look at the key states. Listeners and targets write to local logs, so the order of
 * calls can be compared exactly.
 */
#include "InputFixture.h"
#include "engine/core/FlxState.h"
#include "engine/input/TextInputTarget.h"

#include <string>
#include <vector>

namespace {
// The three answers are compared together, so a test also notices a flag that is set when it
// should not be. The flags aren't exclusive: a tap inside one frame reads false, true, true.
struct Snapshot {
    bool pressed, justPressed, justReleased;
    bool operator==(const Snapshot&) const = default;
};
Snapshot of(int code) {
    return {FlxG::keys.pressed(code), FlxG::keys.justPressed(code), FlxG::keys.justReleased(code)};
}
} // namespace

TEST_F(InputTest, KeyStatesFollowTheFrames) {
    // The expected run over four frames is pressed with justPressed, pressed alone, justReleased
    // alone, then nothing. Each "just" flag lasts for one frame.
    key(FlxKey::A, true);
    frame();
    EXPECT_EQ(of(FlxKey::A), (Snapshot{true, true, false}));
    frame();
    EXPECT_EQ(of(FlxKey::A), (Snapshot{true, false, false}));
    key(FlxKey::A, false);
    frame();
    EXPECT_EQ(of(FlxKey::A), (Snapshot{false, false, true}));
    frame();
    EXPECT_EQ(of(FlxKey::A), (Snapshot{false, false, false}));
    EXPECT_TRUE(FlxG::keys.checkStatus(FlxKey::A, FlxInputState::RELEASED));
}

TEST_F(InputTest, TapWithinOneFrameIsBothPressedAndReleased) {
    key(FlxKey::SPACE, true);
    // Both events wait for the same frame. Neither edge may be lost, or a quick tap at a low frame
    // rate would go unnoticed, although the key is already up when the state looks.
    key(FlxKey::SPACE, false);
    frame();
    EXPECT_EQ(of(FlxKey::SPACE), (Snapshot{false, true, true}));
}

TEST_F(InputTest, QueriesOverListsAnyAndFirst) {
    // S goes down before D, so getting D from the first-key queries below shows that the order of
    // pressing plays no part.
    key(FlxKey::S, true);
    key(FlxKey::D, true);
    frame();
    EXPECT_TRUE(FlxG::keys.anyJustPressed({FlxKey::A, FlxKey::D}));
    // NONE in a list matches nothing, so an unassigned binding can sit beside real ones.
    EXPECT_FALSE(FlxG::keys.anyJustPressed({FlxKey::A, FlxKey::NONE}));
    EXPECT_FALSE(FlxG::keys.anyPressed({}));
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::D); // lowest code first
    EXPECT_TRUE(FlxG::keys.justPressed(FlxKey::ANY));
    EXPECT_TRUE(FlxG::keys.justPressedByName("S"));
    EXPECT_FALSE(FlxG::keys.justPressedByName("s"));
    EXPECT_FALSE(FlxG::keys.pressed(FlxKey::NONE));
    // A code far outside the known range must read as not pressed instead of failing.
    EXPECT_FALSE(FlxG::keys.pressed(5000));
    frame();
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::D);
    EXPECT_FALSE(FlxG::keys.justPressed(FlxKey::ANY));
    key(FlxKey::S, false);
    frame();
    EXPECT_TRUE(FlxG::keys.anyJustReleased({FlxKey::W, FlxKey::S}));
    EXPECT_EQ(FlxG::keys.firstJustReleased(), FlxKey::S);
}

TEST_F(InputTest, ListenersSeeTheUpdatedStateAndRepeatsAreFlagged) {
    struct Seen {
        int code;
        uint32_t ts;
        bool repeat, down, justPressed;
    };
    std::vector<Seen> seen;
    std::vector<std::string> order;
    FlxG::keys.onKeyDown.add([&](const talvi::KeyboardEvent& e) {
        seen.push_back({e.keyCode, e.timestamp, e.repeat, true, FlxG::keys.justPressed(e.keyCode)});
        order.push_back("first");
    });
    FlxG::keys.onKeyDown.add([&](const talvi::KeyboardEvent&) { order.push_back("second"); });
    FlxG::keys.onKeyUp.add([&](const talvi::KeyboardEvent& e) {
        // For a key-up the justPressed slot holds pressed() instead, so false in the third record
        // means the key already counted as up when the listener ran.
        seen.push_back({e.keyCode, e.timestamp, e.repeat, false, FlxG::keys.pressed(e.keyCode)});
    });
    key(FlxKey::LEFT, true, 1000);
    frame();
    key(FlxKey::LEFT, true, 1500, true); // the system repeating a held key
    frame();
    key(FlxKey::LEFT, false, 1600);
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].ts, 1000u);
    EXPECT_TRUE(seen[0].justPressed);
    EXPECT_FALSE(seen[0].repeat);
    EXPECT_TRUE(seen[1].repeat);
    EXPECT_FALSE(seen[1].justPressed); // a handler that wants fresh presses only can test this
    EXPECT_FALSE(seen[2].down);
    EXPECT_FALSE(seen[2].justPressed); // key-up listener saw the key already up
    EXPECT_EQ(seen[2].ts, 1600u);
    // Two key-downs reach two listeners each, in the order they were added; the repeat is
    // delivered like the first press.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(InputTest, HeadlessEventsAreTimedWhenHandled) {
    double at = -1;
    FlxG::keys.onKeyDown.add([&](const talvi::KeyboardEvent& e) { at = e.time; });
    // The SDL timestamp is a large number that must not leak into the event's time, which has to
    // equal the game clock exactly.
    key(FlxKey::D, true, 123456);
    frame();
    EXPECT_EQ(at, game->clock().now());
}

TEST_F(InputTest, AnInjectedEventCarriesItsOwnMomentUnrounded) {
    std::vector<double> at;
    FlxG::keys.onKeyDown.add([&](const talvi::KeyboardEvent& e) { at.push_back(e.time); });
    // The moment lies 1.2345 ms ahead, a fraction that whole milliseconds can't hold. Comparing
    // the doubles with EXPECT_EQ would therefore expose a detour through the integer timestamp,
    // here 7.
    const double moment = game->clock().now() + 0.0012345;
    game->game().injectEvent(talvi::makeKeyEvent(FlxKey::D, true, 7), moment);
    key(FlxKey::F, true); // the next one without a moment is timed when handled again
    frame();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], moment);
    EXPECT_EQ(at[1], game->clock().now());
}

TEST_F(InputTest, RepeatOfAKeyNotSeenDownIsNotAFreshPress) {
    // A repeat implies that the key is held, so pressed is true, but its real press was never seen
    // and justPressed stays false.
    key(FlxKey::R, true, 0, true);
    frame();
    EXPECT_EQ(of(FlxKey::R), (Snapshot{true, false, false}));
}

TEST_F(InputTest, TrayHookGetsKeyDownsAfterListeners) {
    std::vector<std::string> order;
    FlxG::keys.onKeyDown.add([&](const talvi::KeyboardEvent&) { order.push_back("listener"); });
    FlxG::keys.onTrayKey = [&](const talvi::KeyboardEvent& e) {
        order.push_back("tray " + FlxKey::toString(e.keyCode));
    };
    key(FlxKey::NUMPADPLUS, true);
    // The key-up is injected too, and the log below has just one tray entry, so releases don't
    // reach the hook.
    key(FlxKey::NUMPADPLUS, false);
    frame();
    // The hook captures the local log by reference and TearDown doesn't clear it, so it has to be
    // removed before the test ends.
    FlxG::keys.onTrayKey = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "tray NUMPADPLUS"}));
}

namespace {
// Logs what justPressed(ENTER) says at the moment the state updates. The log pointer must be set
// before the first update, which writes through it unchecked.
struct SwitchingState : FlxState {
    std::vector<std::string>* log = nullptr;
    void update(double elapsed) override {
        log->push_back(std::string("update justPressed=") +
                       (FlxG::keys.justPressed(FlxKey::ENTER) ? "1" : "0"));
        FlxState::update(elapsed);
    }
};
// Writes each call it gets into the shared log, so its entries can be ordered against those of the
// state's update.
struct Field : talvi::TextInputTarget {
    std::vector<std::string>* log = nullptr;
    void onTextInput(const std::string& t) override { log->push_back("text " + t); }
    void onKeyDown(const talvi::KeyboardEvent& e) override {
        log->push_back("key " + FlxKey::toString(e.keyCode));
    }
    void onFocusLost() override { log->push_back("blur"); }
};
} // namespace

TEST_F(InputTest, StateSwitchClearsJustPressedButKeepsHeldKeys) {
    std::vector<std::string> log;
    auto next = std::make_shared<SwitchingState>();
    next->log = &log;
    FlxG::switchState(next);
    key(FlxKey::ENTER, true);
    frame(); // the switch happens in this update, after the events
    // ENTER went down in this same frame, yet the new state sees no fresh press. Otherwise the key
    // that confirmed one screen would also confirm something on the next.
    EXPECT_EQ(log, std::vector<std::string>{"update justPressed=0"});
    EXPECT_TRUE(FlxG::keys.pressed(FlxKey::ENTER));
    // The key was kept as held across the switch, so its release still shows as an edge in the new
    // state.
    key(FlxKey::ENTER, false);
    frame();
    EXPECT_TRUE(FlxG::keys.justReleased(FlxKey::ENTER));
}

TEST_F(InputTest, TextGoesToTheFocusedTargetBeforeTheStateUpdates) {
    std::vector<std::string> log;
    auto state = std::make_shared<SwitchingState>();
    state->log = &log;
    FlxG::switchState(state);
    frame();
    // The frame above made the switch and already logged an update; only what follows matters
    // here.
    log.clear();
    auto field = std::make_shared<Field>();
    field->log = &log;
    talvi::TextInputTarget::setFocus(field);
    EXPECT_TRUE(talvi::TextInputTarget::hasFocus(field.get()));
    key(FlxKey::BACKSPACE, true);
    // The target gets the key-down as well as the text, in the order of injection, and both come
    // before the update.
    inject(talvi::makeTextEvent("é"));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"key BACKSPACE", "text é", "update justPressed=0"}));

    log.clear();
    talvi::TextInputTarget::setFocus(nullptr);
    // Nothing has the focus now, so this text reaches no one and leaves no entry; "blur" comes
    // from giving up the focus.
    inject(talvi::makeTextEvent("x"));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "update justPressed=0"}));

    talvi::TextInputTarget::setFocus(field);
    // This drops the last owner, so the focus must be held without ownership for focused() to
    // become null.
    field.reset(); // a destroyed widget loses the focus with it
    EXPECT_EQ(talvi::TextInputTarget::focused(), nullptr);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
    // No key-up for W is ever injected, as when a key is let go while another window has the
    // focus. The loss alone must release it, and regaining the focus must not bring it back. The
    // extra frame lets a justReleased edge pass.
    key(FlxKey::W, true);
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    inject(e);
    frame();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    inject(e);
    frame();
    EXPECT_EQ(of(FlxKey::W), (Snapshot{false, false, false}));
}
