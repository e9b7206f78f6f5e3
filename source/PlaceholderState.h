#pragma once
#include "MusicBeatState.h"

#include <memory>
#include <string>

class FlxText;

// Stands for a screen that is not in the game yet: it names it, and BACK returns to the main menu.
class PlaceholderState : public MusicBeatState {
    TALVI_REFLECT(PlaceholderState, MusicBeatState)
  public:
    explicit PlaceholderState(std::string title = "");

    std::string title;
    std::shared_ptr<FlxText> label;

    void create() override;
    void update(double elapsed) override;
};
