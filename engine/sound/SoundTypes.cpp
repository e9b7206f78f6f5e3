// Class paths of the sound module, and FlxG.sound among FlxG's statics.
#include "engine/sound/SoundTypes.h"

#include "engine/core/FlxG.h"
#include "engine/display/DisplayTypes.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

void talvi::registerSoundTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerDisplayTypes();
    registerClass<FlxSound>("flixel.sound.FlxSound");
    extendType<FlxG>().staticField("sound", &FlxG::sound);
}
