#pragma once
// Thin on purpose: notes include this header for the editor's statics. It holds the statics and the
// fields scripts reach; the editor's widgets, grid and play-test parts are forward declared and held
// by pointer, and live in ChartingState*.cpp. Include nothing heavy here (no Character.h, no script
// host, no stage headers): tests/game/shell/ThinHeadersTest.cpp checks.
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
