#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

class Alphabet;
class AttachedAchievement;
class FlxBackdrop;
class FlxSprite;
class FlxText;

// The list of achievements with their icons and the selected one's description; BACK returns to
// the main menu. Hidden rows show only once unlocked, locked rows as "?".
class AchievementsMenuState : public MusicBeatState {
    TALVI_REFLECT(AchievementsMenuState, MusicBeatState)
  public:
    static int curSelected;
    static void resetToDefaults();

    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxBackdrop> chess;
    std::shared_ptr<FlxSprite> overlay;
    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedAchievement>> achievementArray;
    std::vector<int> achievementIndex;
    std::shared_ptr<FlxText> descText;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);
};
