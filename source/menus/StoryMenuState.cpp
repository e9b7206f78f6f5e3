/*
 * Runs the story menu: pick a week and a difficulty, see the week's score and tracks, and start
 * it. create reloads the week files and builds the sprites, then changeWeek and changeDifficulty
 * keep the display in step with the static curWeek and curDifficulty. update reads the keys and
 * eases the shown score towards intendedScore, which those two methods set. selectWeek checks the
 * week and its first chart, fills PlayState's statics and switches after a short delay. WeekData's
 * list and map are the shared source, read through weekAt.
 */
#include "menus/StoryMenuState.h"

#include "content/Song.h"
#include "content/WeekData.h"
#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "menus/FreeplayState.h"
#include "menus/LoadingState.h"
#include "menus/MainMenuState.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuImage.h"
#include "menus/MenuItem.h"
#include "menus/ResetScoreSubState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/DiscordClient.h"
#include "shell/Highscore.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

// Keyed by week name, the same names weekBefore uses. Being static, these three survive leaving
// the menu, so the selection is still there on return.
std::map<std::string, bool> StoryMenuState::weekCompleted;
int StoryMenuState::curDifficulty = 1;
int StoryMenuState::curWeek = 0;

void StoryMenuState::resetToDefaults() {
    weekCompleted.clear();
    curDifficulty = 1;
    curWeek = 0;
}

namespace {
std::string upper(std::string s) {
    // The cast matters: toupper and tolower are undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    for (auto& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string lower(std::string s) {
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
int weekCount() {
    return int(WeekData::weeksList.size());
}
} // namespace

// Null means the index is outside the list or the listed week has no loaded record, so callers
// must test the result.
std::shared_ptr<WeekData> StoryMenuState::weekAt(int i) {
    if (i < 0 || i >= weekCount()) return nullptr;
    auto it = WeekData::weeksLoaded.find(WeekData::weeksList[size_t(i)]);
    return it == WeekData::weeksLoaded.end() ? nullptr : it->second;
}

// Takes the first element of each song entry and skips malformed ones: [["One", 5], [], 7] gives
// just "One".
std::vector<std::string> StoryMenuState::songNames(const WeekData& week) {
    std::vector<std::string> out;
    if (!week.songs.isArray()) return out;
    for (const auto& entry : week.songs.elements())
        if (entry.isArray() && entry.size() > 0 && entry[0].isString()) out.push_back(entry[0].asString());
    return out;
}

// At 60 frames a second t is 0.5, so going from 0 to 1000 shows 500, 750, 875, 937, 968, 984 and
// then 1000. The last step would be 992, but a gap under 10 snaps to the target; without the snap,
// rounding down could hold a rising score short of it.
int StoryMenuState::easeScore(int shown, int intended, double elapsed) {
    double t = std::clamp(elapsed * 30, 0.0, 1.0);
    int next = int(std::floor(shown + (intended - shown) * t));
    if (std::abs(intended - next) < 10) next = intended;
    return next;
}

// A week is locked when it names a predecessor that is not marked completed and it does not start
// unlocked. An index without a record counts as unlocked, so selectWeek tests for the record
// separately.
bool StoryMenuState::weekIsLocked(int num) {
    auto week = weekAt(num);
    if (!week) return false;
    if (week->startUnlocked || week->weekBefore.empty()) return false;
    auto it = weekCompleted.find(week->weekBefore);
    return it == weekCompleted.end() || !it->second;
}

void StoryMenuState::create() {
    Paths::destroyLoadedImages();
    WeekData::reloadWeekFiles(true);
    // curWeek is kept from the last visit, and the reloaded list may be shorter.
    if (curWeek >= weekCount()) curWeek = 0;
    persistentUpdate = persistentDraw = true;
    const double W = FlxG::width;
    const bool aa = ClientPrefs::globalAntialiasing;

    scoreText = std::make_shared<FlxText>(10, 10, 0, "SCORE: 49324858", 36);
    scoreText->setFormat("Vividly Regular", 52);
    scoreText->color = 0xDD29B8;
    txtWeekTitle = std::make_shared<FlxText>(W * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat("Vividly Regular", 52, 0xFFFFFFFF, FlxTextAlign::RIGHT);
    txtWeekTitle->color = 0xDD29B8;

    auto ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto band = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*band, "butt");
    bgSprite = std::make_shared<FlxSprite>(0, 56);
    bgSprite->antialiasing = aa;

    // Groups are drawn in the order they are added. The titles go in first so that the black bar,
    // the band and the background cover those that scroll up behind them.
    grpWeekText = std::make_shared<FlxTypedGroup<MenuItem>>();
    add(grpWeekText);
    auto blackBar = std::make_shared<FlxSprite>(0, 0);
    blackBar->makeGraphic(FlxG::width, 56, 0xFF000000);
    add(blackBar);
    // Created here but added further down, after the background, so the characters stand in front
    // of it.
    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();
    grpLocks = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpLocks);

    DiscordClient::changePresence("In the Menus", "");

    for (int i = 0; i < weekCount(); ++i) {
        // The week's directory is set before the title is built, because the MenuItem constructor
        // looks up the picture straight away.
        WeekData::setDirectoryFromWeek(weekAt(i));
        auto title = std::make_shared<MenuItem>(0, bgSprite->y + 396, WeekData::weeksList[size_t(i)]);
        // The starting positions follow the picture heights; MenuItem::update then eases each
        // title to its slot.
        title->y += (title->height + 20) * i;
        title->targetY = i;
        grpWeekText->add(title);
        title->screenCenter(FlxAxes::X);
        title->antialiasing = aa;
        if (weekIsLocked(i)) {
            auto lock = std::make_shared<FlxSprite>(title->width + 10 + title->x);
            if (ui) lock->setFrames(ui);
            lock->animation.addByPrefix("lock", "lock");
            lock->animation.play("lock");
            // The ID ties the lock to its title. No y is given here, since update copies it from
            // that title.
            lock->ID = i;
            lock->antialiasing = aa;
            grpLocks->add(lock);
        }
    }

    // Without weeks the menu stays empty; only BACK has something to do.
    auto first = weekAt(0);
    WeekData::setDirectoryFromWeek(first);
    for (int c = 0; c < 3; ++c) {
        std::string name = MenuCharacter::DEFAULT_CHARACTER;
        if (first && first->weekCharacters.isArray() && first->weekCharacters.size() > size_t(c) &&
            first->weekCharacters[c].isString())
            name = first->weekCharacters[c].asString();
        // The three stand a quarter of the width apart: at a width of 1280 they get x = 170, 490
        // and 810. Without a first week the name is "", which hides the character.
        auto character = std::make_shared<MenuCharacter>(W * 0.25 * (1 + c) - 150, first ? name : "");
        character->y += 70;
        grpWeekCharacters->add(character);
    }

    difficultySelectors = std::make_shared<FlxGroup>();
    add(difficultySelectors);
    // With no title to stand beside, the arrows fall back to the place where the first row would
    // begin.
    double firstX = 0, firstY = bgSprite->y + 396, firstW = 0;
    if (!grpWeekText->members.empty() && grpWeekText->members[0]) {
        const auto& t = grpWeekText->members[0];
        firstX = t->x, firstY = t->y, firstW = t->width;
    }
    leftArrow = std::make_shared<FlxSprite>(firstX + firstW + 10, firstY + 10);
    if (ui) leftArrow->setFrames(ui);
    leftArrow->animation.addByPrefix("idle", "arrow left");
    leftArrow->animation.addByPrefix("press", "arrow push left");
    leftArrow->animation.play("idle");
    leftArrow->antialiasing = aa;
    difficultySelectors->add(leftArrow);

    sprDifficultyGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(sprDifficultyGroup);
    for (size_t i = 0; i < CoolUtil::difficulties.size(); ++i) {
        auto picture = std::make_shared<FlxSprite>(leftArrow->x + 60, leftArrow->y);
        talvi::loadImage(*picture, "menudifficulties/" + lower(CoolUtil::difficulties[i]));
        // Centres the picture in a slot 308 wide: one 200 wide moves 54 to the right. The slot
        // ends 368 past the left arrow, just short of the right arrow at 376.
        picture->x += (308 - picture->width) / 2;
        picture->ID = int(i);
        picture->antialiasing = aa;
        sprDifficultyGroup->add(picture);
    }
    // Needs the left arrow and the pictures, which it positions and shows, so it cannot run
    // earlier.
    changeDifficulty(0);
    difficultySelectors->add(sprDifficultyGroup);

    rightArrow = std::make_shared<FlxSprite>(leftArrow->x + 376, leftArrow->y);
    if (ui) rightArrow->setFrames(ui);
    rightArrow->animation.addByPrefix("idle", "arrow right");
    rightArrow->animation.addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation.play("idle");
    rightArrow->antialiasing = aa;
    difficultySelectors->add(rightArrow);

    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = std::make_shared<FlxSprite>(W * 0.07, bgSprite->y + 425);
    talvi::loadImage(*tracksLabel, "Menu_Tracks");
    tracksLabel->antialiasing = aa;
    add(tracksLabel);

    txtTracklist = std::make_shared<FlxText>(W, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->setAlignment(FlxTextAlign::CENTER);
    txtTracklist->setFont(Paths::font("Vividly-Regular.ttf"));
    txtTracklist->setSize(46);
    txtTracklist->color = 0xFFFFFF;
    add(txtTracklist);
    add(scoreText);
    add(txtWeekTitle);

    // Comes after the texts, titles and characters are built, because changeWeek writes to all of
    // them.
    changeWeek(0);
    MusicBeatState::create();
}

// Turns updating back on after the reset question, and selects the same week again so that
// intendedScore is read afresh if the score was cleared.
void StoryMenuState::closeSubState() {
    persistentUpdate = true;
    changeWeek(0);
    MusicBeatState::closeSubState();
}

// Moves the selection and redraws what depends on it; a change of 0 just refreshes. The week's
// directory is set before the background and the characters are loaded, as in create.
void StoryMenuState::changeWeek(int change) {
    int count = weekCount();
    if (count == 0) {
        // No week to show: the texts stay empty and the arrows hidden.
        txtWeekTitle->setText("");
        txtTracklist->setText("");
        bgSprite->visible = false;
        intendedScore = 0;
        return;
    }
    curWeek += change;
    curWeek = menukit::wrap(curWeek, count);
    auto week = weekAt(curWeek);
    WeekData::setDirectoryFromWeek(week);

    txtWeekTitle->setText(upper(week ? week->storyName : ""));
    // The width depends on the new text, so the right edge is placed 10 pixels from the border
    // after setText.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);

    bool unlocked = !weekIsLocked(curWeek);
    int i = 0;
    for (auto& title : grpWeekText->members) {
        if (!title) continue;
        // Slots count from the selected week: with curWeek 2, titles 0 to 3 get -2, -1, 0 and 1,
        // and slot 0 is the highlighted place.
        title->targetY = i - curWeek;
        title->scale = {1, 1};
        // Full size is kept for the selected week when it is unlocked; a locked one stays small
        // even while selected.
        if (!(title->targetY == 0 && unlocked)) title->scale = {0.8, 0.8};
        title->alpha = 1;
        ++i;
    }

    bgSprite->visible = true;
    std::string background = week ? week->weekBackground : "";
    if (background.empty())
        bgSprite->visible = false;
    else
        talvi::loadImage(*bgSprite, "menubackgrounds/menu_" + background);
    updateText();
}

// Shows the one picture whose ID matches and hides the others. It fades in while sliding from 90
// to 20 above the arrow's y. Scores are stored per difficulty, so the target score is read again
// as well.
void StoryMenuState::changeDifficulty(int change) {
    int count = int(CoolUtil::difficulties.size());
    curDifficulty += change;
    curDifficulty = menukit::wrap(curDifficulty, count);
    for (auto& picture : sprDifficultyGroup->members) {
        if (!picture) continue;
        picture->visible = false;
        if (picture->ID != curDifficulty) continue;
        picture->visible = true;
        picture->alpha = 0;
        picture->y = leftArrow->y - 90;
        FlxTween::tween(picture, {{"y", leftArrow->y - 20}, {"alpha", 1.0}}, 0.07);
    }
    if (weekCount() > 0)
        intendedScore = Highscore::getWeekScore(WeekData::weeksList[size_t(curWeek)], curDifficulty);
}

// Refreshes the characters, the track list and the target score for curWeek. A character slot the
// week leaves out, or fills with something other than text, gets the default character.
void StoryMenuState::updateText() {
    auto week = weekAt(curWeek);
    if (!week) return;
    int c = 0;
    for (auto& character : grpWeekCharacters->members) {
        if (!character) continue;
        std::string name = MenuCharacter::DEFAULT_CHARACTER;
        if (week->weekCharacters.isArray() && week->weekCharacters.size() > size_t(c) &&
            week->weekCharacters[c].isString())
            name = week->weekCharacters[c].asString();
        character->changeCharacter(name);
        ++c;
    }
    std::string list;
    for (const auto& name : songNames(*week))
        list += name + "\n";
    txtTracklist->setText(upper(list));
    // Centred again after every setText because the width changes. The shift then puts the middle
    // of the list at 15% of the screen width, whatever its length.
    txtTracklist->screenCenter(FlxAxes::X);
    txtTracklist->x -= FlxG::width * 0.35;
    intendedScore = Highscore::getWeekScore(WeekData::weeksList[size_t(curWeek)], curDifficulty);
}

void StoryMenuState::update(double elapsed) {
    lerpScore = easeScore(lerpScore, intendedScore, elapsed);
    scoreText->setText("WEEK SCORE:" + std::to_string(lerpScore));
    // A locked week cannot be started, so its difficulty choice is hidden.
    difficultySelectors->visible = weekCount() > 0 && !weekIsLocked(curWeek);

    auto controls = get_controls();
    bool any = weekCount() > 0;
    // movedBack and selectedWeek shut out further input once a switch is under way, so a second
    // key cannot change the week or start another switch.
    if (controls && !movedBack && !selectedWeek && any) {
        if (controls->UI_UP_P()) {
            changeWeek(-1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        if (controls->UI_DOWN_P()) {
            changeWeek(1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        rightArrow->animation.play(controls->UI_RIGHT() ? "press" : "idle");
        leftArrow->animation.play(controls->UI_LEFT() ? "press" : "idle");
        if (controls->UI_RIGHT_P()) changeDifficulty(1);
        if (controls->UI_LEFT_P()) changeDifficulty(-1);
        if (controls->ACCEPT()) {
            selectWeek();
        } else if (controls->RESET()) {
            // Stops this menu from updating, and so from reading the same keys, while the question
            // is open; closeSubState turns it on again. The song is "" because the question takes
            // the week's name when a week index is given.
            persistentUpdate = false;
            openSubState(std::make_shared<ResetScoreSubState>("", curDifficulty, "", curWeek));
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
    }
    // Kept outside the block above so that leaving works with an empty week list. If ACCEPT
    // started a week in this same frame, selectedWeek is already set and BACK does nothing.
    if (controls && controls->BACK() && !movedBack && !selectedWeek) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        movedBack = true;
        switchState(makeState<MainMenuState>());
    }
    MusicBeatState::update(elapsed);

    // Runs after the base update, which moves the titles; copying y earlier would leave the locks
    // a frame behind.
    for (auto& lock : grpLocks->members) {
        if (!lock || lock->ID < 0 || lock->ID >= grpWeekText->length()) continue;
        if (auto& title = grpWeekText->members[size_t(lock->ID)]) lock->y = title->y;
    }
}

// Starts the selected week. Each refusal plays the cancel sound and returns before PlayState or
// selectedWeek is touched, so the menu stays usable.
void StoryMenuState::selectWeek() {
    auto week = weekAt(curWeek);
    if (!week || weekIsLocked(curWeek)) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }
    auto playlist = songNames(*week);
    if (playlist.empty()) {
        talvi::trace("week " + WeekData::weeksList[size_t(curWeek)] + " has no songs; refused");
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }
    // The chart first: a week whose first chart does not load changes nothing.
    std::string suffix = CoolUtil::getDifficultyFilePath(curDifficulty);
    // The lower-cased song name serves twice, as the folder and, with the difficulty suffix, as
    // the chart's name.
    std::string first = lower(playlist.front());
    talvi::Dynamic chart;
    try {
        chart = Song::loadFromJson(first + suffix, first);
    } catch (const ChartLoadError& e) {
        talvi::trace("week " + WeekData::weeksList[size_t(curWeek)] + " cannot start: " + e.what());
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }

    // Plays the sound, the flash and the camera drop once per menu, even if selectWeek is called
    // again through reflection.
    if (!stopspamming) {
        FlxG::sound.play(Paths::sound("confirmMenu"));
        FlxG::camera->flash(0xFFFFFFFF, 1);
        auto camera = FlxG::camera;
        TweenOptions drop;
        drop.ease = FlxEase::expoIn;
        // The accessors hold a plain pointer and the tween gets a weak one, so nothing in this
        // tween's arguments keeps the camera alive.
        FlxCamera* cam = camera.get();
        FlxTween::tween(std::weak_ptr<const void>(camera),
                        {{"y", [cam] { return cam->y; }, [cam](double v) { cam->y = v; }, 3000}}, 1.8, drop);
        // Index 1 is the middle of the three characters. A hidden one, whose name is "", gets no
        // confirm animation.
        std::shared_ptr<MenuCharacter> player =
            grpWeekCharacters->members.size() > 1 ? grpWeekCharacters->members[1] : nullptr;
        if (player && player->character && !player->character->empty()) player->animation.play("confirm");
        stopspamming = true;
    }

    // PlayState reads its setup from statics, so they are filled before the timer below creates
    // it. The campaign totals start from zero for the new run.
    PlayState::storyPlaylist = playlist;
    PlayState::isStoryMode = true;
    selectedWeek = true;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::SONG = chart;
    PlayState::storyWeek = curWeek;
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;

    // The timer may outlive this menu. The weak reference keeps the menu from being held alive and
    // drops the switch if it is already gone after the one-second wait.
    std::weak_ptr<StoryMenuState> weakSelf = self<StoryMenuState>();
    auto timer = std::make_shared<FlxTimer>();
    timer->start(1, [weakSelf](FlxTimer&) {
        if (weakSelf.expired()) return;
        switchState(LoadingState::getNextState(makeState<PlayState>(), true));
        FreeplayState::destroyFreeplayVocals();
    });
}

// weekCompleted crosses over as a copy in both directions, so a change to the object read has no
// effect until it is assigned back. Assigning replaces the whole map, ignores anything but an
// object, and counts a value that is not a boolean as not completed.
void StoryMenuState::registerType(talvi::TypeBuilder<StoryMenuState>& type) {
    using talvi::Dynamic;
    type.name("StoryMenuState")
        .staticProperty(
            "weekCompleted",
            [] {
                Dynamic out = Dynamic::object();
                for (const auto& [week, done] : weekCompleted)
                    out.set(week, done);
                return out;
            },
            [](const Dynamic& v) {
                if (!v.isObject()) return;
                weekCompleted.clear();
                for (const auto& [week, done] : v.members())
                    weekCompleted[week] = done.isBool() && done.asBool();
            })
        .staticField("curDifficulty", &curDifficulty)
        .staticField("curWeek", &curWeek)
        .field("movedBack", &StoryMenuState::movedBack)
        .field("selectedWeek", &StoryMenuState::selectedWeek)
        .field("lerpScore", &StoryMenuState::lerpScore)
        .field("intendedScore", &StoryMenuState::intendedScore)
        .method("changeWeek", &StoryMenuState::changeWeek, talvi::args("change"), talvi::defaults(0))
        .method("changeDifficulty", &StoryMenuState::changeDifficulty, talvi::args("change"),
                talvi::defaults(0))
        .method("selectWeek", &StoryMenuState::selectWeek)
        .method("updateText", &StoryMenuState::updateText);
}
