#pragma once
#include "shell/MusicBeatState.h"

#include <map>
#include <memory>
#include <string>

class FlxSprite;
class FlxText;
class MenuCharacter;
class MenuItem;
class WeekData;

// Pick a week and its difficulty, see its score, title, characters and tracks, and start it in
// story mode. Also the owner of which weeks are completed, which decides the locks.
class StoryMenuState : public MusicBeatState {
    TALVI_REFLECT(StoryMenuState, MusicBeatState)
  public:
    // Week file name -> completed, as the title screen reads it from the save.
    static std::map<std::string, bool> weekCompleted;
    static int curDifficulty;
    static int curWeek;
    static void resetToDefaults();

    std::shared_ptr<FlxText> scoreText;
    std::shared_ptr<FlxText> txtWeekTitle;
    std::shared_ptr<FlxSprite> bgSprite;
    std::shared_ptr<FlxText> txtTracklist;
    std::shared_ptr<FlxTypedGroup<MenuItem>> grpWeekText;
    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpLocks;
    std::shared_ptr<FlxGroup> difficultySelectors;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> sprDifficultyGroup;
    std::shared_ptr<FlxSprite> leftArrow;
    std::shared_ptr<FlxSprite> rightArrow;
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;
    int lerpScore = 0;
    int intendedScore = 0;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;

    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    void selectWeek();
    void updateText();
    static bool weekIsLocked(int num);

    // The record of week i of the list, null when there is none.
    static std::shared_ptr<WeekData> weekAt(int i);
    // The first element of each song entry of a week.
    static std::vector<std::string> songNames(const WeekData& week);
    // The score shown after one frame of easing toward `intended`.
    static int easeScore(int shown, int intended, double elapsed);
};
