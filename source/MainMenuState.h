#pragma once
#include "MusicBeatState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Alphabet;

// The main menu in its least form: a list of items walked by one piece of code; ACCEPT opens the
// item's screen, BACK returns to the title. The full menu grows from this one.
class MainMenuState : public MusicBeatState {
    TALVI_REFLECT(MainMenuState, MusicBeatState)
  public:
    static int curSelected;
    static void resetToDefaults();
    static std::string talviEngineVersion;

    struct Item {
        std::string name;
        // The screen the item opens; null for one that has none yet.
        std::function<std::shared_ptr<FlxState>()> open;
    };
    static const std::vector<Item>& items();

    std::vector<std::shared_ptr<Alphabet>> menuItems;
    bool selectedSomethin = false;

    void create() override;
    void update(double elapsed) override;
    void changeItem(int change = 0);
};
