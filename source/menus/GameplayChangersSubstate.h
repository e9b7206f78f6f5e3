#pragma once
#include "menus/GameplayOption.h"
#include "shell/MusicBeatSubstate.h"
#include "shell/OptionList.h"

#include <memory>
#include <vector>

// The overlay of the gameplay modifiers: values change in the settings map at once and are saved
// when it closes.
class GameplayChangersSubstate : public MusicBeatSubstate, public optionlist::List {
    TALVI_REFLECT(GameplayChangersSubstate, MusicBeatSubstate)
  public:
    GameplayChangersSubstate();

    void getOptions();
    void changeSelection(int change = 0);
    void update(double elapsed) override;
};
