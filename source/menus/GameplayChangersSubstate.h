#pragma once
#include "menus/GameplayOption.h"
#include "shell/MusicBeatSubstate.h"

#include <memory>
#include <vector>

class Alphabet;
class AttachedText;
class CheckboxThingie;

// The overlay of the gameplay modifiers: values change in the settings map at once and are saved
// when it closes.
class GameplayChangersSubstate : public MusicBeatSubstate {
    TALVI_REFLECT(GameplayChangersSubstate, MusicBeatSubstate)
  public:
    GameplayChangersSubstate();

    std::shared_ptr<GameplayOption> curOption;
    int curSelected = 0;
    std::vector<std::shared_ptr<GameplayOption>> optionsArray;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::shared_ptr<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    void getOptions();
    void changeSelection(int change = 0);
    void updateTextFrom(GameplayOption& option);
    void reloadCheckboxes();
    void clearHold();
    void update(double elapsed) override;

    // A value rounded half up to whole units (int) or to `decimals` places.
    static double roundHalfUp(double value, int decimals);

  private:
    void stepValue(GameplayOption& option, bool pressed, bool left, double elapsed);
};
