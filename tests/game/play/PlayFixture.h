#pragma once
// The gameplay screen run headless on the generated content pack: the working directory is the game
// folder, the asset libraries are loaded as at start-up, and each test starts its own game on a
// simulated clock with silent audio.
#include "HeadlessGame.h"
#include "play/PlayState.h"

#include "engine/dyn/Dynamic.h"
#include "engine/sys/AlertService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playtest {

class PlayFixture : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // Loads data/<song>/<song><suffix>.json into PlayState::SONG.
    static void loadChart(const std::string& song, const std::string& suffix = "");
    // Starts a game on a new gameplay screen (through the loading hand-over) and runs its first frame,
    // which creates it.
    std::shared_ptr<PlayState> start();
    // Frames of 1/60 s.
    void run(double seconds);

    bool traced(const std::string& part) const;

    std::unique_ptr<talvi::test::HeadlessGame> game;
    std::shared_ptr<talvi::RecordingAlertService> alerts;
    std::vector<std::string> traces;
};

// A game folder of its own (for mods/ and files the pack does not have): the pack's libraries stay
// loaded, but files are looked up in a fresh working directory.
class TempFolderFixture : public PlayFixture {
  public:
    void SetUp() override;
    void TearDown() override;
    // Writes a file below the working directory, making its folders.
    static void write(const std::string& path, const std::string& text);
    // A recording script that also names itself in the global "who".
    void script(const std::string& path);

  private:
    std::string oldDir_, root_, recorder_;
};

// A small chart record: sections of [time, lane, sustain, type] entries at 100 bpm (150 ms a step).
talvi::Dynamic chart(const std::vector<std::pair<bool, std::vector<talvi::Dynamic>>>& sections,
                     double speed = 1, double bpm = 100);

} // namespace playtest
