/*
 * Builds single options without a menu and checks how they read, convert and print a setting. An
 * option finds its ClientPrefs field by name and takes, in order, a label, a description, that
 * field name, a type word, a default and a list of choices. The type word steers the default, the
 * presets and the shown text, and its exact spelling matters when the option is built. The
 * settings are static, so the fixture resets them around each test.
 */
#include "OptionsFixture.h"

#include "app/GameClasses.h"
#include "engine/dyn/Reflect.h"
#include "options/OptionsState.h"
#include "shell/Option.h"

using options::Option;
using talvi::Dynamic;

namespace {
// Resets on both sides: before, so that a test does not depend on what ran earlier, and after, so
// that its values do not reach other suites.
struct Reset : ::testing::Test {
    void SetUp() override { talvi::test::resetGameState(); }
    void TearDown() override { talvi::test::resetGameState(); }
};
using OptionEntry = Reset;
} // namespace

TEST_F(OptionEntry, TypeWordsNormaliseButKeepTheirStoredSpelling) {
    // Case and outer spaces are ignored in recognising a word. A full name such as "Float" or "
    // INT " then stays as written, while a short or longer form is replaced: " fl " becomes
    // "float" and "INTEGER" becomes "int". Anything else, even an empty word, reads as "bool".
    const std::pair<const char*, const char*> cases[] = {
        {"INTEGER", "int"},  {" fl ", "float"},        {"Str", "string"}, {"percent", "percent"},
        {" INT ", " INT "},  {"Float", "Float"},       {"weird", "bool"}, {"", "bool"},
        {"boolean", "bool"}, {"  string", "  string"},
    };
    for (const auto& [stored, read] : cases) {
        Option option("Row", "", "lowQuality");
        option.setRawType(stored);
        EXPECT_EQ(option.get_type(), read) << '"' << stored << '"';
        // Has to come after get_type(), because it is that call which writes the result back.
        EXPECT_EQ(option.rawType(), read) << "the result is stored back";
    }
}

TEST_F(OptionEntry, DefaultsComeFromTheTypeAsPassed) {
    // The default is chosen by comparing the type word exactly as passed, so "INT" finds none here
    // although get_type() would accept it.
    struct Case {
        const char* type;
        Dynamic expected;
    } cases[] = {
        {"bool", false},
        {"int", 0},
        {"float", 0},
        {"percent", 1},
        {"string", ""},
        {"INT", Option::NULL_DEFAULT}, // not normalised before the choice
        {"whatever", Option::NULL_DEFAULT},
    };
    for (const auto& c : cases) {
        Option option("Row", "", "noSuchSetting", std::string(c.type));
        EXPECT_EQ(option.defaultValue, c.expected) << c.type;
    }
    // With choices given, a string option without a default takes the first choice in place of the
    // empty text.
    Option choices("Time Bar:", "", "noSuchSetting", std::string("string"), Dynamic(),
                   std::vector<std::string>{"Time Left", "Time Elapsed"});
    EXPECT_EQ(choices.defaultValue, Dynamic("Time Left"));
    // A missing type counts as "bool", which also gives the default false.
    Option absent("Row", std::nullopt, "noSuchSetting", std::nullopt);
    EXPECT_EQ(absent.description, "");
    EXPECT_EQ(absent.rawType(), "bool");
    EXPECT_EQ(absent.defaultValue, Dynamic(false));
}

TEST_F(OptionEntry, PercentPresetsOnlyForTheExactWord) {
    Option percent("Alpha", "", "healthBarAlpha", std::string("percent"));
    EXPECT_EQ(percent.displayFormat, "%v%");
    EXPECT_EQ(percent.changeValue, Dynamic(0.01));
    EXPECT_EQ(percent.minValue, Dynamic(0));
    EXPECT_EQ(percent.maxValue, Dynamic(1));
    EXPECT_DOUBLE_EQ(percent.scrollSpeed, 0.5);
    EXPECT_EQ(percent.decimals, 2);
    // In capitals the word misses the presets: no limits, a plain format and a scroll speed of 50
    // where "percent" gets 0.5.
    Option shouted("Alpha", "", "healthBarAlpha", std::string("PERCENT"));
    EXPECT_EQ(shouted.displayFormat, "%v");
    EXPECT_TRUE(shouted.minValue.isNull());
    EXPECT_DOUBLE_EQ(shouted.scrollSpeed, 50);
}

TEST_F(OptionEntry, ASettingThatHoldsAValueKeepsIt) {
    ClientPrefs::lowQuality = true;
    // The default passed is false, yet the setting stays true: building an option does not
    // overwrite a value that is there.
    Option low("Low Quality", "", "lowQuality", std::string("bool"), false);
    EXPECT_TRUE(ClientPrefs::lowQuality);
    EXPECT_EQ(low.getValue(), Dynamic(true));
}

TEST_F(OptionEntry, ChoicesFindTheCurrentValueByExactText) {
    const std::vector<std::string> choices = {"Time Left", "Time Elapsed", "Song Name", "Disabled"};
    ClientPrefs::timeBarType = "Song Name";
    EXPECT_EQ(Option("T", "", "timeBarType", std::string("string"), Dynamic(), choices).curOption, 2);
    // Differs in case alone, so nothing matches and the index falls back to 0.
    ClientPrefs::timeBarType = "song name";
    EXPECT_EQ(Option("T", "", "timeBarType", std::string("string"), Dynamic(), choices).curOption, 0);
}

TEST_F(OptionEntry, ValuesKeepTheSettingsKind) {
    Option framerate("Framerate", "", "framerate", std::string("int"), 60);
    // A float written to an int setting arrives as an int, and the 9 written below to a float
    // setting reads back as a float. The field decides the kind, not the value passed.
    framerate.setValue(120.0);
    EXPECT_EQ(ClientPrefs::framerate, 120);
    EXPECT_TRUE(framerate.getValue().isInt());
    Option frames("Safe Frames", "", "safeFrames", std::string("float"), 10);
    frames.setValue(9);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 9);
    EXPECT_TRUE(frames.getValue().isFloat());
    Option bar("Time Bar:", "", "timeBarType", std::string("string"), "Time Left");
    bar.setValue("Disabled");
    EXPECT_EQ(ClientPrefs::timeBarType, "Disabled");
}

TEST_F(OptionEntry, AnUnknownSettingTracesOnceReadsNullAndWritesNothing) {
    std::vector<std::string> traces;
    // The sink holds a reference to the local list, so it has to be removed before the test ends.
    // That is done ahead of the ASSERT, which could leave the function early.
    talvi::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    Option stray("Stray", "", "noSuchSetting", std::string("int"), 5);
    EXPECT_TRUE(stray.getValue().isNull());
    stray.setValue(7);
    EXPECT_TRUE(stray.getValue().isNull());
    talvi::setTraceSink(nullptr);
    // Building, two reads and a write together log a single line, so the trace does not repeat
    // with each use.
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("noSuchSetting"), std::string::npos);
}

TEST_F(OptionEntry, ShownTextFillsValueAndDefault) {
    struct Case {
        const char* variable;
        const char* type;
        Dynamic value;
        Dynamic defaultValue;
        // %v stands for the value and %d for the default, replaced wherever they occur. A percent
        // value is multiplied by 100, so 0.35 shows 35, but the default is left as it is. Rounding
        // hides binary leftovers: 0.1 + 0.2 is slightly above 0.3 and still shows "0.3".
        const char* format; // null: the type's own
        const char* shown;
    } cases[] = {
        {"healthBarAlpha", "percent", 0.35, 1, nullptr, "35%"},
        {"healthBarAlpha", "percent", 1.0, 1, nullptr, "100%"},
        {"healthBarAlpha", "percent", 0.3, 1, "%v of %d", "30 of 1"}, // the default is not scaled
        {"framerate", "int", 60, 60, "%v FPS", "60 FPS"},
        {"ratingOffset", "int", -30, 0, "%vms", "-30ms"},
        {"safeFrames", "float", 10.0, 10, nullptr, "10"},
        {"safeFrames", "float", 0.1 + 0.2, 10, nullptr, "0.3"},
        {"sickWindow", "int", 45, 45, "%v (default %d) %v", "45 (default 45) 45"},
    };
    for (const auto& c : cases) {
        Option option("Row", "", c.variable, std::string(c.type), c.defaultValue);
        // The value is written after building the option, so it differs from the default where the
        // case needs it to.
        option.setValue(c.value);
        if (c.format) option.displayFormat = c.format;
        EXPECT_EQ(option.shownText(), c.shown) << c.variable << " " << c.value.toString();
    }
}

TEST_F(OptionEntry, TheMenusStaticsAreReachableByName) {
    // Fills the table that the lookups by class path read, so it has to run before them.
    registerGameClasses();
    struct Case {
        const char* classPath;
        const char* field;
        Dynamic expected;
    } cases[] = {
        {"options.OptionsState", "curSelected", 0},
        {"options.NotesSubState", "typeSelected", 0},
        {"options.ControlsSubState", "curSelected", -1},
        {"options.ControlsSubState", "defaultKey", "Reset to Default Keys"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvi::getClassPath(c.classPath, c.field), c.expected) << c.classPath << "." << c.field;
    // Writing by name must change the C++ static itself and not a copy, which the direct read
    // below confirms.
    talvi::setClassPath("options.OptionsState", "curSelected", 3);
    EXPECT_EQ(options::OptionsState::curSelected, 3);
}
