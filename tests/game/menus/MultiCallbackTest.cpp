/*
 * Checks a callback joiner: add() hands out one function per call, and the final callback runs
 * once no handed-out function is left unfired. Ids get a running number in front, so equal names
 * stay distinct. The fixture collects trace lines, which lets the tests compare the exact log with
 * the counters.
 */
#include "menus/MultiCallback.h"
#include "GameState.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MultiCallbackTest : public ::testing::Test {
  public:
    void SetUp() override {
        talvi::test::resetGameState();
        talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The sink holds the fixture's this pointer, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { talvi::setTraceSink(nullptr); }
    std::vector<std::string> traces;
};

TEST_F(MultiCallbackTest, SameIdsGetNumbersAndAllMustFire) {
    int done = 0;
    MultiCallback mc([&] { ++done; }, "load");
    auto a = mc.add("song:x");
    auto b = mc.add("song:x");
    mc.add(); // never fired
    EXPECT_EQ(mc.getUnfired(), (std::vector<std::string>{"0:song:x", "1:song:x", "2:untitled"}));
    // Firing the same function twice counts once: 3 added, 2 different ones fired, 1 remaining, so
    // the final callback has not run.
    a();
    a(); // only logged
    b();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(mc.getFired(), (std::vector<std::string>{"0:song:x", "1:song:x"}));
    EXPECT_EQ(mc.numRemaining, 1);
    EXPECT_EQ(mc.length, 3);
    EXPECT_EQ(traces,
              (std::vector<std::string>{"source/LoadingState:315: load: fired 0:song:x, 2 remaining",
                                        "source/LoadingState:315: load: already fired 0:song:x",
                                        "source/LoadingState:315: load: fired 1:song:x, 1 remaining"}));
}

TEST_F(MultiCallbackTest, EachEmptyingRunsTheFinalCallbackAgain) {
    int done = 0;
    MultiCallback mc([&] { ++done; });
    auto first = mc.add("introComplete");
    first();
    EXPECT_EQ(done, 1);
    // The number goes on from the first batch, so this id starts with 1 although nothing else is
    // waiting.
    auto second = mc.add("library:shared"); // a new batch
    EXPECT_EQ(mc.getUnfired(), std::vector<std::string>{"1:library:shared"});
    second();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(traces.empty()); // no log id: no lines at all
}

TEST_F(MultiCallbackTest, NothingAddedNeverFinishesAndANullFinalIsSkipped) {
    int done = 0;
    MultiCallback idle([&] { ++done; }, "x");
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(idle.getUnfired().empty());
    MultiCallback none(nullptr, "y");
    none.add("a")();
    EXPECT_EQ(traces.back(), "source/LoadingState:315: y: all callbacks fired");
}
