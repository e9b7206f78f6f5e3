#pragma once
#include "shell/MusicBeatSubstate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Alphabet;
class FlxBackdrop;
class FlxCamera;
class FlxSound;
class FlxSprite;
class FlxText;

// The pause menu over the gameplay screen: resume, restart, another difficulty, or leave.
class PauseSubState : public MusicBeatSubstate {
    TALVI_REFLECT(PauseSubState, MusicBeatSubstate)
  public:
    // Where the fade of a screen change started from this menu is drawn; set by the gameplay screen.
    static std::shared_ptr<FlxCamera> transCamera;

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpMenuShit;
    std::vector<std::string> menuItemsOG{"Resume", "Restart Song", "Change Difficulty", "Exit to menu"};
    std::vector<std::string> difficultyChoices;
    // The list shown: always one of the two above, never a copy.
    std::vector<std::string>* menuItems = &menuItemsOG;
    int32_t curSelected = 0;
    std::shared_ptr<FlxSound> pauseMusic;
    std::shared_ptr<FlxText> practiceText;
    std::shared_ptr<FlxSprite> overlay;
    std::shared_ptr<FlxBackdrop> chess;

    // The two values are taken and not used.
    PauseSubState(double x = 0, double y = 0);

    void update(double elapsed) override;
    void destroy() override;
    void changeSelection(int32_t change = 0);
    void regenMenu();

  private:
    void accept();
    // False (traced and shown) when the chart of that difficulty cannot be loaded.
    bool chooseDifficulty(int index);
    bool openingFrame_ = true;
};
