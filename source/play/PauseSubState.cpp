/*
 * Runs the pause menu over the gameplay screen: it builds the backdrop, info lines and rows, then
 * turns key presses into actions. menuItems points at the list being shown, either the main rows
 * or the difficulties, and regenMenu rebuilds the rows after that pointer changes. changeSelection
 * moves the highlight and accept acts on the selected label. The ways out are closing, resetting
 * the state or switching to a menu; a chart that fails to load leaves the menu open.
 */
#include "play/PauseSubState.h"

#include "content/Song.h"
#include "controls/Controls.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxRandom.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTween.h"
#include "shell/MenuKit.h"

#include <algorithm>
#include <cctype>

std::shared_ptr<FlxCamera> PauseSubState::transCamera;

PauseSubState::PauseSubState(double, double) {
    for (const auto& name : CoolUtil::difficulties)
        difficultyChoices.push_back(name);
    // Must stay the last entry: accept treats everything before it as a difficulty.
    difficultyChoices.push_back("BACK");

    pauseMusic = std::make_shared<FlxSound>();
    pauseMusic->loadEmbedded(Paths::music("Hot_Lunch"), true, true);
    pauseMusic->setVolume(0);
    // Starts silent at a random point in the first half of the track; update raises the volume
    // from there.
    pauseMusic->play(false, FlxG::random.int_(0, int(pauseMusic->length() / 2)));
    FlxG::sound.list.add(pauseMusic);

    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    bg->alpha = 0;
    bg->scrollFactor.set(0, 0);
    add(bg);

    chess = std::make_shared<FlxBackdrop>(Paths::image("mebg"), FlxAxes::X, 0, 0);
    chess->scrollFactor.set(0, 0);
    chess->y -= 80;
    add(chess);
    chess->velocity.x = 20;
    chess->alpha = 0;

    overlay = std::make_shared<FlxSprite>(0, 0);
    overlay->loadGraphic(Paths::image("fpov"));
    overlay->antialiasing = ClientPrefs::globalAntialiasing;
    overlay->alpha = 1;
    add(overlay);

    auto line = [this](double y, const std::string& content) {
        auto t = std::make_shared<FlxText>(20, y, 0, content, 32);
        t->scrollFactor.set(0, 0);
        menukit::textStyle(*t, 32, FlxTextAlign::LEFT, FlxColor::WHITE, false);
        t->updateHitbox();
        add(t);
        return t;
    };
    auto songLine = line(15, PlayState::SONG.get("song").toString());
    auto difficultyLine = line(47, CoolUtil::difficultyString());
    auto deathLine = line(79, "Epic Fails: " + std::to_string(PlayState::deathCounter));
    // Left out of the fade below, so it shows at once when practice mode is on.
    practiceText = line(116, "PRACTICE MODE");
    auto play = PlayState::instance.lock();
    practiceText->visible = play && play->practiceMode;
    for (const auto& t : {songLine, difficultyLine, deathLine})
        t->alpha = 0;
    // Aligned to the right edge with a margin of 20 pixels. The width is known only once the text
    // is set, so the x given at creation is a placeholder.
    for (const auto& t : {songLine, difficultyLine, deathLine, practiceText})
        t->x = FlxG::width - (t->width + 20);

    FlxTween::tween(chess, {{"alpha", 1.0}}, 2.4, {.ease = FlxEase::quartOut});
    FlxTween::tween(bg, {{"alpha", 0.6}}, 2.4, {.ease = FlxEase::quartOut});
    FlxTween::tween(songLine, {{"alpha", 1.0}, {"y", 20.0}}, 0.4,
                    {.ease = FlxEase::quartInOut, .startDelay = 0.3});
    // Each line drops 5 pixels while it fades in, here from 47 to 52, and starts 0.2 seconds after
    // the one above.
    FlxTween::tween(difficultyLine, {{"alpha", 1.0}, {"y", difficultyLine->y + 5}}, 0.4,
                    {.ease = FlxEase::quartInOut, .startDelay = 0.5});
    FlxTween::tween(deathLine, {{"alpha", 1.0}, {"y", deathLine->y + 5}}, 0.4,
                    {.ease = FlxEase::quartInOut, .startDelay = 0.7});

    grpMenuShit = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpMenuShit);
    for (size_t i = 0; i < menuItems->size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, 70.0 * double(i) + 30, (*menuItems)[i], true, false);
        row->isMenuItem = true;
        // The row's index in the list, from which the menu item layout works.
        row->targetY = double(i);
        grpMenuShit->add(row);
    }
    // A change of zero keeps the first row selected and applies the highlight to the new rows.
    changeSelection(0);

    // The last camera in the list is drawn on top, so the menu covers the game and its HUD.
    if (!FlxG::cameras.list.empty()) cameras = {FlxG::cameras.list.back()};
}

void PauseSubState::update(double elapsed) {
    // A very slow fade: at 0.01 per second the volume needs about 50 seconds to reach 0.5.
    if (pauseMusic && pauseMusic->getVolume() < 0.5)
        pauseMusic->setVolume(pauseMusic->getVolume() + 0.01 * elapsed);
    MusicBeatSubstate::update(elapsed);

    // The key that opened the menu is still just pressed in its first frame: it must not resume.
    if (openingFrame_) {
        openingFrame_ = false;
        return;
    }
    auto controls = get_controls();
    if (!controls) return;
    // All keys are read before any is acted on. Up and down in the same frame cancel out, and
    // Accept then applies to the row selected after the moves.
    const bool up = controls->UI_UP_P(), down = controls->UI_DOWN_P(), acceptPressed = controls->ACCEPT();
    if (up) changeSelection(-1);
    if (down) changeSelection(1);
    if (acceptPressed) accept();
}

void PauseSubState::accept() {
    // Guards against an empty or shortened list, since scripts can change both the list and the
    // selection.
    if (curSelected < 0 || size_t(curSelected) >= menuItems->size()) return;
    const std::string selected = (*menuItems)[size_t(curSelected)];
    // Difficulty names are compared before the fixed labels, and the bound leaves out the closing
    // "BACK".
    for (size_t i = 0; i + 1 < difficultyChoices.size(); ++i) {
        if (difficultyChoices[i] != selected) continue;
        // The row index doubles as the difficulty index, which holds because the difficulties fill
        // their list from row 0 in the same order.
        chooseDifficulty(curSelected);
        return;
    }
    auto muteMusic = [] {
        if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    };
    if (selected == "Resume") {
        close();
    } else if (selected == "Restart Song") {
        // Set before the reset is requested, so that the transition it starts can use this camera.
        CustomFadeTransition::nextCamera = transCamera;
        MusicBeatState::resetState();
        muteMusic();
    } else if (selected == "Change Difficulty") {
        // Only the pointer moves; both lists stay intact, so "BACK" can return to the main rows
        // without rebuilding them.
        menuItems = &difficultyChoices;
        regenMenu();
    } else if (selected == "Exit to menu") {
        // Leaving the song ends the run of attempts, so the death count and the cutscene flag
        // start afresh for the next one.
        PlayState::deathCounter = 0;
        PlayState::seenCutscene = false;
        CustomFadeTransition::nextCamera = transCamera;
        if (PlayState::isStoryMode)
            MusicBeatState::switchState(makeState<StoryMenuState>());
        else
            MusicBeatState::switchState(makeState<FreeplayState>());
        FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
    } else if (selected == "BACK") {
        menuItems = &menuItemsOG;
        regenMenu();
    }
}

bool PauseSubState::chooseDifficulty(int index) {
    std::string name = PlayState::SONG.get("song").toString();
    // Taking each character as unsigned char matters: tolower is undefined for negative values,
    // which bytes outside ASCII can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::string key = Highscore::formatSong(name, index);
    try {
        // Loading throws before the assignment takes place, so a failure leaves the current chart
        // untouched. The difficulty and the flag below change only after success, which keeps them
        // in step with the chart.
        PlayState::SONG = Song::loadFromJson(key, name);
    } catch (const ChartLoadError& e) {
        // The song goes on as it was; the menu stays open.
        talvi::trace("cannot load the chart " + key + ": " + e.what());
        talvi::AlertService::current().alert("Error", e.what());
        return false;
    }
    PlayState::storyDifficulty = index;
    // Scores of another difficulty than the one started do not count for achievements.
    PlayState::changedDifficulty = true;
    CustomFadeTransition::nextCamera = transCamera;
    MusicBeatState::resetState();
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    return true;
}

void PauseSubState::changeSelection(int32_t change) {
    curSelected += change;
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    const int32_t count = int32_t(menuItems->size());
    // The sum above may lie one step outside the list, so it is wrapped before the rows are
    // highlighted.
    curSelected = menukit::wrap(curSelected, count);
    Alphabet::highlightRows(*grpMenuShit, curSelected);
}

void PauseSubState::regenMenu() {
    // Counted once up front, because each removal shrinks the group. Taking the front row that
    // many times empties it, where a rising index would skip rows.
    const int count = grpMenuShit->length();
    for (int i = 0; i < count; ++i)
        if (!grpMenuShit->members.empty()) grpMenuShit->remove(grpMenuShit->members.front(), true);
    for (size_t i = 0; i < menuItems->size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, 70.0 * double(i) + 30, (*menuItems)[i], true, false);
        row->isMenuItem = true;
        row->targetY = double(i);
        grpMenuShit->add(row);
    }
    // Reset before highlighting, since the old selection may lie beyond the end of the new list.
    curSelected = 0;
    changeSelection(0);
}

void PauseSubState::destroy() {
    // The music was added to the global sound list and not to this screen, so it has to be ended
    // here or it would play on after the menu closes.
    if (pauseMusic) pauseMusic->destroy();
    MusicBeatSubstate::destroy();
}

void PauseSubState::registerType(talvi::TypeBuilder<PauseSubState>& type) {
    using talvi::Dynamic;
    type.name("PauseSubState")
        .constructor<double, double>(talvi::args("x", "y"), talvi::defaults(0.0, 0.0))
        .staticField("transCamera", &transCamera)
        .field("grpMenuShit", &PauseSubState::grpMenuShit)
        .property(
            "menuItems",
            [](PauseSubState& s) {
                // Scripts get a fresh copy, so pushing to it does not change the menu. They have
                // to assign the whole array and then call regenMenu to see new rows.
                Dynamic out = Dynamic::array();
                for (const auto& item : *s.menuItems)
                    out.push(item);
                return out;
            },
            [](PauseSubState& s, const Dynamic& v) {
                if (!v.isArray()) return;
                // Writes into whichever list is being shown, so the change also lasts in
                // menuItemsOG or difficultyChoices. A value that is not an array is ignored.
                s.menuItems->clear();
                for (const auto& item : v.elements())
                    s.menuItems->push_back(item.toString());
            })
        .field("menuItemsOG", &PauseSubState::menuItemsOG)
        .field("difficultyChoices", &PauseSubState::difficultyChoices)
        .field("curSelected", &PauseSubState::curSelected)
        .field("pauseMusic", &PauseSubState::pauseMusic)
        .field("practiceText", &PauseSubState::practiceText)
        .field("overlay", &PauseSubState::overlay)
        .field("chess", &PauseSubState::chess)
        .method("update", &PauseSubState::update, talvi::args("elapsed"))
        .method("destroy", &PauseSubState::destroy)
        .method("changeSelection", &PauseSubState::changeSelection, talvi::args("change"), talvi::defaults(0))
        .method("regenMenu", &PauseSubState::regenMenu);
}
