#pragma once
// Thin on purpose: notes, receptors, settings, songs and weeks include this header for its statics.
// It holds the statics and the fields scripts reach; everything else of the screen is forward
// declared and held by pointer, and its parts live in PlayState*.cpp. Include nothing heavy here
// (no Character.h, no script host, no stage headers): tests/game/shell/ThinHeadersTest.cpp checks.
#include "MusicBeatState.h"
#include "engine/dyn/Dynamic.h"

#include <memory>
#include <string>
#include <vector>

// The gameplay screen. Only its statics live here so far; the screen itself is built on top.
class PlayState : public MusicBeatState {
    TALVI_REFLECT(PlayState, MusicBeatState)
  public:
    static constexpr int STRUM_X = 42;
    static constexpr int STRUM_X_MIDDLESCROLL = -278;
    static constexpr double daPixelZoom = 6;

    static talvi::Dynamic SONG; // the current chart record
    static bool isStoryMode;
    static std::vector<std::string> storyPlaylist;
    static int storyWeek;
    static int storyDifficulty;
    static int campaignScore;
    static int campaignMisses;
    static bool isPixelStage;
    // The gameplay screen most recently started; weak so a closed screen is never reached through it.
    static std::weak_ptr<PlayState> instance;

    double songSpeed = 1;
};
