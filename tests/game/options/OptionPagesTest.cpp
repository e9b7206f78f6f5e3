/*
 * Opens the three settings pages as complete menus and checks that a key press reaches the saved
 * setting, the text on the row and whatever the row's handler controls, such as frame rates or the
 * FPS counter. A page keeps its options in optionsArray, and the row at the same index in
 * grpOptions shows each one. The tests name rows by that index, so a change in the order of a
 * page's table must be carried into them. Numbers step once on a press and run on after half a
 * second of holding.
 */
#include "OptionsFixture.h"

#include "app/Main.h"
#include "content/Character.h"
#include "engine/display/FPS.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxText.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/VisualsUISubState.h"
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/DiscordClient.h"
#include "shell/Paths.h"

using namespace options;
using talvi::Dynamic;

namespace {
std::string shown(const BaseOptionsMenu& page, int row) {
    // A row without a value text reads as "?", so a wrong row number shows up in the failed
    // comparison.
    return page.optionsArray[size_t(row)]->get_text().value_or("?");
}
// Position of "Framerate" in the graphics page's table, counted from 0.
constexpr int FRAMERATE_ROW = 2;
} // namespace

class OptionPages : public OptionsTest {
  public:
    void TearDown() override {
        // The counter is a static shared pointer; letting it go here keeps one test's counter out
        // of the next.
        Main::fpsVar.reset();
        OptionsTest::TearDown();
    }
    // Moves down from wherever the selection is. The count equals the row number only on a page
    // just opened, which starts at row 0.
    void select(int downs) {
        for (int i = 0; i < downs; ++i)
            press(FlxKey::DOWN);
    }
};

TEST_F(OptionPages, EveryPageBuildsItsTableInOrder) {
    struct Case {
        // The pages are different types and open() is a template, so each case wraps its own call
        // and returns the common base.
        std::function<std::shared_ptr<BaseOptionsMenu>(OptionPages&)> open;
        const char* presence;
        std::vector<std::string> names;
    } cases[] = {
        {[](OptionPages& t) { return t.open<VisualsUISubState>(); },
         "Visuals & UI Settings Menu",
         {"Note Splashes", "Hide HUD", "Time Bar:", "Flashing Lights", "Camera Zooms",
          "Score Text Zoom on Hit", "Health Bar Transparency", "FPS Counter"}},
        {[](OptionPages& t) { return t.open<GraphicsSettingsSubState>(); },
         "Graphics Settings Menu",
         {"Low Quality", "Anti-Aliasing", "Framerate", "Persistent Cached Data"}},
        {[](OptionPages& t) { return t.open<GameplaySettingsSubState>(); },
         "Gameplay Settings Menu",
         {"Downscroll", "Middlescroll", "Ghost Tapping", "Disable Reset Button", "Rating Offset",
          "Sick! Hit Window", "Good Hit Window", "Bad Hit Window", "Safe Frames"}},
    };
    for (auto& c : cases) {
        TearDown();
        SetUp();
        auto page = c.open(*this);
        SCOPED_TRACE(c.presence);
        EXPECT_EQ(DiscordClient::lastPresence.details, c.presence);
        // Stops the test on a wrong count, as the loops below index both lists up to the expected
        // length.
        ASSERT_EQ(page->optionsArray.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(page->optionsArray[i]->name, c.names[i]);
        EXPECT_EQ(page->curOption, page->optionsArray[0]);
        // Bool rows have a box, the others a value text 80 pixels left of them.
        for (size_t i = 0; i < c.names.size(); ++i) {
            auto& row = page->grpOptions->members[i];
            bool isBool = page->optionsArray[i]->get_type() == "bool";
            EXPECT_DOUBLE_EQ(row->x, isBool ? 300 : 220) << c.names[i];
            EXPECT_EQ(page->optionsArray[i]->child != nullptr, !isBool) << c.names[i];
        }
    }
}

TEST_F(OptionPages, VisualsOpensOnSplashesWithPercentTransparency) {
    auto page = open<VisualsUISubState>();
    EXPECT_EQ(page->descText->text(), "If unchecked, hitting \"Sick!\" notes won't show particles.");
    EXPECT_EQ(shown(*page, 6), "100%");
    select(6);
    quiet();
    press(FlxKey::LEFT);
    // One press moves the value by 0.1, which the text shows as ten percent.
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.9);
    EXPECT_EQ(shown(*page, 6), "90%");
    EXPECT_EQ(sounds("scrollMenu"), 1);
    // Seven presses bring 0.9 down to the lower limit of 0.2; the other three must change nothing.
    for (int i = 0; i < 10; ++i)
        press(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(ClientPrefs::healthBarAlpha, 0.2);
    EXPECT_EQ(shown(*page, 6), "20%");
    // Held, it runs at 1.6 units a second once half a second has passed.
    down(FlxKey::RIGHT);
    frames(1);
    wait(0.75);
    // The press itself gives 0.2 + 0.1 = 0.3. Of the 0.75 seconds held, 0.25 are left to run after
    // the pause, adding 1.6 * 0.25 = 0.4 for about 0.7.
    EXPECT_NEAR(ClientPrefs::healthBarAlpha, 0.3 + 1.6 * 0.25, 0.07);
    up(FlxKey::RIGHT);
    frames(1);
}

TEST_F(OptionPages, FramerateStepsHoldsAndStopsAtItsLimits) {
    auto page = open<GraphicsSettingsSubState>();
    select(FRAMERATE_ROW);
    quiet();
    // The setting already stands at its minimum of 60, so LEFT has no effect.
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(shown(*page, FRAMERATE_ROW), "60 FPS");
    quiet();
    down(FlxKey::RIGHT);
    frames(1);
    EXPECT_EQ(ClientPrefs::framerate, 61);
    wait(0.45);
    EXPECT_EQ(ClientPrefs::framerate, 61) << "no repeat before half a second";
    // About 1.5 seconds held in all: half a second of pause and one second at 50 a second, so 61 +
    // 50 = 111.
    wait(1.05);
    EXPECT_NEAR(ClientPrefs::framerate, 61 + 50, 2);
    EXPECT_EQ(shown(*page, FRAMERATE_ROW), std::to_string(ClientPrefs::framerate) + " FPS");
    // Four more seconds would add 200 and pass 300, so the value has to stop at 240.
    wait(4);
    EXPECT_EQ(ClientPrefs::framerate, 240);
    EXPECT_EQ(sounds("scrollMenu"), 0) << "the run itself is silent";
    up(FlxKey::RIGHT);
    frames(1);
    EXPECT_EQ(sounds("scrollMenu"), 1) << "the release after a run sounds once";
    EXPECT_DOUBLE_EQ(page->holdTime, 0);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 240);
    EXPECT_EQ(FlxG::getDrawFramerate(), 240);
}

TEST_F(OptionPages, FramerateRaisesTheUpdateRateFirstAndLowersTheDrawRateFirst) {
    auto page = open<GraphicsSettingsSubState>();
    select(FRAMERATE_ROW);
    // Drops anything logged while opening, so the last check sees just the two changes.
    traces.clear();
    // Both rates stand at 60. Setting the draw rate to 61 first would put it above the update rate
    // for a moment and log the warning. On the way down, lowering the update rate first would do
    // the same.
    press(FlxKey::RIGHT);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 61);
    EXPECT_EQ(FlxG::getDrawFramerate(), 61);
    press(FlxKey::LEFT);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 60);
    EXPECT_EQ(FlxG::getDrawFramerate(), 60);
    EXPECT_FALSE(traced("may not exceed")) << "neither change passes the draw rate over the update rate";
}

TEST_F(OptionPages, SafeFramesStepsByATenthAndShowsWholeValuesPlain) {
    auto page = open<GameplaySettingsSubState>();
    press(FlxKey::UP); // wraps to the last row
    EXPECT_EQ(page->curOption->name, "Safe Frames");
    EXPECT_EQ(shown(*page, 8), "10");
    press(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 9.9);
    EXPECT_EQ(shown(*page, 8), "9.9");
    press(FlxKey::RIGHT);
    // The first press returns from 9.9 to 10 and the second meets the upper limit. A tenth added
    // back must land on 10 itself, or the text would not be the plain "10".
    press(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 10);
    EXPECT_EQ(shown(*page, 8), "10");
    press(FlxKey::DOWN); // wraps to the first row
    EXPECT_EQ(page->curOption->name, "Downscroll");
}

TEST_F(OptionPages, HitWindowsAndRatingOffsetStayInRange) {
    struct Case {
        int row;
        int start;
        int key;
        int presses;
        // Points at the static setting itself, so one loop can preset and check any of them. The
        // cases start on a limit or near it and press more often than there is room for: 130 with
        // nine steps up ends at 135.
        int* setting;
        int expected;
        const char* text;
    } cases[] = {
        {4, -30, FlxKey::LEFT, 1, &ClientPrefs::ratingOffset, -30, "-30ms"},
        {4, 29, FlxKey::RIGHT, 3, &ClientPrefs::ratingOffset, 30, "30ms"},
        {5, 16, FlxKey::LEFT, 3, &ClientPrefs::sickWindow, 15, "15ms"},
        {5, 45, FlxKey::RIGHT, 1, &ClientPrefs::sickWindow, 45, "45ms"},
        {7, 130, FlxKey::RIGHT, 9, &ClientPrefs::badWindow, 135, "135ms"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        *c.setting = c.start;
        auto page = open<GameplaySettingsSubState>();
        select(c.row);
        for (int i = 0; i < c.presses; ++i)
            press(c.key);
        EXPECT_EQ(*c.setting, c.expected) << page->optionsArray[size_t(c.row)]->name;
        EXPECT_EQ(shown(*page, c.row), c.text);
    }
}

TEST_F(OptionPages, TimeBarWrapsAndNeverRepeats) {
    // The last of the choices, so that one step right has to wrap to the first.
    ClientPrefs::timeBarType = "Disabled";
    auto page = open<VisualsUISubState>();
    select(2);
    EXPECT_EQ(shown(*page, 2), "Disabled");
    quiet();
    down(FlxKey::RIGHT);
    frames(1);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    EXPECT_EQ(shown(*page, 2), "Time Left");
    EXPECT_EQ(sounds("scrollMenu"), 1);
    wait(2);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    up(FlxKey::RIGHT);
    frames(1);
    // No quiet() lies between this 0 and the 1 read above, so sounds() is not a running total.
    EXPECT_EQ(sounds("scrollMenu"), 0) << "neither the hold nor the release sounds";
    press(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::timeBarType, "Disabled");
}

TEST_F(OptionPages, ResetRestoresEveryRowAndRunsEveryHandler) {
    // The handler of the FPS row acts on this counter, so one has to exist for its effect to be
    // seen.
    Main::fpsVar = std::make_shared<FPS>(10, 3, 0xFFFFFF);
    ClientPrefs::hideHud = true;
    ClientPrefs::timeBarType = "Song Name";
    ClientPrefs::healthBarAlpha = 0.5;
    auto page = open<VisualsUISubState>();
    // Wraps from the first row to the last. The box there starts checked, so ENTER turns the
    // counter off.
    press(FlxKey::UP); // FPS Counter
    press(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible) << "the counter hides at once";
    quiet();
    press(FlxKey::R);
    EXPECT_TRUE(ClientPrefs::showFPS);
    EXPECT_TRUE(Main::fpsVar->visible);
    EXPECT_FALSE(ClientPrefs::hideHud);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    // The choice index must return along with the text, since the next step left or right starts
    // from it.
    EXPECT_EQ(page->optionsArray[2]->curOption, 0);
    EXPECT_EQ(shown(*page, 2), "Time Left");
    EXPECT_EQ(shown(*page, 6), "100%");
    EXPECT_EQ(sounds("cancelMenu"), 1);
    // Boxes exist for bool rows only, so a box's place in the group is not its row. Its ID is:
    // "Flashing Lights" has the third box but is row 3, because the time bar row before it has
    // none.
    for (auto& box : page->checkboxGroup->members)
        EXPECT_EQ(box->daValue(), page->optionsArray[size_t(box->ID)]->getValue() == Dynamic(true));

    TearDown();
    SetUp();
    ClientPrefs::framerate = 120;
    ClientPrefs::imagesPersist = true;
    // Set to true by hand, so that the reset has something to turn off through its handler.
    FlxGraphic::defaultPersist = true;
    auto graphics = open<GraphicsSettingsSubState>();
    // Both engine rates are raised to match the setting, so the 60 checked below shows that the
    // reset ran the handler and did more than write the setting.
    FlxG::setUpdateFramerate(120);
    FlxG::setDrawFramerate(120);
    press(FlxKey::R);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(FlxG::getDrawFramerate(), 60);
    EXPECT_EQ(FlxG::getUpdateFramerate(), 60);
    EXPECT_FALSE(FlxGraphic::defaultPersist);
}

TEST_F(OptionPages, AcceptLeftRightAndResetWaitFiveFramesButBackDoesNot) {
    auto page = open<GameplaySettingsSubState>(0);
    ASSERT_EQ(page->nextAccept, 4) << "the frame it opened in counts";
    // ENTER and R both fall within the wait, two frames each, and are ignored. The ENTER after one
    // more frame is the first to count.
    press(FlxKey::ENTER); // frames 2 and 3
    press(FlxKey::R);
    EXPECT_FALSE(ClientPrefs::downScroll);
    frames(1);
    press(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::downScroll);

    TearDown();
    SetUp();
    // A fresh page, whose wait has just begun, shows that ESCAPE does not depend on it.
    auto early = open<GameplaySettingsSubState>(0);
    press(FlxKey::ESCAPE);
    EXPECT_EQ(host->subState, nullptr) << "back works at once";
}

TEST_F(OptionPages, ThePreviewCharacterShowsBeforeAnyWeekIsCurrent) {
    // The game's own folder (the fixture's links would be refused as leading out of it); nothing is
    // written there.
    std::filesystem::current_path(TALVI_GAME_DIR);
    ASSERT_FALSE(Paths::currentLevel); // a fresh start: no song played yet
    auto page = open<GraphicsSettingsSubState>();
    ASSERT_TRUE(page->boyfriend);
    ASSERT_TRUE(page->boyfriend->graphic());
    // With no level set, the image must still be found, and its key shows that it came from the
    // shared folder.
    EXPECT_NE(page->boyfriend->graphic()->key.find("shared"), std::string::npos)
        << page->boyfriend->graphic()->key;
    EXPECT_FALSE(traced("could not load image"));
}

TEST_F(OptionPages, AntiAliasingSmoothsOnlyThePagesOwnSprites) {
    auto page = open<GraphicsSettingsSubState>();
    ASSERT_TRUE(page->boyfriend);
    // The index fixes the drawing order: members draw from first to last, so the background is 0
    // and the preview comes next.
    EXPECT_EQ(page->members[1], page->boyfriend) << "behind the rows, above the background";
    EXPECT_FALSE(page->boyfriend->visible);
    // Moves to "Anti-Aliasing", the row on which the preview shows; the next row hides it again.
    press(FlxKey::DOWN);
    EXPECT_TRUE(page->boyfriend->visible);
    auto row = page->grpOptions->members[0];
    auto box = page->checkboxGroup->members[0];
    // Noted before the change, because the rows, boxes and description must keep whatever
    // smoothing they had.
    bool rowBefore = row->antialiasing, boxBefore = box->antialiasing,
         textBefore = page->descText->antialiasing;
    press(FlxKey::ENTER);
    ASSERT_FALSE(ClientPrefs::globalAntialiasing);
    for (auto& member : page->members) {
        auto* sprite = dynamic_cast<FlxSprite*>(member.get());
        // Members that are no sprites give null here and are skipped, as are texts, whose
        // smoothing the option leaves alone.
        if (!sprite || dynamic_cast<FlxText*>(sprite)) continue;
        EXPECT_FALSE(sprite->antialiasing) << typeid(*sprite).name();
    }
    EXPECT_FALSE(page->boyfriend->antialiasing);
    EXPECT_FALSE(page->descBox->antialiasing);
    EXPECT_EQ(row->antialiasing, rowBefore);
    EXPECT_EQ(box->antialiasing, boxBefore);
    EXPECT_EQ(page->descText->antialiasing, textBefore);
    press(FlxKey::DOWN);
    EXPECT_FALSE(page->boyfriend->visible);
}
