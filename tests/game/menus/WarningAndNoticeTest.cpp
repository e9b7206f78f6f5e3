/*
 * Tests two screens of plain text: the flashing-lights warning, which goes to the title, and the
 * outdated-version notice, which goes on to the main menu. On the warning, accept stores the
 * flashing choice and back stores nothing; either way further keys are ignored while the screen
 * goes away. flashingSaved() tells the two apart through a save object of its own, so the check
 * does not rest on the values held by FlxG::save.
 */
#include "MenuFixture.h"

#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "menus/FlashingState.h"
#include "menus/MainMenuState.h"
#include "menus/OutdatedState.h"
#include "menus/TitleState.h"

class WarningTest : public MenuTest {
  public:
    std::shared_ptr<FlashingState> openWarning() {
        MusicBeatState::skipNextTransOut = true; // as the title opens it
        auto warning = start<FlashingState>();
        bindControls();
        FlxG::save.bind("kovar", "dravemoss");
        return warning;
    }
    // The save as the next start reads it.
    static bool flashingSaved() {
        FlxSave check;
        check.bind("kovar", "dravemoss");
        return check.data.has("flashing");
    }
};

TEST_F(WarningTest, TheWarningText) {
    auto warning = openWarning();
    EXPECT_EQ(warning->warnText->text(),
              "Hey, watch out!\n\n\t\t\tThis Mod contains flashing lights and colorful "
              "colors\n\n\t\t\tpress ENTER to continue.");
    EXPECT_EQ(warning->warnText->size(), 32);
    EXPECT_EQ(warning->warnText->alignment(), FlxTextAlign::CENTER);
    EXPECT_NE(warning->warnText->fontFile().find("vcr.ttf"), std::string::npos);
}

TEST_F(WarningTest, AcceptSavesAndSwitchesAfterOneAndAHalfSeconds) {
    auto warning = openWarning();
    // Starts as false so that the later true can only come from accepting.
    ClientPrefs::flashing = false;
    press(FlxKey::ENTER);
    EXPECT_TRUE(FlashingState::leftState);
    EXPECT_TRUE(ClientPrefs::flashing);
    EXPECT_TRUE(flashingSaved());
    EXPECT_EQ(sounds("confirmMenu"), 1);
    // 1.3 s is short of the 1.5 s delay, and 1.3 + 0.3 = 1.6 s is past it.
    wait(1.3);
    EXPECT_TRUE(state<FlashingState>());
    EXPECT_FALSE(warning->warnText->visible) << "the flicker ends hidden";
    wait(0.3);
    EXPECT_TRUE(state<TitleState>());
}

TEST_F(WarningTest, BackSavesNothingAndSwitchesAfterTheFade) {
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
    } cases[] = {{"BACK", {FlxKey::ESCAPE}}, {"BACK with ACCEPT", {FlxKey::ESCAPE, FlxKey::ENTER}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new game by hand, so that nothing carries over from the case before;
        // the framework's own TearDown then closes the last case.
        TearDown();
        SetUp();
        auto warning = openWarning();
        press(c.keys);
        EXPECT_TRUE(FlashingState::leftState);
        EXPECT_EQ(sounds("confirmMenu"), 0);
        // If this late accept still worked, the save would hold the choice and the last check
        // would fail.
        press(FlxKey::ENTER); // ignored once leaving
        wait(0.8);
        EXPECT_TRUE(state<FlashingState>());
        EXPECT_TRUE(warning->warnText->visible);
        wait(0.25);
        EXPECT_TRUE(state<TitleState>());
        EXPECT_FALSE(flashingSaved());
    }
}

TEST_F(MenuTest, NoticeTextAndItsReleasePage) {
    // Set before the state starts, because its text is built with this version.
    TitleState::updateVersion = "0.6";
    auto notice = start<OutdatedState>();
    bindControls();
    EXPECT_EQ(
        notice->warnText->text(),
        "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Talvi Engine (0.5b),\n\n\t\t\t"
        "please update to 0.6!\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!");
    wait(1.1); // the fade in
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(OutdatedState::leftState);
    EXPECT_EQ(urls->opened, std::vector<std::string>{OutdatedState::RELEASE_PAGE});
    EXPECT_EQ(sounds("cancelMenu"), 1);
    press(FlxKey::ENTER);
    EXPECT_EQ(urls->opened.size(), 1u);
    wait(1.0);
    wait(0.8);
    EXPECT_TRUE(state<MainMenuState>());
}
