// Where set-up puts the interface for each scroll direction and time display.
#include "PlayFixture.h"

#include "content/HealthIcon.h"
#include "shell/AttachedSprite.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"

#include <algorithm>

using namespace playtest;

namespace {
using Hud = PlayFixture;

// Matches by pointer identity in the play state's own member list, so an object held only inside a
// nested group counts as not added.
bool added(const PlayState& play, const std::shared_ptr<FlxBasic>& b) {
    return std::find(play.members.begin(), play.members.end(), b) != play.members.end();
}
} // namespace

TEST_F(Hud, GeometryForEachScrollAndTimeDisplay) {
    struct Case {
        bool down;
        const char* timeBar;
        // The last number is the botplay label's signed distance from the time bar's frame: 55
        // puts it below the frame when scrolling up, -78 above it when scrolling down.
        double timeY, healthY, botplayFromTimeBar;
        bool shown;
    } cases[] = {
        {false, "Time Left", 19, 720 * 0.89, 55, true},
        {true, "Time Left", 720 - 44, 720 * 0.11, -78, true},
        {false, "Song Name", 19 + 3, 720 * 0.89, 55, true},
        {true, "Time Elapsed", 720 - 44, 720 * 0.11, -78, true},
        {false, "Disabled", 19, 720 * 0.89, 55, false},
    };
    // Preferences and chart are set before start(), because the layout is read straight after
    // set-up.
    for (const auto& c : cases) {
        ClientPrefs::downScroll = c.down;
        ClientPrefs::timeBarType = c.timeBar;
        PlayState::SONG = chart({{true, {}}});
        auto play = start();
        std::string what = std::string(c.timeBar) + (c.down ? " down" : " up");

        EXPECT_DOUBLE_EQ(play->timeTxt->x, 434) << what;
        EXPECT_DOUBLE_EQ(play->timeTxt->y, c.timeY) << what;
        EXPECT_EQ(play->timeTxt->visible, c.shown) << what;
        EXPECT_EQ(play->timeBar->visible, c.shown) << what;
        EXPECT_EQ(play->timeBarBG->visible, c.shown) << what;
        EXPECT_EQ(play->updateTime, c.shown) << what;
        // The song's name is drawn at 24 instead of 32 and, scrolling up, 3 pixels lower (19 + 3 =
        // 22).
        EXPECT_EQ(play->timeTxt->size(), std::string(c.timeBar) == "Song Name" ? 24 : 32) << what;
        if (std::string(c.timeBar) == "Song Name") {
            EXPECT_EQ(play->timeTxt->text(), "Test Song");
        }
        EXPECT_DOUBLE_EQ(play->timeBarBG->x, 434) << what;
        // The bar sits 4 pixels inside its frame on both axes, though it is the frame that tracks
        // the bar.
        EXPECT_DOUBLE_EQ(play->timeBar->x, play->timeBarBG->x + 4) << what;
        EXPECT_DOUBLE_EQ(play->timeBar->y, play->timeBarBG->y + 4) << what;
        EXPECT_EQ(play->timeBarBG->sprTracker, play->timeBar) << what;

        // Everything below hangs off this one height. Scrolling up, 720 * 0.89 = 640.8 for the
        // frame gives 644.8 for the bar, 569.8 for the icons and 676.8 for the score.
        EXPECT_DOUBLE_EQ(play->healthBarBG->y, c.healthY) << what;
        EXPECT_DOUBLE_EQ(play->healthBarOV->y, c.healthY) << what;
        EXPECT_DOUBLE_EQ(play->healthBarBG->x, (1280 - play->healthBarBG->width) / 2) << what;
        EXPECT_DOUBLE_EQ(play->healthBar->x, play->healthBarBG->x + 4) << what;
        EXPECT_DOUBLE_EQ(play->healthBar->y, play->healthBarBG->y + 4) << what;
        // The 8 is the 4 pixel inset taken off both ends, cut to a whole number: a frame 600 wide
        // would hold a bar of 592.
        EXPECT_EQ(play->healthBar->width, int(play->healthBarBG->width - 8)) << what;
        EXPECT_DOUBLE_EQ(play->iconP1->y, play->healthBar->y - 75) << what;
        EXPECT_DOUBLE_EQ(play->iconP2->y, play->healthBar->y - 75) << what;
        EXPECT_DOUBLE_EQ(play->scoreTxt->y, play->healthBarBG->y + 36) << what;
        EXPECT_DOUBLE_EQ(play->botplayTxt->y, play->timeBarBG->y + c.botplayFromTimeBar) << what;
        EXPECT_FALSE(play->botplayTxt->visible);
    }
}

// The health bar's frame is never drawn as a member, yet it must exist, since the bar, icons and
// score are placed from it.
TEST_F(Hud, TheBarsFrameIsBuiltButNotShownAndTheHudDrawsOnItsCamera) {
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    EXPECT_FALSE(added(*play, play->healthBarBG));
    EXPECT_FALSE(added(*play, play->strumLine));
    for (const auto& b : std::vector<std::shared_ptr<FlxBasic>>{
             play->healthBar, play->healthBarOV, play->songinfo, play->iconP1, play->iconP2, play->scoreTxt,
             play->botplayTxt, play->timeBar, play->timeBarBG, play->timeTxt, play->timeBarBG})
        EXPECT_TRUE(added(*play, b));
    // The frame is checked for its camera although it is not a member; strumLine is in neither
    // list.
    for (const auto& b : std::vector<std::shared_ptr<FlxBasic>>{
             play->strumLineNotes, play->grpNoteSplashes, play->notes, play->healthBar, play->healthBarBG,
             play->healthBarOV, play->songinfo, play->iconP1, play->iconP2, play->scoreTxt, play->botplayTxt,
             play->timeBar, play->timeBarBG, play->timeTxt})
        EXPECT_EQ(b->cameras, std::vector<std::shared_ptr<FlxCamera>>{play->camHUD});
    // Objects with no camera of their own fall back to the game camera, so each HUD object has to
    // be given camHUD explicitly.
    EXPECT_EQ(FlxCamera::defaultCameras, std::vector<std::shared_ptr<FlxCamera>>{play->camGame});
    EXPECT_DOUBLE_EQ(play->songinfo->x, -500);
    EXPECT_DOUBLE_EQ(play->healthBar->alpha, ClientPrefs::healthBarAlpha);
    EXPECT_EQ(play->healthBar->fillDirection, FlxBarFillDirection::RIGHT_TO_LEFT);
    EXPECT_EQ(play->timeBar->numDivisions, 800);
}

// Hiding the HUD must not hide the botplay label, so both settings are switched on together before
// set-up.
TEST_F(Hud, HiddenHudAndBotplayLabel) {
    ClientPrefs::hideHud = true;
    ClientPrefs::gameplaySettings["botplay"] = true;
    PlayState::SONG = chart({{true, {}}});
    auto play = start();
    EXPECT_TRUE(play->cpuControlled);
    EXPECT_TRUE(play->botplayTxt->visible);
    for (const auto& s : std::vector<std::shared_ptr<FlxSprite>>{play->healthBar, play->healthBarOV,
                                                                 play->iconP1, play->iconP2, play->scoreTxt})
        EXPECT_FALSE(s->visible);
}
