// The interface of the gameplay screen: guide line, time display, camera objects, health bar and texts.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "shell/AttachedSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"

namespace {
// Fields on the screen that a bar reads each frame; the bar may outlive the screen in a script's hands.
std::function<double()> reader(const std::weak_ptr<PlayState>& screen, double PlayState::*field) {
    // The closure holds the screen weakly. A strong pointer would form a cycle, because the screen
    // owns the bar that owns this reader.
    return [screen, field] {
        // The lock keeps the screen alive for the length of the read; once it is gone the bar
        // reads 0.
        auto s = screen.lock();
        return s ? (*s).*field : 0.0;
    };
}

// Shared look of the HUD texts. The size given here replaces the one passed to the text's
// constructor, and a scroll factor of 0 keeps the text still while the camera moves.
void outlined(FlxText& t, const std::string& font, int size, double border) {
    t.setFormat(Paths::font(font), size, FlxColor::WHITE, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE,
                FlxColor::BLACK);
    t.scrollFactor.set(0, 0);
    t.setBorderSize(border);
}
} // namespace

void PlayState::buildStrumLine() {
    strumLine = std::make_shared<FlxSprite>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    strumLine->makeGraphic(FlxG::width, 10);
    // Near the bottom for downscroll: on a screen 720 high the line moves from 50 to 570.
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->scrollFactor.set(0, 0);
}

// The parts are placed from one another, so they are built in order: the text gives the background
// its position, and the background gives the bar its position and size. They are added as
// background, bar, text, which draws the text on top.
void PlayState::buildTimeBar() {
    bool showTime = ClientPrefs::timeBarType != "Disabled";
    timeTxt = std::make_shared<FlxText>(STRUM_X + FlxG::width / 2.0 - 248, 19, 400, "", 32);
    outlined(*timeTxt, "vcr.ttf", 32, 2);
    timeTxt->alpha = 0.0;
    timeTxt->visible = showTime;
    if (ClientPrefs::downScroll) timeTxt->y = FlxG::height - 44;
    // The name is written once; songClockStep leaves the text alone for this type but still moves
    // the bar.
    if (ClientPrefs::timeBarType == "Song Name") timeTxt->setText(SONG.get("song").asString());
    // With the time display disabled, songClockStep skips its whole time part, songPercent
    // included.
    updateTime = showTime;

    timeBarBG = std::make_shared<AttachedSprite>("timeBar");
    timeBarBG->x = timeTxt->x;
    timeBarBG->y = timeTxt->y + timeTxt->height / 4;
    timeBarBG->scrollFactor.set(0, 0);
    timeBarBG->alpha = 0.0;
    timeBarBG->visible = showTime;
    timeBarBG->color = FlxColor::BLACK;
    timeBarBG->xAdd = -4;
    timeBarBG->yAdd = -4;
    add(timeBarBG);

    // The bar sits 4 pixels inside its background on each side, hence 8 less in width and height.
    // Its range of 0 to 1 fits songPercent, the played share of the song.
    timeBar = std::make_shared<FlxBar>(timeBarBG->x + 4, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                                       int(timeBarBG->width - 8), int(timeBarBG->height - 8),
                                       reader(self<PlayState>(), &PlayState::songPercent), 0, 1);
    timeBar->scrollFactor.set(0, 0);
    timeBar->createFilledBar(0xFF000000, 0xFFFFAE75);
    timeBar->numDivisions = 800;
    timeBar->alpha = 0.0;
    timeBar->visible = showTime;
    add(timeBar);
    add(timeTxt);
    // Can be set only now that the bar exists. The offsets of -4 given above match the bar's inset
    // of 4.
    timeBarBG->sprTracker = timeBar;
}

void PlayState::setUpCamera() {
    camFollow = std::make_shared<FlxPoint>();
    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    // The snap comes before the hand-over below, so points left by an earlier screen are not moved
    // to camPos.
    snapCamFollowToPos(camPos.x, camPos.y);
    // The kept point is taken over and its holder emptied, so it serves one screen and the view
    // carries on from where it was.
    if (prevCamFollow) {
        camFollow = prevCamFollow;
        prevCamFollow.reset();
    }
    if (prevCamFollowPos) {
        camFollowPos = prevCamFollowPos;
        prevCamFollowPos.reset();
    }
    add(camFollowPos);
    // The camera locks onto camFollowPos with no easing of its own; the smooth motion comes from
    // followCameraStep.
    camGame->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
    camGame->zoom = defaultCamZoom;
    camGame->focusOn(*camFollow);
    // With a variable timestep, elapsed is the real frame time, which the easing steps scale by.
    FlxG::fixedTimestep = false;
    moveCameraSection(0);
}

// Call this after buildTimeBar, since the botplay text is placed from timeBarBG, and after
// boyfriend and dad exist, since their icon names are read without a check.
void PlayState::buildHud() {
    bool show = !ClientPrefs::hideHud;
    auto bar = [&](const std::string& image) {
        auto s = std::make_shared<AttachedSprite>(image);
        // On a screen 720 high this gives 79.2 for downscroll and 640.8 otherwise.
        s->y = FlxG::height * (ClientPrefs::downScroll ? 0.11 : 0.89);
        s->screenCenter(FlxAxes::X);
        s->scrollFactor.set(0, 0);
        s->visible = show;
        s->xAdd = -4;
        s->yAdd = -4;
        return s;
    };
    healthBarBG = bar("healthBar");

    // Filling from right to left puts the player's share on the right, which updateIcons relies on
    // when it places the icons. Health runs from 0 to 2, so 1 is half a bar.
    healthBar =
        std::make_shared<FlxBar>(healthBarBG->x + 4, healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                                 int(healthBarBG->width - 8), int(healthBarBG->height - 8),
                                 reader(self<PlayState>(), &PlayState::health), 0, 2);
    healthBar->scrollFactor.set(0, 0);
    healthBar->visible = show;
    healthBar->alpha = ClientPrefs::healthBarAlpha;
    add(healthBar);
    healthBarBG->sprTracker = healthBar;

    healthBarOV = bar("healthBarOV");
    // Added after the bar, so it is drawn over it.
    add(healthBarOV);

    songinfo = std::make_shared<AttachedSprite>("song/song-" + curSong);
    songinfo->x -= 500;
    songinfo->scrollFactor.set(0, 0);
    songinfo->visible = show;
    add(songinfo);

    iconP1 = std::make_shared<HealthIcon>(boyfriend->healthIcon, true);
    iconP2 = std::make_shared<HealthIcon>(dad->healthIcon, false);
    // The horizontal position is left out because updateIcons sets it from the bar.
    for (const auto& icon : {iconP1, iconP2}) {
        icon->y = healthBar->y - 75;
        icon->visible = show;
        icon->alpha = ClientPrefs::healthBarAlpha;
        icon->scrollFactor.set(0, 0);
    }
    reloadHealthBarColors();
    add(iconP2);
    // Added last of the two, so the player's icon covers the opponent's where they overlap.
    add(iconP1);

    // Starts empty; refreshScoreText fills it.
    scoreTxt = std::make_shared<FlxText>(0, healthBarBG->y + 36, FlxG::width, "", 20);
    outlined(*scoreTxt, "Vividly-Regular.ttf", 32, 1.25);
    scoreTxt->visible = show;
    add(scoreTxt);

    botplayTxt = std::make_shared<FlxText>(400, timeBarBG->y + 55, FlxG::width - 800, "BOTPLAY", 32);
    outlined(*botplayTxt, "Vividly-Regular.ttf", 40, 1.25);
    botplayTxt->visible = cpuControlled;
    add(botplayTxt);
    // For downscroll the time bar is near the bottom, so the text goes above it instead of below.
    if (ClientPrefs::downScroll) botplayTxt->y = timeBarBG->y - 78;
}
