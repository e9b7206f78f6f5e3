/*
 * Builds a yes/no question over a darkened screen and clears one stored score on yes. The
 * constructor lays out the question, the two answers and, for a song, its icon; update fades them
 * in and reads the keys. onYes holds the current choice, and updateOptions has to run after it
 * changes to make the choice visible.
 */
#include "menus/ResetScoreSubState.h"

#include "content/HealthIcon.h"
#include "content/WeekData.h"
#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "shell/Alphabet.h"
#include "shell/CoolUtil.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

namespace {
// Goes from list index to week name to loaded record, and gives null when either step finds
// nothing.
std::shared_ptr<WeekData> weekRecord(int week) {
    if (week < 0 || week >= int(WeekData::weeksList.size())) return nullptr;
    auto it = WeekData::weeksLoaded.find(WeekData::weeksList[size_t(week)]);
    return it == WeekData::weeksLoaded.end() ? nullptr : it->second;
}
} // namespace

std::string ResetScoreSubState::question(const std::string& song, int difficulty, int week) {
    std::string name = song;
    if (week > -1) {
        auto record = weekRecord(week);
        name = record ? record->weekName : "";
    }
    // An index outside the list has no name to show.
    std::string diff = difficulty >= 0 && difficulty < int(CoolUtil::difficulties.size())
                           ? CoolUtil::difficulties[size_t(difficulty)]
                           : "";
    return name + " (" + diff + ")?";
}

ResetScoreSubState::ResetScoreSubState(const std::string& song_, int difficulty_,
                                       const std::string& character, int week_)
    : song(song_), difficulty(difficulty_), week(week_) {
    std::string name = question(song, difficulty, week);

    bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    bg->alpha = 0;
    bg->scrollFactor = {0, 0};
    add(bg);

    // Longer questions shrink to fit: "Tutorial (Normal)?" has exactly 18 characters and stays at
    // full size, one more gives 0.8.
    double size = talvi::textLength(name) > 18 ? 0.8 : 1;
    auto first = std::make_shared<Alphabet>(0, 180, "Reset the score of", true);
    first->screenCenter(FlxAxes::X);
    alphabetArray.push_back(first);
    first->alpha = 0;
    add(first);

    auto second = std::make_shared<Alphabet>(0, first->y + 90, name, true, false, 0.05, size);
    second->screenCenter(FlxAxes::X);
    // Song mode moves the line right to make room for the icon on its left.
    if (week == -1) second->x += 60 * size;
    alphabetArray.push_back(second);
    second->alpha = 0;
    add(second);

    if (week == -1) {
        icon = std::make_shared<HealthIcon>(character);
        icon->setGraphicSize(int(icon->width * size));
        // The hitbox follows the new size before the icon's width is used to place it against the
        // text.
        icon->updateHitbox();
        icon->setPosition(second->x - icon->width + 10 * size, second->y - 30);
        icon->alpha = 0;
        add(icon);
    }

    yesText = std::make_shared<Alphabet>(0, second->y + 150, "Yes", true);
    yesText->screenCenter(FlxAxes::X);
    yesText->x -= 200;
    add(yesText);
    noText = std::make_shared<Alphabet>(0, second->y + 150, "No", true);
    noText->screenCenter(FlxAxes::X);
    noText->x += 200;
    add(noText);
    // Applies the starting choice, No, to the answers just built.
    updateOptions();
}

void ResetScoreSubState::update(double elapsed) {
    // The background reaches its cap of 0.6 after 0.4 seconds, the same time the lines and the
    // icon need to gain 1 at 2.5 a second.
    bg->alpha += elapsed * 1.5;
    if (bg->alpha.get() > 0.6) bg->alpha = 0.6;
    for (auto& line : alphabetArray)
        line->alpha += elapsed * 2.5;
    if (icon) icon->alpha += elapsed * 2.5;

    auto controls = get_controls();
    if (controls) {
        // The toggle comes before ACCEPT, so a direction and ACCEPT in one frame confirm the new
        // choice.
        if (controls->UI_LEFT_P() || controls->UI_RIGHT_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"), 1);
            onYes = !onYes;
            updateOptions();
        }
        // BACK is tested first and wins over ACCEPT in the same frame, leaving the score alone.
        if (controls->BACK()) {
            FlxG::sound.play(Paths::sound("cancelMenu"), 1);
            close();
        } else if (controls->ACCEPT()) {
            if (onYes) {
                if (week == -1)
                    Highscore::resetSong(song, difficulty);
                else if (week < int(WeekData::weeksList.size()))
                    Highscore::resetWeek(WeekData::weeksList[size_t(week)], difficulty);
            }
            FlxG::sound.play(Paths::sound("cancelMenu"), 1);
            close();
        }
    }
    MusicBeatSubstate::update(elapsed);
}

// Index 1 is the highlighted look and 0 the dimmed one; No takes 1 - i, so exactly one answer is
// highlighted. With onYes false, Yes gets scale 0.75 and No gets 1.
void ResetScoreSubState::updateOptions() {
    const double scales[] = {0.75, 1};
    const double alphas[] = {0.6, 1.25};
    int i = onYes ? 1 : 0;
    yesText->alpha = alphas[i];
    yesText->scale = {scales[i], scales[i]};
    noText->alpha = alphas[1 - i];
    noText->scale = {scales[1 - i], scales[1 - i]};
    // The icon is absent in week mode and may have no current animation, hence both tests.
    if (icon && icon->animation.curAnim) icon->animation.curAnim->curFrame = i;
}

// Writing onYes through reflection changes the answer but not the picture; updateOptions has to be
// called afterwards.
void ResetScoreSubState::registerType(talvi::TypeBuilder<ResetScoreSubState>& type) {
    type.name("ResetScoreSubState")
        .field("onYes", &ResetScoreSubState::onYes)
        .field("song", &ResetScoreSubState::song)
        .field("difficulty", &ResetScoreSubState::difficulty)
        .field("week", &ResetScoreSubState::week)
        .method("updateOptions", &ResetScoreSubState::updateOptions);
}
