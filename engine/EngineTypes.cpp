// The engine's start-up registration: every module's class paths, in floor order.
#include "engine/core/CoreTypes.h"
#include "engine/display/DisplayTypes.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/InputTypes.h"
#include "engine/sound/SoundTypes.h"
#include "engine/ui/UiTypes.h"

void talvi::registerEngineTypes() {
    registerCoreTypes();
    registerDisplayTypes();
    registerInputTypes();
    registerSoundTypes();
    registerUiTypes();
}
