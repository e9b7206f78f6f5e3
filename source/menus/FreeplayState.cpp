/*
 * Lists the songs of the loaded weeks with the personal best for the chosen difficulty, and starts
 * a preview, the game or the chart editor. buildList fills songs, then create makes one text and
 * one icon per song in the same order, so curSelected indexes all three. changeSelection and
 * changeDiff set the intended score and rating, and update moves the shown numbers towards them.
 * startPreview and startSong both pick the chart through chooseChart and hand it over in
 * PlayState's statics. Selection, difficulty and preview vocals are static and outlive the menu.
 */
#include "menus/FreeplayState.h"

#include "content/HealthIcon.h"
#include "content/Song.h"
#include "content/WeekData.h"
#include "controls/Controls.h"
#include "editors/ChartingState.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTween.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/LoadingState.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "menus/ResetScoreSubState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/DiscordClient.h"
#include "shell/Highscore.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

int FreeplayState::curSelected = 0;
int FreeplayState::curDifficulty = 1;
// Static because the preview may go on after this menu is gone; destroyFreeplayVocals is what
// releases it.
std::shared_ptr<FlxSound> FreeplayState::vocals;

// The colour is the third element of a song entry. [300, -5, 12.9] is limited and cut to 255, 0,
// 12, which gives 0xFFFF000C. If one of the three parts is missing or no number, the whole default
// colour is used, never a mix of both.
int32_t FreeplayState::entryColor(const talvi::Dynamic& entry) {
    int rgb[3] = {146, 113, 253};
    const auto& c = entry.isArray() && entry.size() > 2 ? entry[2] : talvi::Dynamic();
    bool usable = c.isArray() && c.size() >= 3;
    for (size_t i = 0; usable && i < 3; ++i)
        usable = c[i].isNumber();
    if (usable)
        for (size_t i = 0; i < 3; ++i)
            rgb[i] = int(std::clamp(talvi::truncFloat(c[i].asFloat()), 0.0, 255.0));
    return int32_t(0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]));
}

// Takes a fraction and gives a percentage with two decimals, rounded down: 0.985 becomes "98.50"
// and 1 becomes "100.00". The zeros are added by hand because the number format drops them.
std::string FreeplayState::ratingText(double rating) {
    std::string shown = talvi::formatG15(Highscore::floorDecimal(rating * 100, 2));
    auto dot = shown.find('.');
    std::string whole = shown.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : shown.substr(dot + 1);
    while (fraction.size() < 2)
        fraction += "0";
    return whole + "." + fraction;
}

void FreeplayState::addSong(const std::string& songName, int week, const std::string& songCharacter,
                            int32_t color) {
    songs.emplace_back(songName, week, songCharacter, color);
}

void FreeplayState::buildList() {
    Paths::destroyLoadedImages();
    WeekData::reloadWeekFiles(false);
    DiscordClient::changePresence("In the Menus", "");
    // The position in weeksList is what each song keeps as its week and what startSong later
    // passes to PlayState, so skipped weeks leave gaps instead of renumbering the rest.
    for (size_t i = 0; i < WeekData::weeksList.size(); ++i) {
        auto it = WeekData::weeksLoaded.find(WeekData::weeksList[i]);
        if (it == WeekData::weeksLoaded.end() || !it->second) continue;
        auto week = it->second;
        // Makes the week's directory current while its songs are added; the call without a week
        // after the loop ends that.
        WeekData::setDirectoryFromWeek(week);
        if (!week->songs.isArray()) continue;
        for (const auto& entry : week->songs.elements()) {
            // The size is tested before entry[0] is touched. Only the name is required: a missing
            // icon becomes an empty string and a missing colour the default.
            if (!entry.isArray() || entry.size() == 0 || !entry[0].isString()) {
                talvi::trace("week " + WeekData::weeksList[i] + ": a song entry without a name is skipped");
                continue;
            }
            std::string icon = entry.size() > 1 && entry[1].isString() ? entry[1].asString() : "";
            addSong(entry[0].asString(), int(i), icon, entryColor(entry));
        }
    }
    WeekData::setDirectoryFromWeek();
}

void FreeplayState::create() {
    buildList();
    const double W = FlxG::width, H = FlxG::height;

    bg = std::make_shared<FlxSprite>(-10, 0);
    talvi::loadImage(*bg, "menuBG");
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    chess = std::make_shared<FlxBackdrop>(Paths::image("mebg"), FlxAxes::X);
    chess->scrollFactor = {0, 0};
    chess->y = -80;
    chess->velocity.x = 20;
    add(chess);

    gradient = std::make_shared<FlxSprite>();
    talvi::loadImage(*gradient, "fpbgradient");
    gradient->antialiasing = ClientPrefs::globalAntialiasing;
    add(gradient);

    TweenOptions slide;
    slide.ease = FlxEase::expoOut;
    menushit = std::make_shared<FlxSprite>();
    talvi::loadImage(*menushit, "fpshit");
    menushit->alpha = 0.9;
    menushit->updateHitbox();
    menushit->screenCenter(FlxAxes::Y);
    // Starts beyond the left edge, and the tween brings it in to -25; the overlay comes from the
    // right in the same 2.4 seconds.
    menushit->x = -1200;
    menushit->antialiasing = ClientPrefs::globalAntialiasing;
    add(menushit);
    FlxTween::tween(menushit, {{"x", -25.0}}, 2.4, slide);

    overlay = std::make_shared<FlxSprite>();
    talvi::loadImage(*overlay, "fpov3");
    overlay->x = 1200;
    overlay->antialiasing = ClientPrefs::globalAntialiasing;
    add(overlay);
    FlxTween::tween(overlay, {{"x", 0.0}}, 2.4, slide);

    grpSongs = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    for (size_t i = 0; i < songs.size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, 30 + 70.0 * double(i), songs[i].songName, true, false);
        row->isMenuItem = true;
        row->targetY = double(i);
        grpSongs->add(row);
        // The icon is loaded with its song's own folder current, so a mod's icon can be found. The
        // folder is put back after the loop.
        Paths::currentModDirectory = songs[i].folder;
        auto icon = std::make_shared<HealthIcon>(songs[i].songCharacter);
        icon->sprTracker = row;
        iconArray.push_back(icon);
        add(icon);
    }
    WeekData::setDirectoryFromWeek();

    scoreText = std::make_shared<FlxText>(W * 0.7, 5, 0, "", 32);
    menukit::textStyle(*scoreText, 32, FlxTextAlign::RIGHT, FlxColor::WHITE, false);
    scoreBG = std::make_shared<FlxSprite>(scoreText->x - 6, 0);
    // Made one pixel wide so that scale.x in positionHighscore is directly the width in pixels.
    scoreBG->makeGraphic(1, 66, 0xFF000000);
    scoreBG->alpha = 0.6;
    add(scoreBG);
    diffText = std::make_shared<FlxText>(scoreText->x, scoreText->y + 36, 0, "", 24);
    diffText->setFont(scoreText->font());
    add(diffText);
    // Created first, because the box and the difficulty text take their place and font from it,
    // but added last so that it is drawn on top.
    add(scoreText);

    // The selection survives from an earlier visit, and the list built now may be shorter.
    if (curSelected >= int(songs.size())) curSelected = 0;
    if (!songs.empty()) {
        // Setting tint and intendedColor together keeps changeSelection below from starting a
        // colour tween on entry.
        bg->color = uint32_t(songs[size_t(curSelected)].color) & 0xFFFFFF;
        intendedColor = songs[size_t(curSelected)].color;
    }
    changeSelection(0);
    // Needed for an empty list, where changeSelection returns early and would leave the difficulty
    // text and the score box unset.
    changeDiff(0);

    auto textBG = std::make_shared<FlxSprite>(0, H - 26);
    textBG->makeGraphic(FlxG::width, 26, 0xFF000000);
    textBG->alpha = 0.6;
    add(textBG);
    auto help = std::make_shared<FlxText>(
        0, H - 22, W, "Press SPACE to play the song / Press SHIFT to open the Gameplay Changers Menu.", 18);
    menukit::textStyle(*help, 18, FlxTextAlign::CENTER, FlxColor::WHITE, false);
    help->scrollFactor = {0, 0};
    add(help);
    MusicBeatState::create();
}

void FreeplayState::closeSubState() {
    // A closed substate may have reset the score shown here, so score and rating are read again; a
    // step of 0 keeps the selection.
    changeSelection(0);
    MusicBeatState::closeSubState();
}

// Moves the selection and brings everything that depends on it in line: tint, score, icons, rows,
// difficulty text and the current mod folder. The sound plays even for an empty list or a step of
// 0.
void FreeplayState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    if (songs.empty()) return;
    curSelected += change;
    curSelected = menukit::wrap(curSelected, int(songs.size()));
    const auto& song = songs[size_t(curSelected)];

    if (song.color != intendedColor) {
        if (colorTween) colorTween->cancel();
        intendedColor = song.color;
        TweenOptions options;
        // The callback holds the state weakly: the state owns the tween, so a strong pointer here
        // would keep both alive through each other.
        std::weak_ptr<FreeplayState> weakSelf = self<FreeplayState>();
        options.onComplete = [weakSelf](FlxTween&) {
            if (auto s = weakSelf.lock()) s->colorTween = nullptr;
        };
        // The tint is used as 24 bits, so full opacity is put in front to match the target
        // colour's form.
        uint32_t from = 0xFF000000u | (bg->color & 0xFFFFFF);
        colorTween = FlxTween::color(bg, 1, from, uint32_t(intendedColor), options);
    }
    intendedScore = Highscore::getScore(song.songName, curDifficulty);
    intendedRating = Highscore::getRating(song.songName, curDifficulty);

    for (auto& icon : iconArray) {
        icon->alpha = 0.6;
        icon->scale = {0.8, 0.8};
    }
    // Relies on iconArray having one icon per song, as create builds it.
    iconArray[size_t(curSelected)]->alpha = 1;
    iconArray[size_t(curSelected)]->scale = {1, 1};

    Alphabet::highlightRows(*grpSongs, curSelected);
    // Must follow highlightRows, as it goes by the rows' targetY: the row at 0 is drawn a little
    // taller than the others, 1.05 against 0.9, at the same width.
    for (auto& row : grpSongs->members)
        if (row) row->scale = {1, row->targetY == 0 ? 1.05 : 0.9};
    changeDiff(0);
    // Leaves the selected song's folder current, which startSong builds on, since it does not set
    // the folder itself.
    Paths::currentModDirectory = song.folder;
}

// The new difficulty goes to PlayState at once, not just when a song starts. With an empty list
// the difficulty still changes, but no score is looked up.
void FreeplayState::changeDiff(int change) {
    int count = int(CoolUtil::difficulties.size());
    curDifficulty += change;
    curDifficulty = menukit::wrap(curDifficulty, count);
    if (!songs.empty()) {
        const auto& song = songs[size_t(curSelected)];
        intendedScore = Highscore::getScore(song.songName, curDifficulty);
        intendedRating = Highscore::getRating(song.songName, curDifficulty);
    }
    PlayState::storyDifficulty = curDifficulty;
    if (diffText) diffText->setText("< " + CoolUtil::difficultyString() + " >");
    positionHighscore();
}

// Fits the box to the score text, whose width changes as the number counts. On a 1280 wide screen
// a 300 wide text goes to x 974, and the box gets a width of 312 and x 1124. Being one pixel wide
// and scaled about its centre, it then covers roughly 968 to 1280. The difficulty text is centred
// on the same middle.
void FreeplayState::positionHighscore() {
    // Lets changeDiff be called before create has made these objects.
    if (!scoreText || !scoreBG || !diffText) return;
    const double W = FlxG::width;
    scoreText->x = W - scoreText->width - 6;
    scoreBG->scale.x = W - scoreText->x + 6;
    scoreBG->x = W - scoreBG->scale.x / 2;
    diffText->x = talvi::truncFloat(scoreBG->x + scoreBG->width / 2);
    diffText->x -= diffText->width / 2;
}

void FreeplayState::update(double elapsed) {
    if (auto music = FlxG::sound.music; music && music->getVolume() < 0.7)
        music->setVolume(music->getVolume() + 0.5 * FlxG::elapsed);

    // The limit of 1 keeps a long frame from shooting past the target. At 1/48 second t is 0.5, so
    // a score going from 0 to 1000 shows 500, then 750.
    double t = std::clamp(elapsed * 24, 0.0, 1.0);
    lerpScore = int(std::floor(lerpScore + (intendedScore - lerpScore) * t));
    double u = std::clamp(elapsed * 12, 0.0, 1.0);
    lerpRating = lerpRating + (intendedRating - lerpRating) * u;
    // Rounding down can stall a rising score: 4 points short with t at 0.2 adds 0.8, which is cut
    // off again. Jumping to the target within 10 points ends the count.
    if (std::abs(lerpScore - intendedScore) <= 10) lerpScore = intendedScore;
    if (std::abs(lerpRating - intendedRating) <= 0.01) lerpRating = intendedRating;
    scoreText->setText("PERSONAL BEST: " + std::to_string(lerpScore) + " (" + ratingText(lerpRating) + "%)");
    // Follows each change of the text, because the box is sized from the text's new width.
    positionHighscore();

    auto controls = get_controls();
    if (controls) {
        bool upP = controls->UI_UP_P(), downP = controls->UI_DOWN_P(), accepted = controls->ACCEPT();
        bool shiftP = FlxG::keys.justPressed(FlxKey::SHIFT), space = FlxG::keys.justPressed(FlxKey::SPACE);
        // Holding SHIFT moves three rows at a time.
        int step = FlxG::keys.pressed(FlxKey::SHIFT) ? 3 : 1;
        // Without entries only BACK has something to act on.
        bool any = !songs.empty();
        if (any && upP) changeSelection(-step);
        if (any && downP) changeSelection(step);
        if (any && controls->UI_LEFT_P()) changeDiff(-1);
        if (any && controls->UI_RIGHT_P()) changeDiff(1);
        if (controls->BACK()) {
            if (colorTween) colorTween->cancel();
            FlxG::sound.play(Paths::sound("cancelMenu"));
            switchState(makeState<MainMenuState>());
        }
        // At most one of these actions runs per frame, in this order. A fresh press of SHIFT opens
        // the gameplay changers, so the editor is reached with SHIFT already held when ACCEPT
        // comes. SPACE is tested before ACCEPT and therefore previews even if it is bound to both.
        if (!any) {
        } else if (shiftP) {
            openSubState(std::make_shared<GameplayChangersSubstate>());
        } else if (space) {
            // The song already playing is not restarted.
            if (instPlaying != curSelected) startPreview();
        } else if (accepted) {
            startSong(FlxG::keys.pressed(FlxKey::SHIFT));
        } else if (controls->RESET()) {
            const auto& song = songs[size_t(curSelected)];
            openSubState(
                std::make_shared<ResetScoreSubState>(song.songName, curDifficulty, song.songCharacter));
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
    }
    MusicBeatState::update(elapsed);
}

// Looks for the chart of the chosen difficulty among the mods and then in the base assets; if
// neither has it, the chart named like the folder is taken and fellBack is set. That plain chart
// is not checked here: a missing one shows up as ChartLoadError in the callers. The song list must
// not be empty.
FreeplayState::ChartChoice FreeplayState::chooseChart() const {
    ChartChoice c;
    c.folder = Paths::formatToSongPath(songs[size_t(curSelected)].songName);
    c.chart = Highscore::formatSong(c.folder, curDifficulty);
    std::string key = "data/" + c.folder + "/" + c.chart + ".json";
    if (!Paths::isFile(Paths::modFolders(key)) && !Paths::isFile(Paths::getPath(key, "TEXT"))) {
        c.chart = c.folder;
        c.fellBack = true;
    }
    return c;
}

void FreeplayState::startPreview() {
    // The vocals of the last preview are stopped before the pointer is given a new sound, or they
    // would play on with no way to reach them from here.
    destroyFreeplayVocals();
    const auto& entry = songs[size_t(curSelected)];
    Paths::currentModDirectory = entry.folder;
    // A missing difficulty chart falls back to the plain one, as the start does.
    auto choice = chooseChart();
    talvi::Dynamic chart;
    try {
        // Loaded into a local first, so a failed load leaves PlayState::SONG as it was.
        chart = Song::loadFromJson(choice.chart, choice.folder);
    } catch (const ChartLoadError& e) {
        talvi::trace(std::string("no chart to preview for ") + entry.songName + ": " + e.what());
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }
    PlayState::SONG = chart;
    // The audio goes by the name inside the chart, which may differ from the listed one; the
    // listed name serves when the chart has none.
    std::string song = chart.get("song").isString() ? chart.get("song").asString() : entry.songName;
    // A sound object is made even for a chart without voices; it then stays empty, and the calls
    // below need no special case.
    vocals = std::make_shared<FlxSound>();
    if (chart.get("needsVoices").asBool()) vocals->loadEmbedded(Paths::voices(song));
    FlxG::sound.list.add(vocals);
    FlxG::sound.playMusic(Paths::inst(song), 0.7);
    vocals->play();
    // Keeps the vocals through a state switch, so they end only when destroyFreeplayVocals is
    // called.
    vocals->persist = true;
    vocals->looped = true;
    vocals->setVolume(0.7);
    instPlaying = curSelected;
}

// Resolves and loads the chart before anything else is touched, so on failure the menu simply
// stays open with a cancel sound. On success it fills PlayState's statics, then switches to the
// editor or the game.
void FreeplayState::startSong(bool toEditor) {
    const auto& entry = songs[size_t(curSelected)];
    auto choice = chooseChart();
    talvi::Dynamic chart;
    try {
        chart = Song::loadFromJson(choice.chart, choice.folder);
    } catch (const ChartLoadError& e) {
        talvi::trace(std::string("no chart to play for ") + entry.songName + ": " + e.what());
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }
    FlxG::sound.play(Paths::sound("confirmMenu"));
    if (choice.fellBack) {
        // The plain chart is being played, so the difficulty goes back to 1. This has to come
        // before storyDifficulty is set below, or the old difficulty would be passed on.
        curDifficulty = 1;
        talvi::trace("Couldnt find file");
    }
    talvi::trace(choice.chart);
    PlayState::SONG = chart;
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = curDifficulty;
    PlayState::storyWeek = entry.week;
    talvi::trace("CURRENT WEEK: " + WeekData::getWeekFileName());
    if (colorTween) colorTween->cancel();
    if (toEditor)
        FlxG::switchState(makeState<ChartingState>());
    else {
        switchState(LoadingState::getNextState(makeState<PlayState>(), false));
        // The song's library is set: its sheets decode while the screen fades out.
        PlayState::prefetchChartImages();
    }
    // The instrumental is only muted, while the vocals are released completely.
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    destroyFreeplayVocals();
}

// Clearing the pointer makes a repeated call harmless: the second finds nothing to stop.
void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

void FreeplayState::resetToDefaults() {
    // The vocals are static like the two numbers, so a reset has to end a running preview as well.
    destroyFreeplayVocals();
    curSelected = 0;
    curDifficulty = 1;
}

void FreeplayState::registerType(talvi::TypeBuilder<FreeplayState>& type) {
    using talvi::Dynamic;
    type.name("FreeplayState")
        .staticField("curSelected", &curSelected)
        .staticField("curDifficulty", &curDifficulty)
        .field("lerpScore", &FreeplayState::lerpScore)
        .field("lerpRating", &FreeplayState::lerpRating)
        .field("intendedScore", &FreeplayState::intendedScore)
        .field("intendedRating", &FreeplayState::intendedRating)
        .field("intendedColor", &FreeplayState::intendedColor)
        .field("instPlaying", &FreeplayState::instPlaying)
        .staticMethod("destroyFreeplayVocals", &FreeplayState::destroyFreeplayVocals);
}
