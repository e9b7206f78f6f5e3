/*
 * Settles the asset library, and the music if asked, before handing a state to switchState.
 */
#include "menus/LoadingState.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "shell/Paths.h"

std::function<std::optional<std::string>()> LoadingState::takeForcedDirectory;

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    std::optional<std::string> directory;
    // The hook may be unset; that case, no folder and an empty folder name all end up as "shared".
    if (takeForcedDirectory) directory = takeForcedDirectory();
    std::string library = directory && !directory->empty() ? *directory : "shared";
    Paths::setCurrentLevel(library);
    talvi::trace("Setting asset folder to " + library);
    // stop() also puts the position back to the start.
    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
    return target;
}

void LoadingState::loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic) {
    // getNextState runs as the argument, so the library is current before the switch begins.
    switchState(getNextState(std::move(target), stopMusic));
}
