/*
 * Drives the gameplay-changers menu and its option objects and checks what ends up in the settings
 * map, in the row texts, in the sound list and in the save. The first two tests build
 * GameplayOption objects without a game; the rest go through ChangersTest, which opens the
 * substate over a MusicBeatState and injects keys. ClientPrefs::gameplaySettings is the state they
 * share: tests seed it before the option or screen is built, then read it back after the keys.
 * Sounds are counted from the live sound list, so waiting for earlier ones to end is part of
 * several tests.
 */
#include "MenuFixture.h"

#include "engine/save/FlxSave.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/GameplayOption.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"

using talvi::Dynamic;

// Each pair is a stored type text and the kind it should read as. "fl" reads as "float", while "
// Float " comes back with its spaces and capital untouched, and both "weird" and the empty text
// fall back to "bool".
TEST(GameplayOptionType, TypeTextsReadAsKnownKinds) {
    const std::pair<const char*, const char*> cases[] = {
        {"fl", "float"},        {"integer", "int"}, {"str", "string"}, {" Float ", " Float "},
        {"percent", "percent"}, {"weird", "bool"},  {"", "bool"},
    };
    for (const auto& [stored, read] : cases) {
        // The settings map outlives the loop pass, so the key is dropped to give each option the
        // same start with nothing stored.
        ClientPrefs::gameplaySettings.erase("t");
        GameplayOption option("T", "t", "bool");
        option.setRawType(stored);
        EXPECT_EQ(option.get_type(), read) << stored;
    }
    // These two tests have no fixture that resets the static settings, so they put the defaults
    // back themselves.
    ClientPrefs::resetToDefaults();
}

TEST(GameplayOptionType, ConstructorDefaultsByType) {
    // With no stored value the constructor has to write its own default, which is why at("pct")
    // finds 1 two checks later.
    ClientPrefs::gameplaySettings.erase("pct");
    GameplayOption percent("P", "pct", "percent");
    EXPECT_EQ(percent.defaultValue, Dynamic(1));
    EXPECT_EQ(ClientPrefs::gameplaySettings.at("pct"), Dynamic(1));
    EXPECT_EQ(percent.displayFormat, "%v%");
    EXPECT_DOUBLE_EQ(percent.changeValue.asFloat(), 0.01);
    EXPECT_EQ(percent.minValue, 0);
    EXPECT_EQ(percent.maxValue, 1);
    EXPECT_DOUBLE_EQ(percent.scrollSpeed, 0.5);
    EXPECT_EQ(percent.decimals, 2);
    // A stored value beats the default when the current choice is found: "b" sits at index 1 of
    // {"a", "b"}, so curOption is 1 although the default is the first choice, "a".
    ClientPrefs::gameplaySettings["choice"] = "b";
    GameplayOption choice("C", "choice", "string", Dynamic(GameplayOption::NO_DEFAULT),
                          std::vector<std::string>{"a", "b"});
    EXPECT_EQ(choice.defaultValue, Dynamic("a"));
    EXPECT_EQ(choice.curOption, 1);
    EXPECT_EQ(GameplayOption("B", "b1").defaultValue, Dynamic(false));
    EXPECT_EQ(GameplayOption("I", "i1", "int").defaultValue, Dynamic(0));
    ClientPrefs::resetToDefaults();
}

class ChangersTest : public MenuTest {
  public:
    // Opens the substate and hands it back. The save, the skipped transition and the controls are
    // set up around the host's start, and one frame lets the host take the substate in. With
    // waitOut, six more frames pass the opening stretch in which accept, left, right and reset are
    // ignored; pass false to test that stretch itself.
    std::shared_ptr<GameplayChangersSubstate> open(bool waitOut = true) {
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        host = start<MusicBeatState>();
        bindControls();
        host->openSubState(std::make_shared<GameplayChangersSubstate>());
        frames(1);
        auto sub = std::dynamic_pointer_cast<GameplayChangersSubstate>(host->subState);
        if (waitOut) frames(6);
        return sub;
    }
    // Uses at() so that a name missing from the map fails the test instead of quietly adding an
    // entry.
    static double value(const char* name) { return ClientPrefs::gameplaySettings.at(name).asFloat(); }
    static std::string text(const GameplayChangersSubstate& s, int row) {
        return s.optionsArray[size_t(row)]->get_text().value_or("?");
    }
    std::shared_ptr<MusicBeatState> host;
};

// A tap moves a row by 0.1 and is held at the bounds: 1 becomes 1.1, 3 stays 3 on the right,
// health gain goes from 0.1 to 0, and health loss cannot go below 0.5.
TEST_F(ChangersTest, TappedStepsStayInTheirRange) {
    struct Case {
        int row;
        const char* variable;
        double start;
        int key;
        double expected;
        const char* shown;
    } cases[] = {
        {0, "scrollspeed", 1, FlxKey::RIGHT, 1.1, "1.1X"},
        {0, "scrollspeed", 3, FlxKey::RIGHT, 3, "3X"},
        {1, "healthgain", 0.1, FlxKey::LEFT, 0, "0X"},
        {2, "healthloss", 0.5, FlxKey::LEFT, 0.5, "0.5X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " from " + std::to_string(c.start));
        // Gives each case a new game and folder within one test. The pair must stay in this order:
        // gtest's own SetUp precedes the first TearDown, and its own TearDown follows the last
        // SetUp.
        TearDown();
        SetUp();
        ClientPrefs::gameplaySettings[c.variable] = c.start;
        auto sub = open();
        for (int i = 0; i < c.row; ++i)
            press(FlxKey::DOWN);
        // Moving down the rows plays the same scrollMenu sound, so half a second passes to leave
        // the list empty. The count of 1 below then belongs to the left or right press alone.
        frames(30); // the selection sounds end
        press(c.key);
        EXPECT_DOUBLE_EQ(value(c.variable), c.expected);
        EXPECT_EQ(text(*sub, c.row), c.shown);
        EXPECT_EQ(sounds("scrollMenu"), 1) << "a press sounds even at a bound";
    }
}

TEST_F(ChangersTest, HoldingClimbsAfterHalfASecond) {
    auto sub = open();
    frames(30);
    down(FlxKey::RIGHT);
    frames(1);
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 1.1);
    wait(0.45);
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 1.1);
    wait(0.5);
    double climbing = value("scrollspeed");
    EXPECT_GT(climbing, 1.5);
    EXPECT_LT(climbing, 2.0);
    // The climb adds small amounts per frame, yet the stored value must already be rounded to one
    // decimal; rounding it again changes nothing.
    EXPECT_DOUBLE_EQ(climbing, GameplayChangersSubstate::roundHalfUp(climbing, 1));
    EXPECT_EQ(text(*sub, 0), talvi::floatToString(climbing) + "X");
    wait(2);
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 3);
    // The sound of the press ended long ago and the climb adds none, so the 1 counted after the
    // release can come only from the release.
    EXPECT_EQ(sounds("scrollMenu"), 0);
    up(FlxKey::RIGHT);
    frames(1);
    EXPECT_EQ(sounds("scrollMenu"), 1) << "a long hold sounds on release";
    EXPECT_DOUBLE_EQ(sub->holdTime, 0);
}

TEST_F(ChangersTest, AShortTapSoundsOnlyOnThePress) {
    auto sub = open();
    frames(30);
    down(FlxKey::RIGHT);
    frames(1);
    // The press sound is still in the list two frames later, so a release that also sounded would
    // raise the count to 2.
    EXPECT_EQ(sounds("scrollMenu"), 1);
    up(FlxKey::RIGHT);
    frames(1);
    EXPECT_EQ(sounds("scrollMenu"), 1);
}

TEST_F(ChangersTest, BoolRowsToggleOnAcceptOnly) {
    auto sub = open();
    // Four steps down from row 0 reach row 4, whose checkbox carries the same number as its ID.
    for (int i = 0; i < 4; ++i)
        press(FlxKey::DOWN);
    EXPECT_EQ(sub->curOption->name, "Practice Mode");
    press(FlxKey::RIGHT);
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::gameplaySettings.at("practice"), Dynamic(false));
    press(FlxKey::ENTER);
    EXPECT_EQ(ClientPrefs::gameplaySettings.at("practice"), Dynamic(true));
    for (auto& box : sub->checkboxGroup->members) {
        if (box->ID == 4) {
            EXPECT_TRUE(box->daValue());
        }
    }
}

TEST_F(ChangersTest, ResetRestoresEveryRow) {
    // One number and one bool are moved off their defaults before opening, so the reset is seen to
    // reach both kinds of row and rows that are not selected.
    ClientPrefs::gameplaySettings["scrollspeed"] = 2.5;
    ClientPrefs::gameplaySettings["botplay"] = true;
    auto sub = open();
    frames(30);
    press(FlxKey::R);
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 1);
    EXPECT_EQ(ClientPrefs::gameplaySettings.at("botplay"), Dynamic(false));
    EXPECT_EQ(text(*sub, 0), "1X");
    EXPECT_EQ(sounds("cancelMenu"), 1);
}

// Keys are sent with down, one frame and up, because press() spends two frames on each key. One
// frame has passed on opening; the three ignored keys and DOWN take four more, and ESCAPE follows
// directly.
TEST_F(ChangersTest, OnlyMovesAndBackActInTheFirstFiveFrames) {
    auto sub = open(false);
    for (int key : {FlxKey::ENTER, FlxKey::RIGHT, FlxKey::R}) {
        down(key);
        frames(1);
        up(key);
    }
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 1);
    down(FlxKey::DOWN);
    frames(1);
    up(FlxKey::DOWN);
    EXPECT_EQ(sub->curSelected, 1);
    down(FlxKey::ESCAPE);
    frames(1);
    up(FlxKey::ESCAPE);
    // One more frame lets the host drop the closed substate.
    frames(1);
    EXPECT_FALSE(host->subState);
}

TEST_F(ChangersTest, BackSavesTheValues) {
    auto sub = open();
    press(FlxKey::RIGHT);
    press(FlxKey::ESCAPE);
    EXPECT_FALSE(host->subState);
    EXPECT_EQ(sounds("cancelMenu"), 1);
    // A second FlxSave bound to the same name and path reads what was stored, apart from the
    // object the game holds. The value is the default 1 plus one step.
    FlxSave check;
    check.bind("kovar", "dravemoss");
    EXPECT_EQ(check.data.get("gameplaySettings").get("scrollspeed"), Dynamic(1.1));
}

// A text where a number belongs is reported in the trace and replaced by the default, so the next
// step counts from 1 and stores 1.1.
TEST_F(ChangersTest, AStoredValueOfTheWrongKindReadsAsTheDefault) {
    ClientPrefs::gameplaySettings["scrollspeed"] = "fast";
    auto sub = open();
    EXPECT_EQ(text(*sub, 0), "1X");
    EXPECT_TRUE(traced("gameplay setting scrollspeed holds fast"));
    press(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(value("scrollspeed"), 1.1);
}

// Percent values are shown times 100, so 0.5 reads 50. The %d part takes the default as it is,
// which gives "25% of 1" and not "of 100".
TEST_F(ChangersTest, ValueTextsOfPercentAndDefaultFormats) {
    auto sub = open();
    struct Case {
        Dynamic stored;
        const char* format;
        const char* shown;
    } cases[] = {
        {Dynamic(0.5), "%v%", "50%"},
        {Dynamic(1), "%v%", "100%"},
        {Dynamic(0.25), "%v% of %d", "25% of 1"},
    };
    for (const auto& c : cases) {
        ClientPrefs::gameplaySettings["pct"] = c.stored;
        GameplayOption option("P", "pct", "percent");
        option.displayFormat = c.format;
        // The option belongs to no row of the menu, so it needs a text child of its own for
        // updateTextFrom to write to and get_text to read.
        option.setChild(std::make_shared<AttachedText>("", 0, 0, true, 0.8));
        sub->updateTextFrom(option);
        EXPECT_EQ(option.get_text(), std::optional<std::string>(c.shown)) << c.format;
    }
}
