#pragma once
#include "shell/MusicBeatState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The state switcher that picks the asset folder of the next song.
class LoadingState : public MusicBeatState {
  public:
    // Takes the stage's asset folder named by the last chart load (and clears it), makes that library
    // current ("shared" when none), stops the music when asked and returns the target.
    static std::shared_ptr<FlxState> getNextState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    // switchState(getNextState(target, stopMusic)).
    static void loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic = false);

    // Reads and clears the folder the stage data names for the next song; installed by the stage loader.
    static std::function<std::optional<std::string>()> takeForcedDirectory;
};
