/*
 * Exercises the whole cycle of saving and loading preferences: statics are written into the
 * settings slot and a separate controls slot, the statics are reset, and loading fills them again.
 * Tests either go through saveSettings or plant raw values in a slot to see how loading treats
 * partial, mistyped, out-of-range or unreadable data. Trace lines are captured through a temporary
 * sink to check what gets reported. The fixture shares global state with the code under test, so
 * it resets that state around each test.
 */
#include "GameState.h"
#include "SaveHome.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "menus/Achievements.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

namespace {
struct SaveFixture : ::testing::Test {
    shelltest::SaveHome home;
    void SetUp() override {
        talvi::test::resetGameState();
        FlxG::save.close();
        FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
        // 120 differs from the default preference of 60, which shows whether loading touched the
        // engine's rates.
        FlxG::setUpdateFramerate(120);
        FlxG::setDrawFramerate(120);
    }
    void TearDown() override {
        // The fault is lifted first because closing the slot flushes it, and that write must not
        // run into a fault a test left behind.
        talvi::files::testing::setWriteFault(nullptr);
        FlxG::save.close();
        talvi::test::resetGameState();
    }
    // Another start: the statics back to their defaults, the slot read again from disk.
    void restart() {
        // Closing comes first so that pending data reaches the disk before the slot is bound and
        // read again. Without the reset in between, a value that was never saved would still sit
        // in its static and look as if it had been restored.
        FlxG::save.close();
        ClientPrefs::resetToDefaults();
        FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
    }
    // Writes the key bindings through a save object of its own, because they live in a different
    // slot from the one FlxG::save has open. The flush puts them on disk, where the next loadPrefs
    // picks them up.
    static void storeControls(const Dynamic& custom) {
        FlxSave c;
        c.bind(ClientPrefs::CONTROLS_SLOT, ClientPrefs::SAVE_PATH);
        c.data.set("customControls", custom);
        c.flush();
    }
};
} // namespace

TEST_F(SaveFixture, FirstRunKeepsDefaultsAndRates) {
    ClientPrefs::loadPrefs();
    EXPECT_EQ(ClientPrefs::framerate, 60);
    // With no stored framerate the engine keeps its 120, although the preference says 60: the rate
    // is applied only when the slot holds one.
    EXPECT_EQ(FlxG::getUpdateFramerate(), 120);
    EXPECT_EQ(FlxG::getDrawFramerate(), 120);
    EXPECT_EQ(ClientPrefs::keyBinds, ClientPrefs::builtInKeyBinds());
    EXPECT_EQ(ClientPrefs::gameplaySettings, ClientPrefs::builtInGameplaySettings());
}

TEST_F(SaveFixture, SettingsRoundTrip) {
    // Each value differs from its default, so a setting that is not saved or not loaded shows up
    // after the restart.
    ClientPrefs::downScroll = true;
    ClientPrefs::framerate = 144;
    ClientPrefs::noteOffset = -25;
    ClientPrefs::arrowHSV[2] = {30, -10, 5};
    ClientPrefs::timeBarType = "Song Name";
    ClientPrefs::healthBarAlpha = 0.5;
    ClientPrefs::comboOffset = {1, 2, 3, 4};
    ClientPrefs::safeFrames = 7.5;
    ClientPrefs::imagesPersist = true;
    ClientPrefs::gameplaySettings["botplay"] = true;
    ClientPrefs::keyBinds["note_left"] = {90, -1};
    ClientPrefs::cursing = false;
    ClientPrefs::keSustains = true;
    Achievements::achievementsMap["first"] = true;
    Achievements::henchmenDeath = 3;
    ClientPrefs::saveSettings();

    restart();
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(ClientPrefs::framerate, 144);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 144);
    EXPECT_EQ(FlxG::getDrawFramerate(), 144);
    EXPECT_EQ(ClientPrefs::noteOffset, -25);
    EXPECT_EQ(ClientPrefs::arrowHSV[2], (std::vector<int>{30, -10, 5}));
    EXPECT_EQ(ClientPrefs::timeBarType, "Song Name");
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.5);
    EXPECT_EQ(ClientPrefs::comboOffset, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 7.5);
    // imagesPersist is checked where it takes effect: loading copies it into the graphics default.
    EXPECT_TRUE(FlxGraphic::defaultPersist);
    EXPECT_EQ(ClientPrefs::gameplaySettings.at("botplay"), Dynamic(true));
    EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (std::vector<int>{90, -1}));
    // The default binding {48, -1} loses its -1 on the way, since -1 marks an empty key position.
    EXPECT_EQ(TitleState::muteKeys, std::vector<int>{48});
    // Never stored: back to their defaults.
    EXPECT_TRUE(ClientPrefs::cursing);
    EXPECT_FALSE(ClientPrefs::keSustains);
    // The achievements are looked up in the raw slot data, which also shows which keys were left
    // out of it.
    const auto& data = FlxG::save.data;
    EXPECT_EQ(data.get("achievementsMap").get("first"), Dynamic(true));
    EXPECT_EQ(data.get("henchmenDeath"), Dynamic(3));
    EXPECT_FALSE(data.has("cursing"));
    // Key bindings belong to the controls slot and must not appear among the settings.
    EXPECT_FALSE(data.has("keyBinds"));
}

TEST_F(SaveFixture, SavedFieldsInOrder) {
    // Saving into a fresh slot fixes the order of the keys. That order is part of the file's text,
    // so moving a field would change the bytes written for an existing save.
    ClientPrefs::saveSettings();
    const char* expected[] = {
        "downScroll",    "middleScroll",    "showFPS",        "flashing",     "globalAntialiasing",
        "noteSplashes",  "lowQuality",      "framerate",      "camZooms",     "noteOffset",
        "hideHud",       "arrowHSV",        "imagesPersist",  "ghostTapping", "timeBarType",
        "scoreZoom",     "noReset",         "healthBarAlpha", "comboOffset",  "achievementsMap",
        "henchmenDeath", "ratingOffset",    "sickWindow",     "goodWindow",   "badWindow",
        "safeFrames",    "gameplaySettings"};
    auto keys = FlxG::save.data.keys();
    // Stops the test on a different count, because the loop below indexes expected by the number
    // of stored keys.
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], expected[i]);
}

TEST_F(SaveFixture, PartialStoredMaps) {
    // Stored modifiers are laid over the built-in ones: botplay is replaced, the unknown custom is
    // added, and the modifiers not mentioned keep their built-in values.
    FlxG::save.data.set("gameplaySettings", Dynamic::object({{"botplay", true}, {"custom", 3}}));
    FlxG::save.data.set("showFPS", Dynamic());  // null: skipped
    FlxG::save.data.set("sickWindow", 40.9);    // truncated
    FlxG::save.data.set("flashing", 0);         // a number as a Bool
    FlxG::save.data.set("timeBarType", 5);      // turned into text
    FlxG::save.data.set("comboOffset", "oops"); // wrong kind: kept
    FlxG::save.data.set("volume", 0.3);
    FlxG::save.data.set("mute", true);
    // The entry "bad" holds a number instead of a key list and is dropped, while note_left beside
    // it is still taken.
    storeControls(Dynamic::object({{"note_left", Dynamic::array({74, 75})}, {"bad", 4}}));
    ClientPrefs::loadPrefs();
    auto expectedMods = ClientPrefs::builtInGameplaySettings();
    expectedMods["botplay"] = true;
    expectedMods["custom"] = 3;
    EXPECT_EQ(ClientPrefs::gameplaySettings, expectedMods);
    EXPECT_TRUE(ClientPrefs::showFPS);
    // The fraction is cut off, not rounded: 40.9 becomes 40, which is within the setting's range.
    EXPECT_EQ(ClientPrefs::sickWindow, 40);
    EXPECT_FALSE(ClientPrefs::flashing);
    EXPECT_EQ(ClientPrefs::timeBarType, "5");
    EXPECT_EQ(ClientPrefs::comboOffset, (std::vector<int>{0, 0, 0, 0}));
    auto expectedKeys = ClientPrefs::builtInKeyBinds();
    expectedKeys["note_left"] = {74, 75};
    EXPECT_EQ(ClientPrefs::keyBinds, expectedKeys);
}

TEST_F(SaveFixture, ControlsAppliedOnlyWhenStored) {
    // Values no binding would produce, so it is visible whether loading rewrote the list.
    TitleState::muteKeys = {1, 2, 3};
    ClientPrefs::loadPrefs();
    EXPECT_EQ(TitleState::muteKeys, (std::vector<int>{1, 2, 3})); // no customControls: not re-applied
    // The empty position may come first: {-1, 96} becomes {96}.
    storeControls(Dynamic::object({{"volume_mute", Dynamic::array({-1, 96})}}));
    ClientPrefs::loadPrefs();
    EXPECT_EQ(TitleState::muteKeys, std::vector<int>{96});
    // Once custom controls exist, all volume lists are set again. This action was not stored, so
    // its keys come from the built-in binding.
    EXPECT_EQ(TitleState::volumeUpKeys, (std::vector<int>{107, 187}));
}

TEST_F(SaveFixture, DefaultKeysSurviveARebind) {
    // Taken before loading, so the copy holds the built-in keys; the rebind of accept may change
    // keyBinds but not this copy.
    ClientPrefs::loadDefaultKeys();
    storeControls(Dynamic::object({{"accept", Dynamic::array({70, -1})}}));
    ClientPrefs::loadPrefs();
    EXPECT_EQ(ClientPrefs::keyBinds.at("accept"), (std::vector<int>{70, -1}));
    EXPECT_EQ(*ClientPrefs::defaultKeys, ClientPrefs::builtInKeyBinds());
}

TEST_F(SaveFixture, FailedFlushIsTraced) {
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    // Makes just the write stage of saving a file fail. The fault stays in force until TearDown
    // lifts it.
    talvi::files::testing::setWriteFault(
        [](auto stage) { return stage == talvi::files::testing::WriteStage::Write; });
    ClientPrefs::saveSettings();
    // The sink refers to the local lines vector, so the old one goes back as soon as the call
    // under test is done.
    talvi::setTraceSink(old);
    int reported = 0;
    // The comparison yields 0 or 1, so the sum counts the matching lines and ignores other trace
    // output.
    for (const auto& l : lines)
        reported += l.find("could not write the") != std::string::npos;
    EXPECT_EQ(reported, 2); // the settings and the key bindings
}

// A stored setting a menu could never have written: the wrong kind takes the default, a number out
// of range is kept to the range a write by name keeps to; each is traced by its key.
TEST_F(SaveFixture, DamagedSettingsKeepToTheirKindsAndRanges) {
    // One damaged or borderline value per case. A null traced means the value is accepted
    // silently; otherwise exactly one trace line containing that text is expected.
    struct Case {
        const char* key;
        Dynamic stored;
        Dynamic loaded;
        const char* traced;
    } cases[] = {
        {"framerate", "fast", 60, "framerate: the stored fast is of the wrong kind"},
        {"framerate", -5, 60, "framerate -5 is out of range"},
        {"framerate", 1e300, 240, "out of range"},
        {"sickWindow", 0, 15, "sickWindow 0 is out of range"},
        {"badWindow", Dynamic::array({1}), 135, "badWindow: the stored"},
        {"healthBarAlpha", 7.5, 1.0, "healthBarAlpha 7.5 is out of range"},
        {"ratingOffset", -100, -30, "ratingOffset -100 is out of range"},
        {"downScroll", "yes", false, "downScroll: the stored yes is of the wrong kind"},
        {"showFPS", Dynamic::object(), true, "showFPS: the stored"},
        {"noteOffset", -35, -35, nullptr}, // no range: kept
        {"framerate", 144.9, 144, nullptr},
    };
    // The cases show two different outcomes. A wrong kind falls back to the default, as with
    // badWindow, where a list gives 135. A number out of range moves to the nearest end: framerate
    // runs from 60 to 240, so -5 gives 60 and 1e300 gives 240, even though the latter does not fit
    // an int.
    for (const auto& c : cases) {
        // Erasing and restarting isolates the cases; otherwise the previous case's stored value
        // would be loaded again and add its own trace line.
        FlxG::save.erase();
        restart();
        FlxG::save.data.set(c.key, c.stored);
        std::vector<std::string> lines;
        auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        ClientPrefs::loadPrefs();
        talvi::setTraceSink(old);
        // Read through the lookup by name, so one loop can compare settings of different types as
        // Dynamic values.
        EXPECT_EQ(ClientPrefs::setting(c.key)->value(), c.loaded) << c.key << " " << c.stored.toString();
        if (!c.traced) {
            EXPECT_TRUE(lines.empty()) << c.key;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.key << " " << c.stored.toString() << ": " << lines.back();
        EXPECT_NE(lines[0].find(c.traced), std::string::npos) << lines[0];
    }
    EXPECT_EQ(FlxG::getDrawFramerate(), 144); // the last case applied its rate
}

TEST_F(SaveFixture, DamagedModifiersKeepTheirBuiltInKindsAndRanges) {
    // Modifiers are stricter than plain settings: the number 1 is refused for the Bool botplay,
    // whereas flashing accepts 0. healthgain 99 is brought down to 5.0, scrollspeed falls back to
    // its built-in value, and custom is kept as it is because no built-in entry gives it a kind.
    FlxG::save.data.set("gameplaySettings", Dynamic::object({{"scrollspeed", "fast"},
                                                             {"healthgain", 99},
                                                             {"botplay", 1},
                                                             {"practice", true},
                                                             {"custom", "kept"}}));
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    ClientPrefs::loadPrefs();
    talvi::setTraceSink(old);
    auto expected = ClientPrefs::builtInGameplaySettings();
    expected["healthgain"] = 5.0;
    expected["practice"] = true;
    expected["custom"] = "kept";
    EXPECT_EQ(ClientPrefs::gameplaySettings, expected);
    EXPECT_EQ(lines.size(), 3u); // scrollspeed, healthgain, botplay
}

// A hand-edited number no JSON reader takes costs that one setting: the scores, the weeks completed
// and every other setting are read.
TEST_F(SaveFixture, OneUnreadableNumberKeepsTheRestOfTheSlot) {
    // 1e999 is valid in form but too large for a double, and NaN is not a JSON number at all; both
    // must cost the framerate alone.
    for (const char* bad : {"1e999", "NaN"}) {
        ClientPrefs::downScroll = true;
        ClientPrefs::framerate = 144;
        ClientPrefs::saveSettings();
        // Data other than the preferences, put in the same slot to show that it survives the
        // damaged neighbour.
        FlxG::save.data.set("songScores", Dynamic::object({{"tutorial-hard", 12345}}));
        FlxG::save.data.set("weekCompleted", Dynamic::object({{"week1", true}}));
        // The path is taken while the slot is still bound, as it is needed after the close.
        auto file = FlxG::save.filePath();
        FlxG::save.close(); // flushes
        std::string text = talvi::files::readFile(file).value();
        auto at = text.find("\"framerate\":144");
        // Guards the replacement below: if the number were written in another form, nothing would
        // be damaged and the test would prove nothing.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view("\"framerate\":144").size(), std::string("\"framerate\":") + bad);
        ASSERT_TRUE(talvi::files::writeAtomic(file, text));

        std::vector<std::string> lines;
        // Installed before bind, so lines traced while the slot is read are caught as well as
        // those from loadPrefs.
        auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
        ClientPrefs::resetToDefaults();
        FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
        ClientPrefs::loadPrefs();
        talvi::setTraceSink(old);
        EXPECT_TRUE(ClientPrefs::downScroll) << bad;
        // The unreadable value counts as not stored, so the default 60 remains instead of the
        // saved 144.
        EXPECT_EQ(ClientPrefs::framerate, 60) << bad;
        EXPECT_EQ(FlxG::save.data.get("songScores").get("tutorial-hard"), Dynamic(12345)) << bad;
        EXPECT_TRUE(FlxG::save.data.get("weekCompleted").get("week1").asBool()) << bad;
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find("\"framerate\" cannot be read"), std::string::npos) << lines[0];
        // The two files are the settings slot and the controls slot; a third would mean the
        // damaged one had been copied or moved away.
        EXPECT_EQ(talvi::files::listDirectory(file.parent_path()).size(), 2u) << bad; // nothing set aside
    }
}
