#pragma once
#include "MusicBeatSubstate.h"

#include <string>

// The game-over screen. So far its four names, which the stages choose and set-up restores.
class GameOverSubstate : public MusicBeatSubstate {
    TALVI_REFLECT(GameOverSubstate, MusicBeatSubstate)
  public:
    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;

    // The names every song starts with.
    static void resetVariables();
};
