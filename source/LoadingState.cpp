/*
 * Picks the asset library for the state about to open, makes it current in Paths, and returns the
 * target state untouched. The library has to be set before the target is created, because asset
 * lookups depend on it.
 */
#include "LoadingState.h"

#include "Paths.h"
#include "engine/core/FlxG.h"
#if __has_include("engine/sound/FlxSoundFrontEnd.h")
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#define TALVI_HAS_SOUND 1
#endif
#include "engine/sys/Trace.h"

std::function<std::optional<std::string>()> LoadingState::takeForcedDirectory;

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    std::optional<std::string> directory;
    if (takeForcedDirectory) directory = takeForcedDirectory();
    // An unset hook, no directory and an empty directory all end in "shared".
    std::string library = directory && !directory->empty() ? *directory : "shared";
    Paths::setCurrentLevel(library);
    talvi::trace("Setting asset folder to " + library);
#ifdef TALVI_HAS_SOUND
    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
#else
    (void)stopMusic;
#endif
    return target;
}
