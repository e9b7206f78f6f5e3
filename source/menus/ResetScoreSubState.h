#pragma once
#include "shell/MusicBeatSubstate.h"

#include <memory>
#include <string>
#include <vector>

class Alphabet;
class FlxSprite;
class HealthIcon;

// Asks whether the stored score of a song (week -1) or of a week, at one difficulty, is to be reset,
// and resets it on yes.
class ResetScoreSubState : public MusicBeatSubstate {
    TALVI_REFLECT(ResetScoreSubState, MusicBeatSubstate)
  public:
    ResetScoreSubState(const std::string& song, int difficulty, const std::string& character, int week = -1);

    std::shared_ptr<FlxSprite> bg;
    std::vector<std::shared_ptr<Alphabet>> alphabetArray;
    std::shared_ptr<HealthIcon> icon;
    bool onYes = false;
    std::shared_ptr<Alphabet> yesText;
    std::shared_ptr<Alphabet> noText;
    std::string song;
    int difficulty = 0;
    int week = -1;

    void update(double elapsed) override;
    void updateOptions();

    // "<name> (<difficulty>)?": the song, or in week mode the week's display name.
    static std::string question(const std::string& song, int difficulty, int week);
};
