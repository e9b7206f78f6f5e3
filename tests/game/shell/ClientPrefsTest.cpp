/*
 * Checks the in-memory side of the preferences, without binding a save slot: default values, the
 * separate copy of the default keys, modifier lookup, and the conversions applied to loosely typed
 * stored values. The state under test is static, so the fixture resets it around every test.
 */
#include "shell/ClientPrefs.h"
#include "GameState.h"
#include "play/PlayState.h"

#include <cmath>
#include <gtest/gtest.h>

using talvi::Dynamic;

namespace {
struct PrefsFixture : ::testing::Test {
    void SetUp() override { talvi::test::resetGameState(); }
    // Runs the same reset again, so that changes such as PlayState::isStoryMode do not reach later
    // tests.
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(PrefsFixture, Defaults) {
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::showFPS);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    EXPECT_EQ(ClientPrefs::sickWindow, 45);
    EXPECT_EQ(ClientPrefs::goodWindow, 90);
    EXPECT_EQ(ClientPrefs::badWindow, 135);
    EXPECT_EQ(ClientPrefs::safeFrames, 10);
    EXPECT_EQ(ClientPrefs::arrowHSV, (std::vector<std::vector<int>>(4, {0, 0, 0})));
    EXPECT_EQ(ClientPrefs::comboOffset, (std::vector<int>{0, 0, 0, 0}));
    // Stays empty until loadDefaultKeys is called; code that reads it earlier has to allow for
    // that.
    EXPECT_FALSE(ClientPrefs::defaultKeys.has_value());
    // The total is checked apart from the samples below, so an added or removed action is noticed
    // even if it is not listed.
    EXPECT_EQ(ClientPrefs::keyBinds.size(), 17u);
    const std::pair<const char*, std::vector<int>> binds[] = {
        {"note_left", {65, 37}},   {"accept", {32, 13}},        {"back", {8, 27}},
        {"pause", {13, 27}},       {"reset", {82, -1}},         {"volume_mute", {48, -1}},
        {"volume_up", {107, 187}}, {"volume_down", {109, 189}}, {"debug_2", {56, -1}},
    };
    for (const auto& [name, keys] : binds)
        EXPECT_EQ(ClientPrefs::keyBinds.at(name), keys) << name;
    const std::pair<const char*, Dynamic> mods[] = {
        {"scrollspeed", 1.0}, {"songspeed", 1.0},  {"healthgain", 1.0}, {"healthloss", 1.0},
        {"instakill", false}, {"practice", false}, {"botplay", false},  {"opponentplay", false}};
    EXPECT_EQ(ClientPrefs::gameplaySettings.size(), 8u);
    for (const auto& [name, v] : mods)
        EXPECT_EQ(ClientPrefs::gameplaySettings.at(name), v) << name;
}

TEST_F(PrefsFixture, DefaultKeysAreACopy) {
    ClientPrefs::loadDefaultKeys();
    // Changes a key inside an existing list and then adds an entry, which shows that the copy
    // shares neither the lists nor the map.
    ClientPrefs::keyBinds["note_left"][0] = 90;
    ClientPrefs::keyBinds["extra"] = {1, 2};
    ASSERT_TRUE(ClientPrefs::defaultKeys.has_value());
    EXPECT_EQ(ClientPrefs::defaultKeys->at("note_left"), (std::vector<int>{65, 37}));
    EXPECT_FALSE(ClientPrefs::defaultKeys->contains("extra"));
}

TEST_F(PrefsFixture, CopyKeyDropsNone) {
    // -1 stands for no key and is removed wherever it is, so the result may be shorter than the
    // input or empty; the remaining keys keep their order.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{107, 187}, {107, 187}}, {{55, -1}, {55}}, {{-1, -1}, {}}, {{-1, 48}, {48}}, {{}, {}}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ClientPrefs::copyKey(in), out);
    // The filtered list is the return value; the caller's own list keeps its -1.
    std::vector<int> keys{48, -1};
    ClientPrefs::copyKey(keys);
    EXPECT_EQ(keys, (std::vector<int>{48, -1}));
}

TEST_F(PrefsFixture, GameplaySettingsAndStoryMode) {
    ClientPrefs::gameplaySettings["healthgain"] = 2.0;
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain", 1.0), Dynamic(2.0));
    // Outside story mode the fallback argument is not used: an unknown name gives null, not 1.0.
    EXPECT_TRUE(ClientPrefs::getGameplaySetting("nothing", 1.0).isNull());
    // In story mode the stored modifiers are bypassed and the caller's fallback is returned, so
    // healthgain gives 1.0 although 2.0 is set.
    PlayState::isStoryMode = true;
    EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain", 1.0), Dynamic(1.0));
    EXPECT_EQ(ClientPrefs::getGameplaySetting("nothing", false), Dynamic(false));
}

TEST_F(PrefsFixture, StoredValueConversions) {
    struct Case {
        Dynamic stored;
        int asInt;
        double asFloat;
        bool asBool;
        std::string asText;
    };
    // Integers are cut toward zero, so -2.9 gives -2. The Bool follows the cut value: 0.4 is false
    // while 2.9 is true. Text is not parsed, which is why "12" gives 0 and false, and lists and
    // NaN also count as 0 and false.
    const Case cases[] = {
        {Dynamic(3), 3, 3, true, "3"},
        {Dynamic(2.9), 2, 2.9, true, "2.9"},
        {Dynamic(-2.9), -2, -2.9, true, "-2.9"},
        {Dynamic(0.4), 0, 0.4, false, "0.4"},
        {Dynamic(true), 1, 1, true, "true"},
        {Dynamic(false), 0, 0, false, "false"},
        {Dynamic("12"), 0, 0, false, "12"},
        {Dynamic::array({1}), 0, 0, false, "[1]"},
        {Dynamic(NAN), 0, std::nan(""), false, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientPrefs::toInt(c.stored), c.asInt) << c.stored.toString();
        double f = ClientPrefs::toFloat(c.stored);
        // NaN is not equal to itself, so it needs its own check.
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(f));
        else
            EXPECT_DOUBLE_EQ(f, c.asFloat) << c.stored.toString();
        EXPECT_EQ(ClientPrefs::toBool(c.stored), c.asBool) << c.stored.toString();
        EXPECT_EQ(ClientPrefs::toText(c.stored), c.asText);
    }
}
