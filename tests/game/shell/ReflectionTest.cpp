/*
 * Reads and writes the game's statics, static functions and widget fields by name through the
 * reflection layer, and compares the outcome with the C++ variables themselves. Classes have to be
 * registered before a name can be looked up, so the fixture does that first. Writes land in the
 * real statics, which is why the state is reset around each test.
 */
#include "AtlasFixture.h"
#include "GameState.h"
#include "HeadlessGame.h"
#include "app/GameClasses.h"
#include "engine/dyn/Reflect.h"
#include "play/PlayState.h"
#include "shell/CheckboxThingie.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

namespace {
// registerGameClasses runs again for every test in the same process, so it has to tolerate
// repeated calls.
struct ByName : ::testing::Test {
    void SetUp() override {
        registerGameClasses();
        talvi::test::resetGameState();
    }
    void TearDown() override { talvi::test::resetGameState(); }
};
} // namespace

TEST_F(ByName, ClassStaticsReadAndWrite) {
    talvi::setClassPath("ClientPrefs", "downScroll", true);
    EXPECT_TRUE(ClientPrefs::downScroll);
    talvi::setClassPath("ClientPrefs", "framerate", 144.0); // a whole float into an Int setting
    EXPECT_EQ(ClientPrefs::framerate, 144);
    talvi::setClassPath("ClientPrefs", "timeBarType", "Disabled");
    EXPECT_EQ(ClientPrefs::timeBarType, "Disabled");
    EXPECT_EQ(talvi::getClassPath("ClientPrefs", "sickWindow"), Dynamic(45));
    // The path goes on past the static into the map it holds, here to one entry of
    // gameplaySettings.
    EXPECT_EQ(talvi::getClassPath("ClientPrefs", "gameplaySettings.botplay"), Dynamic(false));
    // Lists compare by reference, so the key codes are compared through their text.
    EXPECT_EQ(talvi::getClassPath("ClientPrefs", "keyBinds.note_left").toString(), "[65,37]");
    talvi::setClassPath("Conductor", "songPosition", 1234.5);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 1234.5);
    talvi::setClassPath("Paths", "currentModDirectory", "MyMod");
    EXPECT_EQ(Paths::currentModDirectory, "MyMod");
    EXPECT_EQ(talvi::getClassPath("CoolUtil", "difficulties.length"), Dynamic(3));
    EXPECT_EQ(talvi::getClassPath("PlayState", "storyDifficulty"), Dynamic(1));
    EXPECT_EQ(talvi::getClassPath("PlayState", "daPixelZoom"), Dynamic(6.0));
    EXPECT_EQ(talvi::getClassPath("ChartingState", "noteTypeList.length"), Dynamic(8));
    // The class answers both to its bare name, as in the line above, and to the name with its
    // package in front.
    EXPECT_EQ(talvi::getClassPath("editors.ChartingState", "GRID_SIZE"), Dynamic(40));
    talvi::setClassPath("FlxTransitionableState", "skipNextTransIn", true);
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    FlxTransitionableState::skipNextTransIn = false;
    // One entry whose first member is 32. The checks below go through the list, then the element,
    // then its stepTime field, so structs held in a C++ vector must be readable by name too.
    Conductor::bpmChangeMap = {{32, 4800, 200}};
    EXPECT_EQ(talvi::getClassPath("Conductor", "bpmChangeMap.length"), Dynamic(1));
    EXPECT_EQ(talvi::getIndex(talvi::getClassPath("Conductor", "bpmChangeMap"), 0).toString().empty(), false);
    EXPECT_EQ(
        talvi::getField(talvi::getIndex(talvi::getClassPath("Conductor", "bpmChangeMap"), 0), "stepTime"),
        Dynamic(32));
    Conductor::bpmChangeMap.clear();
}

// The built-in bindings can be replaced by name and set back to none.
TEST_F(ByName, DefaultKeysWritable) {
    // The object of arrays is converted into a map of int vectors. The null value written further
    // down empties the optional itself, which is not the same as storing an empty map.
    talvi::setClassPath("ClientPrefs", "defaultKeys",
                        Dynamic::object({{"accept", Dynamic::array({32, 13})}}));
    ASSERT_TRUE(ClientPrefs::defaultKeys.has_value());
    EXPECT_EQ(ClientPrefs::defaultKeys->at("accept"), (std::vector<int>{32, 13}));
    talvi::setClassPath("ClientPrefs", "defaultKeys", Dynamic());
    EXPECT_FALSE(ClientPrefs::defaultKeys.has_value());
}

TEST_F(ByName, StaticFunctions) {
    // classValue turns a name into the class as a value, so a static function is called on it as a
    // method would be on an object.
    auto call = [](const char* cls, const char* name, std::initializer_list<Dynamic> args) {
        std::vector<Dynamic> v(args);
        return talvi::callMethod(talvi::classValue(cls), name, v);
    };
    EXPECT_EQ(call("Paths", "formatToSongPath", {"Night Duel"}), Dynamic("night-duel"));
    // The note may be null. A difference of 100 is past the default sick window of 45 and inside
    // the default bad window of 135.
    EXPECT_EQ(call("Conductor", "judgeNote", {Dynamic(), 100}), Dynamic("bad"));
    EXPECT_EQ(call("CoolUtil", "getDifficultyFilePath", {2}), Dynamic("-hard"));
    EXPECT_EQ(call("Highscore", "formatSong", {"A B", 0}), Dynamic("a-b-easy"));
    // The -1 entry is dropped from the copy, leaving [55].
    EXPECT_EQ(call("ClientPrefs", "copyKey", {Dynamic::array({55, -1})}).toString(), "[55]");
    call("Conductor", "changeBPM", {150});
    // At 150 beats per minute a beat lasts 60000 / 150 = 400 ms, and a quarter of that is a step
    // of 100 ms. The tempo is static, so it is set back to 100 afterwards.
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
    Conductor::changeBPM(100);
}

TEST_F(ByName, WidgetFieldsAndSetters) {
    talvi::test::TempWorkDir dir;
    // The sheet has to be on disk before the checkbox is built, because its animations come from
    // these frame names.
    shelltest::writeAtlas(dir, "checkboxanim",
                          {{"checkbox0", {10, 10}},
                           {"checkbox anim reverse", {10, 10}},
                           {"checkbox anim0", {10, 10}},
                           {"checkbox finish", {10, 10}}});
    talvi::test::HeadlessGame game;
    auto box = std::make_shared<CheckboxThingie>();
    // The Dynamic shares ownership of the box, so a write through ref shows up in box.
    Dynamic ref(box);
    talvi::setField(ref, "daValue", true); // runs the setter
    // A plain write to the value would have left the animation alone; "checking" proves that the
    // setter ran.
    EXPECT_EQ(box->animation.name(), "checking");
    EXPECT_EQ(talvi::getField(ref, "daValue"), Dynamic(true));
    EXPECT_EQ(talvi::getField(ref, "offsetX"), Dynamic(0.0));
    // An unknown name throws instead of quietly adding a field.
    EXPECT_THROW(talvi::setField(ref, "noSuchField", 1), talvi::ReflectError);
    Paths::destroyLoadedImages(true);
}
