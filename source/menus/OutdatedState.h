#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>

class FlxText;

// Tells the player a newer engine exists and offers its release page. Nothing in the game sends a
// player here: there is no version check.
class OutdatedState : public MusicBeatState {
    TALVI_REFLECT(OutdatedState, MusicBeatState)
  public:
    static bool leftState;
    static void resetToDefaults();
    // The engine's release page (a build setting).
    static const std::string RELEASE_PAGE;

    std::shared_ptr<FlxText> warnText;

    static std::string noticeText();

    void create() override;
    void update(double elapsed) override;
};
