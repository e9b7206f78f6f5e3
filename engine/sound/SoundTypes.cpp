// By-name surface of the sound classes (scripts read FlxG.sound.music.volume and the like).
#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"

using talvi::Dynamic;
using Args = std::span<const Dynamic>;

namespace {
double num(Args a, size_t i, double def) {
    return i < a.size() && a[i].isNumber() ? a[i].asFloat() : def;
}
bool flag(Args a, size_t i, bool def) {
    return i < a.size() && !a[i].isNull() ? a[i].asBool() : def;
}
std::string text(Args a, size_t i) {
    return i < a.size() ? a[i].asString() : std::string();
}
} // namespace

void FlxSound::registerType(talvi::TypeBuilder<FlxSound>& t) {
    t.name("flixel.sound.FlxSound")
        .property("time", &FlxSound::getTime, &FlxSound::setTime)
        .property("volume", &FlxSound::getVolume, &FlxSound::setVolume)
        .property("length", &FlxSound::length)
        .property("playing", &FlxSound::playing)
        .field("looped", &FlxSound::looped)
        .field("autoDestroy", &FlxSound::autoDestroy)
        .field("persist", &FlxSound::persist)
        .method("play",
                [](FlxSound& s, Args a) -> Dynamic {
                    s.play(flag(a, 0, false), num(a, 1, 0));
                    return {};
                })
        .method("pause", &FlxSound::pause)
        .method("resume", &FlxSound::resume)
        .method("stop", &FlxSound::stop)
        .method("fadeIn",
                [](FlxSound& s, Args a) -> Dynamic {
                    s.fadeIn(num(a, 0, 1), num(a, 1, 0), num(a, 2, 1));
                    return {};
                })
        .method("fadeOut",
                [](FlxSound& s, Args a) -> Dynamic {
                    s.fadeOut(num(a, 0, 1), num(a, 1, 0));
                    return {};
                })
        .method("destroy", &FlxSound::destroy);
}

void FlxSoundFrontEnd::registerType(talvi::TypeBuilder<FlxSoundFrontEnd>& t) {
    t.name("flixel.system.frontEnds.SoundFrontEnd")
        .field("music", &FlxSoundFrontEnd::music)
        .field("list", &FlxSoundFrontEnd::list)
        .field("volume", &FlxSoundFrontEnd::volume)
        .field("muted", &FlxSoundFrontEnd::muted)
        .field("muteKeys", &FlxSoundFrontEnd::muteKeys)
        .field("volumeDownKeys", &FlxSoundFrontEnd::volumeDownKeys)
        .field("volumeUpKeys", &FlxSoundFrontEnd::volumeUpKeys)
        .method("playMusic",
                [](FlxSoundFrontEnd& f, Args a) -> Dynamic {
                    f.playMusic(text(a, 0), num(a, 1, 1), flag(a, 2, true));
                    return Dynamic(f.music);
                })
        .method("play",
                [](FlxSoundFrontEnd& f, Args a) -> Dynamic {
                    return Dynamic(f.play(text(a, 0), num(a, 1, 1), flag(a, 2, false)));
                })
        .method("pause", &FlxSoundFrontEnd::pause)
        .method("resume", &FlxSoundFrontEnd::resume)
        .method("toggleMuted", &FlxSoundFrontEnd::toggleMuted);
}

namespace {
void registerSoundTypes() {
    talvi::registerClass<FlxSound>("flixel.sound.FlxSound");
}
void extendFlxGWithSound(talvi::TypeBuilder<FlxG>& t) {
    t.staticField("sound", &FlxG::sound);
}
} // namespace

namespace talvi {
// Called from the front end's registrar, so linking FlxG::sound brings the reflection with it.
void installSoundReflection() {
    FlxG::addReflectionExtension(&extendFlxGWithSound);
    addTypeRegistrar(&registerSoundTypes);
}
} // namespace talvi
