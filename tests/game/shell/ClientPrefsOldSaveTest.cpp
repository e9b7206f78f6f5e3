/*
 * Loads a pair of stored save slots through ClientPrefs and checks both directions: each stored
 * value reaches its static, and saving again reproduces the same bytes. The fixture copies the two
 * files into the storage folder before binding, so every test starts from a freshly read slot.
 * Loading also pushes some values on into FlxG, FlxGraphic and TitleState, which the first test
 * checks alongside the preferences themselves.
 */
#include "GameState.h"
#include "SaveHome.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "engine/sys/StoragePaths.h"
#include "menus/Achievements.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

using talvi::Dynamic;
namespace fs = std::filesystem;

// saves/ holds both slots as an earlier build wrote them, every setting off its default: a player's
// save must keep reading the same and be written back byte for byte.
namespace {
struct OldSave : ::testing::Test {
    // A member is destroyed after TearDown has run, so the slot is closed while this home still
    // exists.
    shelltest::SaveHome home;
    fs::path fixtures = fs::path(TALVI_FIXTURES_DIR) / "saves";
    fs::path slots;

    // The order matters: the first bind settles where storageRoot() points, the close lets go of
    // that slot, and only then are the files copied in. The second bind is the one that reads
    // them; copying after it would leave the tests looking at an empty slot.
    void SetUp() override {
        talvi::test::resetGameState();
        FlxG::save.close();
        // Deliberately neither the default 60 nor the stored 144, so a rate of 144 after loading
        // can only come from the slot.
        FlxG::setUpdateFramerate(120);
        FlxG::setDrawFramerate(120);
        FlxG::sound.volume = 1;
        FlxG::sound.muted = false;
        FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH); // fixes the storage folder
        FlxG::save.close();
        slots = talvi::storageRoot() / ClientPrefs::SAVE_PATH;
        fs::create_directories(slots);
        fs::copy_file(fixtures / "kovar", slots / "kovar", fs::copy_options::overwrite_existing);
        fs::copy_file(fixtures / "controls_v2", slots / "controls_v2", fs::copy_options::overwrite_existing);
        FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
    }
    void TearDown() override {
        FlxG::save.close();
        talvi::test::resetGameState();
        // Loading changes the volume and the mute flag, so both are put back here for whatever
        // test runs next.
        FlxG::sound.volume = 1;
        FlxG::sound.muted = false;
    }
    // An unreadable file turns into a marker text, so the comparison fails with a visible message
    // instead of throwing.
    static std::string text(const fs::path& p) { return talvi::files::readFile(p).value_or("<missing>"); }
};
} // namespace

TEST_F(OldSave, EverySettingReadsBack) {
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::middleScroll);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(ClientPrefs::flashing);
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    EXPECT_FALSE(ClientPrefs::noteSplashes);
    EXPECT_TRUE(ClientPrefs::lowQuality);
    EXPECT_EQ(ClientPrefs::framerate, 144);
    // Loading has to apply the stored rate to the engine, not just keep it in the preference.
    EXPECT_EQ(FlxG::getUpdateFramerate(), 144);
    EXPECT_EQ(FlxG::getDrawFramerate(), 144);
    EXPECT_FALSE(ClientPrefs::camZooms);
    EXPECT_TRUE(ClientPrefs::hideHud);
    EXPECT_EQ(ClientPrefs::noteOffset, -35);
    EXPECT_EQ(ClientPrefs::arrowHSV,
              (std::vector<std::vector<int>>{{10, -20, 30}, {0, 0, 0}, {-180, 100, -100}, {5, 6, 7}}));
    EXPECT_TRUE(ClientPrefs::imagesPersist);
    EXPECT_TRUE(FlxGraphic::defaultPersist);
    EXPECT_FALSE(ClientPrefs::ghostTapping);
    EXPECT_EQ(ClientPrefs::timeBarType, "Song Name");
    EXPECT_FALSE(ClientPrefs::scoreZoom);
    EXPECT_TRUE(ClientPrefs::noReset);
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.35);
    EXPECT_EQ(ClientPrefs::comboOffset, (std::vector<int>{12, -7, 140, 3}));
    EXPECT_EQ(ClientPrefs::ratingOffset, -12);
    EXPECT_EQ(ClientPrefs::sickWindow, 40);
    EXPECT_EQ(ClientPrefs::goodWindow, 85);
    EXPECT_EQ(ClientPrefs::badWindow, 130);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 8);
    std::map<std::string, Dynamic> mods = {
        {"scrollspeed", 2.5}, {"songspeed", 1.0}, {"healthgain", 1.75}, {"healthloss", 0.5},
        {"instakill", true},  {"practice", true}, {"botplay", false},   {"opponentplay", true},
    };
    EXPECT_EQ(ClientPrefs::gameplaySettings, mods);
    // A whole number stored as 1.0 must come back as a float; as an integer it would be written
    // back differently.
    EXPECT_TRUE(ClientPrefs::gameplaySettings.at("songspeed").isFloat());
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 0.4);
    EXPECT_TRUE(FlxG::sound.muted);

    // Starts from the built-in table and changes the three rebound actions, so the comparison also
    // proves that the other actions kept their keys.
    auto keys = ClientPrefs::builtInKeyBinds();
    keys["note_left"] = {74, -1};
    keys["accept"] = {90, 13};
    keys["volume_mute"] = {96, 48};
    EXPECT_EQ(ClientPrefs::keyBinds, keys);
    // Both key lists are derived from the volume_mute binding {96, 48}.
    EXPECT_EQ(TitleState::muteKeys, (std::vector<int>{96, 48}));
    EXPECT_EQ(FlxG::sound.muteKeys, (std::vector<int>{96, 48}));

    // Never stored.
    EXPECT_TRUE(ClientPrefs::cursing);
    EXPECT_TRUE(ClientPrefs::violence);
    EXPECT_FALSE(ClientPrefs::keSustains);
    EXPECT_EQ(FlxG::save.data.get("henchmenDeath"), Dynamic(7));
}

TEST_F(OldSave, WrittenBackUnchanged) {
    ClientPrefs::loadPrefs();
    // saveSettings takes the achievements from these statics, so they must hold what the stored
    // slot holds; the 7 is the count the test above finds in the slot.
    Achievements::achievementsMap = {{"first_song", true}, {"week_nomiss", false}};
    Achievements::henchmenDeath = 7;
    ClientPrefs::saveSettings();
    // Compared before TearDown closes the slot, so saveSettings itself must have put both files on
    // disk.
    EXPECT_EQ(text(slots / "kovar"), text(fixtures / "kovar"));
    EXPECT_EQ(text(slots / "controls_v2"), text(fixtures / "controls_v2"));
}
