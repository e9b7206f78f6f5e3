#pragma once
#include "MusicBeatState.h"

#include <map>
#include <string>

// The story menu. Only its statics live here so far; the screen comes with the story weeks.
class StoryMenuState : public MusicBeatState {
    TALVI_REFLECT(StoryMenuState, MusicBeatState)
  public:
    // Week name -> completed, as the title screen reads it from the save.
    static std::map<std::string, bool> weekCompleted;
    static void resetToDefaults();
};
