/*
 * Runs the main menu from its entry animation to the screen the player picks. create builds the
 * cameras, pictures and items and may award an achievement by the clock; update then moves the
 * selection and eases the camera, and choose plays the exit animation, whose flicker callback
 * opens the next screen. changeItem brings the left picture, the item animations and the camera
 * target in line with curSelected, which is static and so outlives the menu. Once selectedSomethin
 * is set, update takes no more menu input.
 */
#include "menus/MainMenuState.h"

#include "content/WeekData.h"
#include "controls/Controls.h"
#include "editors/MasterEditorMenu.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxFlicker.h"
#include "engine/tween/FlxTween.h"
#include "menus/AchievementObject.h"
#include "menus/Achievements.h"
#include "menus/AchievementsMenuState.h"
#include "menus/CreditsState.h"
#include "menus/FreeplayState.h"
#include "menus/MenuImage.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/OptionsState.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>

int MainMenuState::curSelected = 0;
std::string MainMenuState::talviEngineVersion = "0.5b";
// The clock is a replaceable function so that the time check in create can be given another time;
// resetToDefaults puts the real clock back.
std::function<talvi::LocalDateTime()> MainMenuState::localTime = [] { return talvi::localDateTime(); };

namespace {
// The left picture's animation and atlas prefix by the selected position.
const std::pair<const char*, const char*> pictures[] = {
    {"story", "storymode"}, {"free", "freeplay"}, {"awa", "awards"}, {"opt", "options"}, {"cred", "credits"},
};
// The same tag drives the lookup in create and the popup and trace in giveAchievement, which keeps
// them in step.
const char* nightTag = "velmoor_night_play";
} // namespace

// The table holds factories, not states, so only the requested screen is built. An unknown name
// gives null, and choose then makes no switch.
std::shared_ptr<FlxState> MainMenuState::screenFor(const std::string& item) {
    using Factory = std::shared_ptr<FlxState> (*)();
    static const std::pair<const char*, Factory> screens[] = {
        {"story_mode", [] { return std::shared_ptr<FlxState>(makeState<StoryMenuState>()); }},
        {"freeplay", [] { return std::shared_ptr<FlxState>(makeState<FreeplayState>()); }},
        {"awards", [] { return std::shared_ptr<FlxState>(makeState<AchievementsMenuState>()); }},
        {"options", [] { return std::shared_ptr<FlxState>(makeState<options::OptionsState>()); }},
        {"credits", [] { return std::shared_ptr<FlxState>(makeState<CreditsState>()); }},
    };
    for (const auto& [name, make] : screens)
        if (item == name) return make();
    return nullptr;
}

std::shared_ptr<FlxState> MainMenuState::editorScreen() {
    return makeState<MasterEditorMenu>();
}

void MainMenuState::create() {
    DiscordClient::changePresence("In the Menus", "");
    WeekData::setDirectoryFromWeek();
    // With no debug_1 binding, copyKey receives an empty key list.
    auto bound = ClientPrefs::keyBinds.find("debug_1");
    debugKeys =
        ClientPrefs::copyKey(bound == ClientPrefs::keyBinds.end() ? ClientPrefs::KeyList{} : bound->second);

    camGame = std::make_shared<FlxCamera>();
    camAchievement = std::make_shared<FlxCamera>();
    // Clears the alpha bits and keeps the colour, for example 0xFF000000 becomes 0x00000000, so
    // this camera's background does not cover the menu drawn beneath it.
    camAchievement->bgColor &= 0x00FFFFFF;
    // reset drops the existing cameras, so camAchievement has to be added after it. The false
    // keeps it from being a default draw target; it shows objects that are assigned to it, such as
    // the achievement popup.
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camAchievement, false);
    FlxCamera::defaultCameras = {camGame};

    persistentUpdate = persistentDraw = true;
    const int n = int(optionShit.size());
    // Vertical scroll factor shared by both backgrounds: 0.25 for four items, 0.2 for five, and
    // never below 0.1 however long the menu gets.
    const double b = std::max(0.25 - 0.05 * (n - 4), 0.1);
    const bool aa = ClientPrefs::globalAntialiasing;
    TweenOptions slide;
    slide.ease = FlxEase::expoInOut;

    auto bg = std::make_shared<FlxSprite>(-80);
    talvi::loadImage(*bg, "menuBG");
    bg->scrollFactor = {0, b};
    bg->setGraphicSize(int(bg->width * 1.175));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = aa;
    add(bg);

    chess = std::make_shared<FlxBackdrop>(Paths::image("mmbg"), FlxAxes::X);
    chess->scrollFactor = {0, 0.1};
    chess->y -= 80;
    chess->velocity.x = 20;
    chess->antialiasing = aa;
    add(chess);

    auto gradient = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*gradient, "fpbgradient");
    gradient->scrollFactor = {0, 0};
    gradient->updateHitbox();
    gradient->screenCenter();
    gradient->antialiasing = aa;
    add(gradient);

    menushit = std::make_shared<FlxSprite>(0);
    if (auto atlas = Paths::getSparrowAtlas("MENU/shit")) menushit->setFrames(atlas);
    for (const auto& [anim, prefix] : pictures)
        menushit->animation.addByPrefix(anim, prefix, 24);
    // Just a starting animation: changeItem(0) near the end of create replaces it with the picture
    // for curSelected.
    menushit->animation.play("story");
    menushit->scrollFactor = {0, 0.1};
    // Starts 1200 to the left and slides in to -150, while the overlay below comes in from the
    // right to 0 over the same 2.4 seconds.
    menushit->x -= 1200;
    menushit->screenCenter(FlxAxes::Y);
    menushit->antialiasing = aa;
    add(menushit);
    FlxTween::tween(menushit, {{"x", -150.0}}, 2.4, slide);

    overlay = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*overlay, "mmov2");
    overlay->scrollFactor = {0, 0};
    overlay->x += 1200;
    overlay->updateHitbox();
    overlay->antialiasing = aa;
    add(overlay);
    FlxTween::tween(overlay, {{"x", 0.0}}, 2.4, slide);

    // camFollow jumps to the selected item; camFollowPos trails it in update and is the one the
    // camera is locked to, which makes the movement smooth.
    camFollow = std::make_shared<FlxObject>(0, 0, 1, 1);
    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    add(camFollow);
    add(camFollowPos);

    magenta = std::make_shared<FlxSprite>(-80);
    talvi::loadImage(*magenta, "menuDesat");
    magenta->scrollFactor = {0, b};
    magenta->setGraphicSize(int(magenta->width * 1.175));
    magenta->updateHitbox();
    magenta->screenCenter();
    magenta->visible = false;
    magenta->antialiasing = aa;
    magenta->color = 0xFD719B;
    add(magenta);

    menuItems = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(menuItems);
    for (int i = 0; i < n; ++i) {
        const std::string& name = optionShit[size_t(i)];
        // Up to four items start at 108; each one beyond that raises the start by 80 to make room.
        // Five items therefore sit at 28, 158, 288, 418 and 548.
        double y = 108 - (std::max(n, 4) - 4) * 80 + 130 * i;
        auto item = std::make_shared<FlxSprite>(0, y);
        item->scale = {0.4, 0.4};
        item->x += 2000;
        if (auto atlas = Paths::getSparrowAtlas("mainmenu/menu_" + name)) item->setFrames(atlas);
        item->animation.addByPrefix("idle", name + " basic", 24);
        item->animation.addByPrefix("selected", name + " white", 24);
        item->animation.play("idle");
        item->ID = i;
        menuItems->add(item);
        // With fewer than six items the factor is 0, so they hold still while the camera moves;
        // six items give 0.27.
        item->scrollFactor = {0, n >= 6 ? 0.135 * (n - 4) : 0.0};
        item->antialiasing = aa;
        item->updateHitbox();
        item->scale = {0.8, 0.8};
        // Items wait at x 2000 and come to rest in a slant, each 30 further left than the one
        // above: 650, 620, 590 and so on.
        if (i <= 5) FlxTween::tween(item, {{"x", 650.0 - 30 * i}}, 2.4, slide);
    }

    FlxG::camera->flash(0xFF000000, 1.5);
    FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);

    const double H = FlxG::height;
    auto* app = talvi::Application::current();
    // The text "null" is shown when there is no application object or its metadata has no version.
    std::string gameVersion = app && app->meta.contains("version") ? app->meta.at("version") : "null";
    const std::pair<double, std::string> lines[] = {
        {H - 44, "Talvi Engine v" + talviEngineVersion},
        {H - 24, "Drumvale v" + gameVersion},
    };
    for (const auto& [y, text] : lines) {
        auto version = std::make_shared<FlxText>(12, y, 0, text, 12);
        version->scrollFactor = {0, 0};
        version->setFormat("VCR OSD Mono", 16, 0xFFFFFFFF, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE,
                           0xFF000000);
        add(version);
    }

    // Needs the items, menushit and camFollow to exist already. It moves nothing, but applies the
    // selection kept from an earlier visit.
    changeItem(0);
    Achievements::loadAchievements();
    auto now = localTime();
    // The award is given from 18:00 on weekday 5. Achievements are loaded just before, so the
    // unlocked check sees the stored state and prevents a second award; the flag is set before the
    // settings are saved.
    if (now.weekday == 5 && now.hour >= 18) {
        int index = Achievements::getAchievementIndex(nightTag);
        const std::string& tag = Achievements::achievementsStuff[size_t(index)].tag;
        if (!Achievements::isAchievementUnlocked(tag)) {
            Achievements::achievementsMap[tag] = true;
            giveAchievement();
            ClientPrefs::saveSettings();
        }
    }
    MusicBeatState::create();
}

// Does nothing while the menu has no items. A change of 0 refreshes the display without moving the
// selection.
void MainMenuState::changeItem(int change) {
    int count = menuItems ? menuItems->length() : 0;
    if (count == 0) return;
    curSelected += change;
    curSelected = menukit::wrap(curSelected, count);
    // Pictures are chosen by position, not by name, so optionShit must keep the order of the
    // pictures table. A position past its end leaves the current picture showing.
    if (curSelected < int(std::size(pictures))) menushit->animation.play(pictures[curSelected].first);
    for (auto& item : menuItems->members) {
        if (!item) continue;
        item->animation.play("idle");
        item->updateHitbox();
        if (item->ID != curSelected) continue;
        item->animation.play("selected");
        item->syncFrame();
        auto mid = item->getGraphicMidpoint();
        // Menus of more than four items aim the camera higher by 8 per item, so five items raise
        // the target by 40.
        double add = count > 4 ? count * 8 : 0;
        camFollow->setPosition(mid.x, mid.y - add);
        // Done last, once the selected animation is showing, to centre its frame on the hitbox
        // taken before the switch.
        item->centerOffsets();
    }
}

void MainMenuState::update(double elapsed) {
    auto music = FlxG::sound.music;
    // Fades the music in by 0.5 per second until it reaches 0.8, about 1.6 seconds from silence.
    if (music && music->getVolume() < 0.8) music->setVolume(music->getVolume() + 0.5 * FlxG::elapsed);
    // The share of the remaining distance covered this frame: about 0.125 at 60 frames per second.
    // The cap at 1 keeps a long frame, above roughly 0.13 seconds, from carrying the camera past
    // its target.
    double r = std::clamp(elapsed * 7.5, 0.0, 1.0);
    camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * r,
                              camFollowPos->y + (camFollow->y - camFollowPos->y) * r);

    auto controls = get_controls();
    if (!selectedSomethin && controls) {
        if (controls->UI_UP_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(-1);
        }
        if (controls->UI_DOWN_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(1);
        }
        bool accepted = controls->ACCEPT();
        if (controls->BACK()) {
            selectedSomethin = true;
            FlxG::sound.play(Paths::sound("cancelMenu"));
            switchState(makeState<TitleState>());
        }
        if (accepted) {
            choose();
        } else if (FlxG::keys.anyJustPressed(debugKeys)) {
            // Set before the switch, as on the other ways out, so that later updates cannot start
            // a second one.
            selectedSomethin = true;
            switchState(editorScreen());
        }
    }
    MusicBeatState::update(elapsed);
}

// Sends the overlay, the picture and all items off the screen, then leaves the menu when the
// chosen item's flicker ends. The flicker lasts 1 second and the slides 1.2 to 2.2, so the switch
// is requested while they are still moving.
void MainMenuState::choose() {
    selectedSomethin = true;
    FlxG::sound.play(Paths::sound("confirmMenu"));
    FlxG::camera->flash(0xFFFFFFFF, 1.0);
    TweenOptions inOut;
    inOut.ease = FlxEase::expoInOut;
    FlxTween::tween(overlay, {{"x", -2000.0}}, 2.2, inOut);
    TweenOptions drop;
    drop.ease = FlxEase::expoIn;
    FlxTween::tween(menushit, {{"y", 1500.0}}, 1.2, drop);
    // The callback holds a weak pointer, so it does not keep the menu alive and does nothing if
    // the menu is already gone.
    std::weak_ptr<MainMenuState> weakSelf = self<MainMenuState>();
    for (auto& item : menuItems->members) {
        if (!item) continue;
        if (item->ID != curSelected) {
            FlxTween::tween(item, {{"x", 2000.0}}, 2.2, inOut);
            continue;
        }
        FlxTween::tween(item, {{"x", -2000.0}}, 2.2, inOut);
        FlxTween::tween(item, {{"alpha", 0.0}}, 3.2, inOut);
        FlxFlicker::flicker(item, 1, 1, false, false, [weakSelf](FlxFlicker&) {
            auto s = weakSelf.lock();
            if (!s) return;
            // curSelected is read when the flicker ends, not when it starts; selectedSomethin
            // stops the player's keys from moving it in between.
            if (auto next = screenFor(s->optionShit[size_t(curSelected)])) switchState(next);
        });
    }
}

// Shows and announces the award but does not record it: setting the map entry and saving are left
// to the caller, as create does.
void MainMenuState::giveAchievement() {
    add(std::make_shared<AchievementObject>(nightTag, camAchievement));
    FlxG::sound.play(Paths::sound("achievement"), 0.7);
    talvi::trace(std::string("Giving achievement \"") + nightTag + "\"");
}

// Restores the selection and the clock; talviEngineVersion is left as it is.
void MainMenuState::resetToDefaults() {
    curSelected = 0;
    localTime = [] { return talvi::localDateTime(); };
}

// The default step of 0 makes changeItem without an argument a plain refresh.
void MainMenuState::registerType(talvi::TypeBuilder<MainMenuState>& type) {
    type.name("MainMenuState")
        .staticField("curSelected", &curSelected)
        .staticField("talviEngineVersion", &talviEngineVersion)
        .field("selectedSomethin", &MainMenuState::selectedSomethin)
        .field("menuItems", &MainMenuState::menuItems)
        .field("camGame", &MainMenuState::camGame)
        .field("camAchievement", &MainMenuState::camAchievement)
        .field("optionShit", &MainMenuState::optionShit)
        .field("debugKeys", &MainMenuState::debugKeys)
        .method("changeItem", &MainMenuState::changeItem, talvi::args("step"), talvi::defaults(0))
        .method("giveAchievement", &MainMenuState::giveAchievement);
}
