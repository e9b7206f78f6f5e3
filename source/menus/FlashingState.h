#pragma once
#include "shell/MusicBeatState.h"

#include <memory>

class FlxSprite;
class FlxText;

// The one-time warning about flashing lights. ACCEPT saves the choice; BACK passes without saving.
class FlashingState : public MusicBeatState {
    TALVI_REFLECT(FlashingState, MusicBeatState)
  public:
    static bool leftState;
    static void resetToDefaults();

    std::shared_ptr<FlxSprite> blackScreen; // the warning's picture, despite the name
    std::shared_ptr<FlxText> warnText;

    static const std::string WARNING_TEXT;

    void create() override;
    void update(double elapsed) override;
};
