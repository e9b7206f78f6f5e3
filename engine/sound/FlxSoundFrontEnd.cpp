/*
 * Keeps one music track and a list of other sounds, and drives both from engine hooks installed by
 * a static object at startup. Each update steps the music first, then the list, and afterwards
 * drops destroyed sounds. Losing focus pauses what is playing and remembers it weakly, so
 * regaining focus resumes just those sounds. A state switch destroys the list's sounds that are
 * not persistent and leaves the music alone. The music is held outside the list, so code that must
 * reach all sounds has to handle both.
 */
#include "engine/sound/FlxSoundFrontEnd.h"

#include "engine/core/EngineHooks.h"
#include "engine/core/FlxG.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSoundGroup.h"
#include "engine/sound/SoundCache.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>
#include <cmath>

FlxSoundFrontEnd FlxG::sound;

namespace {
// Its constructor runs during static initialization, before any frame. The hooks capture nothing
// and reach the front end through FlxG::sound when they fire.
struct Registrar {
    Registrar() {
        auto& h = talvi::engineHooks();
        // Sounds started during one update start together on the device (music and vocals).
        h.frameStart.add(talvi::hookOrder::SOUND, [] {
            // existing() may give null, and then there is no batch to open. With OpenAL, voices
            // started from here on wait in a queue until endBatch() starts them with one call, so
            // this hook and the postUpdate one must stay paired.
            if (auto* b = talvi::AudioBackend::existing()) b->beginBatch();
        });
        h.postUpdate.add(talvi::hookOrder::SOUND_BATCH, [](double) {
            if (auto* b = talvi::AudioBackend::existing()) b->endBatch();
        });
        h.preUpdate.add(talvi::hookOrder::SOUND, [](double elapsed) { FlxG::sound.update(elapsed); });
        // Unforced, so persistent sounds and the music carry on into the next state.
        h.stateSwitch.add(talvi::hookOrder::SOUND, [] { FlxG::sound.destroy(false); });
        h.focusLost.add(talvi::hookOrder::SOUND, [] { FlxG::sound.pause(); });
        h.focusGained.add(talvi::hookOrder::SOUND, [] { FlxG::sound.resume(); });
    }
} registrar;

// Key codes of the default tray keys (0, -, + on the main keys and the keypad).
constexpr int KEY_ZERO = 48, KEY_NUMPADZERO = 96, KEY_MINUS = 189, KEY_NUMPADMINUS = 109, KEY_PLUS = 187,
              KEY_NUMPADPLUS = 107;
} // namespace

FlxSoundFrontEnd::FlxSoundFrontEnd()
    : muteKeys{KEY_ZERO, KEY_NUMPADZERO}, volumeDownKeys{KEY_MINUS, KEY_NUMPADMINUS}, volumeUpKeys{
                                                                                          KEY_PLUS,
                                                                                          KEY_NUMPADPLUS} {}

void FlxSoundFrontEnd::playMusic(const talvi::SoundSource& source, double vol, bool looped,
                                 FlxSoundGroup* group) {
    // A destroyed track is replaced by a new object. A live one is reused, so pointers to it held
    // elsewhere stay valid, and it is stopped before its source changes.
    if (!music || music->isDestroyed())
        music = std::make_shared<FlxSound>();
    else
        music->stop();
    // A fade belonged to the previous track.
    if (music->fadeTween) music->fadeTween->cancel();
    // Must come before setVolume below: a fade left running would go on overwriting the new
    // track's volume.
    music->fadeTween.reset();
    music->loadEmbedded(source, looped);
    music->setVolume(vol);
    music->persist = true;
    if (group) group->add(music);
    music->play();
}

// The volume and group are set before play(), so the sound starts with its final gain. The list
// and the caller share ownership: a sound dropped from the list lives on while the caller keeps
// it.
std::shared_ptr<FlxSound> FlxSoundFrontEnd::load(const talvi::SoundSource& source, double vol, bool looped,
                                                 FlxSoundGroup* group, bool autoDestroy, bool autoPlay,
                                                 std::function<void()> onComplete) {
    auto s = std::make_shared<FlxSound>();
    s->loadEmbedded(source, looped, autoDestroy, std::move(onComplete));
    s->setVolume(vol);
    if (group) group->add(s);
    list.add(s);
    if (autoPlay) s->play();
    return s;
}

std::shared_ptr<FlxSound> FlxSoundFrontEnd::play(const talvi::SoundSource& source, double vol, bool looped,
                                                 FlxSoundGroup* group, bool autoDestroy,
                                                 std::function<void()> onComplete) {
    return load(source, vol, looped, group, autoDestroy, true, std::move(onComplete));
}

std::shared_ptr<const talvi::SoundBuffer> FlxSoundFrontEnd::cache(const std::string& idOrPath) {
    return talvi::SoundCache::load(idOrPath);
}

// Leaves volume as it is, so unmuting returns to the earlier level.
void FlxSoundFrontEnd::toggleMuted() {
    muted = !muted;
}

// A volume key also unmutes, even when the volume is already at its limit. Rounding to six
// decimals removes binary drift: 0.7 + 0.1 gives 0.7999999999999999, which becomes 0.8. The clamp
// then keeps the result within 0 to 1.
void FlxSoundFrontEnd::changeVolume(double amount) {
    muted = false;
    // Whole tenths stay whole tenths after many steps.
    volume = std::clamp(std::round((volume + amount) * 1e6) / 1e6, 0.0, 1.0);
}

// The lists are searched at each key press, so replaced or emptied ones take effect at once. A key
// found in several lists acts for the first match: mute, then down, then up.
bool FlxSoundFrontEnd::handleKey(int keyCode) {
    auto in = [keyCode](const std::vector<int>& keys) {
        return std::find(keys.begin(), keys.end(), keyCode) != keys.end();
    };
    if (in(muteKeys)) {
        toggleMuted();
        return true;
    }
    if (in(volumeDownKeys)) {
        changeVolume(-0.1);
        return true;
    }
    if (in(volumeUpKeys)) {
        changeVolume(0.1);
        return true;
    }
    return false;
}

// Records only sounds that are playing at this moment, so one the game had paused itself is not
// started by resume().
void FlxSoundFrontEnd::pause() {
    auto hold = [this](const std::shared_ptr<FlxSound>& s) {
        if (s && !s->isDestroyed() && s->playing()) {
            s->pause();
            pausedByFocus_.push_back(s);
        }
    };
    hold(music);
    list.forEach(hold);
}

void FlxSoundFrontEnd::resume() {
    // The list is taken out first, so a pause() made while sounds resume records into a fresh list
    // instead of changing the one being walked. Sounds freed meanwhile fail to lock, and those no
    // longer paused are skipped.
    auto held = std::move(pausedByFocus_);
    pausedByFocus_.clear();
    for (auto& w : held)
        if (auto s = w.lock(); s && s->paused()) s->resume();
}

void FlxSoundFrontEnd::destroy(bool forceDestroy) {
    list.forEach([&](const std::shared_ptr<FlxSound>& s) {
        if (forceDestroy || !s->persist) s->destroy();
    });
    // Removal waits until the walk is over, because erasing inside forEach would shift the members
    // under it.
    std::erase_if(list.members, [](const std::shared_ptr<FlxSound>& s) { return !s || s->isDestroyed(); });
    if (forceDestroy && music) {
        music->destroy();
        music.reset();
    }
}

void FlxSoundFrontEnd::update(double elapsed) {
    // The music is not added to the list by playMusic, so it needs its own step here, under the
    // same conditions as the listed sounds.
    if (music && !music->isDestroyed() && music->exists && music->active) music->update(elapsed);
    list.forEach([&](const std::shared_ptr<FlxSound>& s) {
        if (s && !s->isDestroyed() && s->exists && s->active) s->update(elapsed);
    });
    // Sounds destroyed at their end leave the list.
    std::erase_if(list.members, [](const std::shared_ptr<FlxSound>& s) { return !s || s->isDestroyed(); });
}

namespace {
using Args = std::span<const talvi::Dynamic>;
// Sounds by name are given as a path or asset id.
double num(Args a, size_t i, double def) {
    // A missing argument or one that is not a number gives the default.
    return i < a.size() && a[i].isNumber() ? a[i].asFloat() : def;
}
bool flag(Args a, size_t i, bool def) {
    return i < a.size() && !a[i].isNull() ? a[i].asBool() : def;
}
std::string text(Args a, size_t i) {
    return i < a.size() ? a[i].asString() : std::string();
}
} // namespace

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
                [](FlxSoundFrontEnd& f, Args a) -> talvi::Dynamic {
                    // Scripts can pass source, volume and looping only. The volume defaults to 1
                    // and looping to true, whereas play below defaults to not looping and its
                    // sounds are destroyed at their end.
                    f.playMusic(text(a, 0), num(a, 1, 1), flag(a, 2, true));
                    return talvi::Dynamic(f.music);
                })
        .method("play",
                [](FlxSoundFrontEnd& f, Args a) -> talvi::Dynamic {
                    return talvi::Dynamic(f.play(text(a, 0), num(a, 1, 1), flag(a, 2, false)));
                })
        .method("pause", &FlxSoundFrontEnd::pause)
        .method("resume", &FlxSoundFrontEnd::resume)
        .method("toggleMuted", &FlxSoundFrontEnd::toggleMuted);
}
