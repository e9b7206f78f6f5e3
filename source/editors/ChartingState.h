#pragma once
#include "MusicBeatState.h"

#include <string>
#include <vector>

// The chart editor. Only its statics live here so far.
class ChartingState : public MusicBeatState {
    TALVI_REFLECT(ChartingState, MusicBeatState)
  public:
    static std::vector<std::string> noteTypeList;
    static constexpr int GRID_SIZE = 40;
};
