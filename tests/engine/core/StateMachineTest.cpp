/*
 * Runs a headless game one frame at a time and checks when screens and overlays are created,
 * updated and destroyed, how the update and draw rates bound each other, and how much time a frame
 * counts for. The screens, overlays and members used here write their lifecycle calls to one
 * shared journal, so an order of calls can be compared as a list of strings. Tests that compare
 * the journal clear it just before the frames they measure, otherwise entries from the setup
 * frames would be mixed in.
 */
#include "HeadlessGame.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/FlxSubState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using talvi::test::HeadlessGame;

namespace {

std::vector<std::string> journal;

struct Probe : FlxBasic {
    std::string name;
    explicit Probe(std::string n) : name(std::move(n)) {}
    void destroy() override {
        // Tested before the base call marks the object as destroyed, so a second destroy() adds no
        // second entry.
        if (!isDestroyed()) journal.push_back("destroy " + name);
        FlxBasic::destroy();
    }
};

struct Screen : FlxState {
    std::string name;
    std::function<void(Screen&)> onUpdate;
    explicit Screen(std::string n = "screen") : name(std::move(n)) {}
    void create() override { journal.push_back("create " + name); }
    void update(double elapsed) override {
        journal.push_back("update " + name);
        FlxState::update(elapsed);
        // The hook runs last, after the base update, so whatever it requests arrives while this
        // update is still on the stack.
        if (onUpdate) onUpdate(*this);
    }
    void destroy() override {
        if (!isDestroyed()) journal.push_back("destroy " + name);
        FlxState::destroy();
    }
};

struct Overlay : FlxSubState {
    std::string name;
    std::function<void(Overlay&)> onUpdate;
    explicit Overlay(std::string n) : name(std::move(n)) {}
    void create() override { journal.push_back("create " + name); }
    void update(double elapsed) override {
        journal.push_back("update " + name);
        FlxSubState::update(elapsed);
        if (onUpdate) onUpdate(*this);
    }
    void destroy() override {
        if (!isDestroyed()) journal.push_back("destroy " + name);
        FlxSubState::destroy();
    }
};

// The journal is a global that outlives a single test, so it is emptied before each test of this
// fixture.
class StateMachine : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
};

} // namespace

TEST_F(StateMachine, SwitchRequestedMidFrameTakesEffectNextFrame) {
    HeadlessGame g([] { return std::make_shared<Screen>("a"); });
    g.frame();
    auto a = g.state<Screen>();
    ASSERT_TRUE(a);
    // The hook runs on each update of the screen; the flag limits it to a single switch request.
    bool asked = false;
    a->onUpdate = [&](Screen&) {
        if (!asked) {
            asked = true;
            FlxG::switchState(std::make_shared<Screen>("b"));
        }
    };
    g.frame();
    // Still the old screen at the end of the frame that asked.
    EXPECT_EQ(g.state<Screen>()->name, "a");
    journal.clear();
    g.frame();
    EXPECT_EQ(g.state<Screen>()->name, "b");
    // The old screen is destroyed before the new one is created, and the new one gets its first
    // update in the same frame. The missing "update a" shows that the old screen is not updated
    // again.
    std::vector<std::string> want{"destroy a", "create b", "update b"};
    EXPECT_EQ(journal, want);
}

TEST_F(StateMachine, OpeningAnOverlayReplacesAndDestroysTheOpenOne) {
    HeadlessGame g([] { return std::make_shared<Screen>("main"); });
    g.frame();
    auto screen = g.state<Screen>();
    auto first = std::make_shared<Overlay>("pause");
    screen->openSubState(first);
    g.frame();
    EXPECT_EQ(screen->subState, first);

    journal.clear();
    auto second = std::make_shared<Overlay>("gameover");
    screen->openSubState(second);
    g.frame();
    EXPECT_EQ(screen->subState, second);
    // The local pointer keeps the replaced overlay's memory alive, so its flag can still be read.
    EXPECT_TRUE(first->isDestroyed());
    // The replaced overlay is destroyed after the new one was created, at the end of the frame.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back(), "destroy pause");
}

TEST_F(StateMachine, OverlayCloseGoesThroughParentAndDestroysAtFrameEnd) {
    HeadlessGame g([] { return std::make_shared<Screen>("main"); });
    g.frame();
    auto screen = g.state<Screen>();
    auto overlay = std::make_shared<Overlay>("pause");
    // Starts as true so that the check below fails if the hook never runs.
    bool destroyedInsideCallback = true;
    overlay->onUpdate = [&](Overlay& o) {
        // Called from within the overlay's own update: destroying it at once would tear down an
        // object whose method is still running.
        o.close();
        destroyedInsideCallback = o.isDestroyed();
    };
    bool closed = false;
    overlay->closeCallback = [&] { closed = true; };
    screen->openSubState(overlay);
    g.frame(); // opens and updates once: close requested
    EXPECT_FALSE(destroyedInsideCallback);
    g.frame(); // the parent applies the close
    EXPECT_TRUE(closed);
    EXPECT_EQ(screen->subState, nullptr);
    EXPECT_TRUE(overlay->isDestroyed());
}

TEST_F(StateMachine, OverlayHoldsParentUpdateUnlessPersistent) {
    HeadlessGame g([] { return std::make_shared<Screen>("main"); });
    g.frame();
    auto screen = g.state<Screen>();
    screen->openSubState(std::make_shared<Overlay>("pause"));
    g.frame(); // parent updates once more, then the overlay opens and updates
    journal.clear();
    g.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update pause"}));
    screen->persistentUpdate = true;
    journal.clear();
    g.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"update main", "update pause"}));
}

TEST_F(StateMachine, ResetStateBuildsAFreshInstanceOfTheSameClass) {
    HeadlessGame g([] { return makeState<Screen>(std::string("menu")); });
    g.frame();
    // Holding the old instance keeps its address from being reused, so the inequality below proves
    // that a new object was built.
    auto before = g.state<Screen>();
    FlxG::resetState();
    g.frame();
    auto after = g.state<Screen>();
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    // The argument given to makeState() is used again; a default-built Screen would be named
    // "screen".
    EXPECT_EQ(after->name, "menu");
    EXPECT_TRUE(before->isDestroyed());
}

TEST_F(StateMachine, MembersRemovedDuringAWalkAreSkippedOnceDead) {
    HeadlessGame g([] { return std::make_shared<Screen>("main"); });
    g.frame();
    auto screen = g.state<Screen>();
    auto a = std::make_shared<Probe>("a");
    auto b = std::make_shared<Probe>("b");
    screen->add(a);
    screen->add(b);
    int visits = 0;
    screen->forEach([&](const std::shared_ptr<FlxBasic>& m) {
        ++visits;
        if (m == a) {
            // b leaves while the walk stands on a, before its own turn, hence one visit for two
            // members. The local pointer keeps b alive for the destroy() that follows.
            screen->remove(b, true);
            b->destroy();
        }
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(screen->length(), 1);
}

TEST(FrameRates, DrawRateNeverExceedsUpdateRateSoRaiseUpdateFirst) {
    // The rates are static and may carry values from an earlier test, so both are set to a known
    // start.
    FlxG::setUpdateFramerate(60);
    FlxG::setDrawFramerate(60);
    // Raising in the wrong order leaves the draw rate behind.
    FlxG::setDrawFramerate(144);
    // The draw rate asked for above was held at 60 and is not remembered, so raising the update
    // rate now does not bring 144 back.
    FlxG::setUpdateFramerate(144);
    EXPECT_EQ(FlxG::getDrawFramerate(), 60);
    // Update first, then draw.
    FlxG::setUpdateFramerate(240);
    FlxG::setDrawFramerate(240);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 240);
    EXPECT_EQ(FlxG::getDrawFramerate(), 240);
    // Lowering the update rate pulls the draw rate down with it.
    FlxG::setUpdateFramerate(30);
    EXPECT_EQ(FlxG::getDrawFramerate(), 30);
}

TEST(FrameLoop, ElapsedIsCappedAndFixedTimestepIsExact) {
    HeadlessGame g(nullptr, 120);
    g.frame(0.5);
    EXPECT_DOUBLE_EQ(FlxG::elapsed, FlxG::maxElapsed);
    FlxG::fixedTimestep = true;
    // With a fixed timestep the 0.03 s that passed is ignored, and the step is one update period,
    // 1/120 s.
    g.frame(0.03);
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / 120);
    // The flag is static, so leaving it set would also change the timing of later tests.
    FlxG::fixedTimestep = false;
    g.frame(0.02);
    EXPECT_NEAR(FlxG::elapsed, 0.02, 1e-9);
}

TEST(FrameLoop, StepKeepsSeparateUpdateAndDrawRatesOnTheClock) {
    HeadlessGame g(nullptr, 120);
    FlxG::setUpdateFramerate(120);
    FlxG::setDrawFramerate(60);
    auto& game = g.game();
    int u0 = game.updatesRun(), d0 = game.drawsRun();
    double t0 = g.clock().now();
    // step() has to move the clock itself, as nothing else in the loop does. The 1e-9 keeps summed
    // rounding errors from adding one more step at the end of the second.
    while (g.clock().now() - t0 < 1.0 - 1e-9)
        game.step();
    EXPECT_NEAR(game.updatesRun() - u0, 120, 2);
    EXPECT_NEAR(game.drawsRun() - d0, 60, 2);
}

TEST(FrameLoop, FocusLossHoldsUpdatesUntilFocusReturns) {
    HeadlessGame g([] { return std::make_shared<Screen>("main"); });
    g.frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    g.game().injectEvent(e);
    journal.clear();
    g.frames(3);
    EXPECT_TRUE(g.game().paused());
    EXPECT_TRUE(journal.empty());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    g.game().injectEvent(e);
    g.frame();
    EXPECT_FALSE(g.game().paused());
    // One update and not four: the three held frames are not made up for.
    EXPECT_EQ(journal, (std::vector<std::string>{"update main"}));
}
