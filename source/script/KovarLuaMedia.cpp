// Dialogue, video, music and tagged sounds.
#include "cutscenes/DialogueBoxTalvi.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTween.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "shell/Paths.h"

#include <fstream>
#include <iterator>

using talvi::Dynamic;

namespace kovar {
namespace {

// Tags are taken as std::string: a tag is given when it is at least one character long; nil is no tag.

std::shared_ptr<FlxSound> taggedSound(const std::string& tag) {
    // Null stands for three cases alike: no gameplay screen, an empty tag, or a tag that is not in
    // the map. find() is used because operator[] would add an empty entry for an unknown tag.
    auto s = PlayState::instance.lock();
    if (!s || tag.empty()) return nullptr;
    auto it = s->modchartSounds.find(tag);
    return it != s->modchartSounds.end() ? it->second : nullptr;
}

// May be null when there is no current music; callers test the result.
std::shared_ptr<FlxSound> music() {
    return FlxG::sound.music;
}

// The sound a tag names, or the current music when no tag is given.
std::shared_ptr<FlxSound> soundOrMusic(const std::string& tag) {
    // A tag that is given but unknown yields null and not the music, so a mistyped tag cannot fade
    // or mute the song.
    return tag.empty() ? music() : taggedSound(tag);
}

void startDialogue(KovarLua& host, Text file, std::string music) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    const std::string song = Paths::formatToSongPath(PlayState::SONG.get("song").toString());
    const std::string rel = "data/" + song + "/" + file.value + ".json";
    // The mod's file wins when it exists; otherwise the path falls back to the game's own data.
    // Whether that second path exists is settled by existingFile below.
    std::string path = Paths::modFolders(rel);
    if (!Paths::isFile(path)) path = Paths::getPath(rel, "TEXT");
    host.luaTrace("Trying to load dialogue: " + path);
    auto found = Paths::existingFile(path);
    if (!found) {
        host.luaTrace("Dialogue file not found");
        // With no dialogue to show, control goes to the screen's startAndEnd, so the call does not
        // end with nothing started.
        s->startAndEnd();
        return;
    }
    // A file that is not JSON fails the script's call, with the reader's reason.
    {
        // The parsed result is thrown away: this pass exists for its error, and parseDialogue gets
        // the path and not this text. The enclosing braces close the stream before that call.
        std::ifstream in(*found, std::ios::binary);
        talvi::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Dynamic parsed = DialogueBoxTalvi::parseDialogue(*found);
    Dynamic lines = parsed.get("dialogue");
    // Both tests are needed: a missing or non-array "dialogue" fails the first, and an empty array
    // fails the second, so the screen is not asked to show a dialogue without lines.
    if (lines.isArray() && !lines.elements().empty()) {
        s->startDialogue(parsed, music);
        host.luaTrace("Successfully loaded dialogue");
    } else {
        host.luaTrace("Your dialogue file is badly formatted!");
    }
}

void startVideo(KovarLua& host, Text video) {
    const std::string& name = video.value;
    // The file is checked before the screen is involved, so a missing video leaves the game as it
    // was and just leaves a trace.
    if (Paths::isFile(Paths::video(name))) {
        if (auto s = PlayState::instance.lock()) s->startVideo(name);
    } else {
        host.luaTrace("Video file not found: " + name);
    }
}

void playMusic(KovarLua&, Text sound, NumberOr<1> volume, bool loop) {
    FlxG::sound.playMusic(Paths::music(sound.value), volume.value, loop);
}

void playSound(KovarLua&, Text file, NumberOr<1> volumeArg, std::string tagArg) {
    const double volume = volumeArg.value;
    // Dots are dropped from the tag before it is used: "hit.one" is stored as "hitone". The other
    // sound functions look tags up as given, so scripts must use "hitone" there. A tag made of
    // dots alone counts as no tag.
    std::string tag;
    for (char c : tagArg)
        if (c != '.') tag += c;
    if (tag.empty()) {
        // An untagged sound cannot be reached again by these functions, and no onSoundFinished is
        // raised for it from here.
        FlxG::sound.play(Paths::sound(file.value), volume);
        return;
    }
    auto s = PlayState::instance.lock();
    if (!s) return;
    // The entry is replaced below, after which the old sound could no longer be stopped by its
    // tag; stopping it first keeps the two from overlapping.
    if (auto old = taggedSound(tag)) old->stop();
    // Loaded without starting, so that the completion handler and the tag are both in place before
    // play() at the end.
    auto sound = FlxG::sound.load(Paths::sound(file.value), volume, false, nullptr, true, false);
    // The handler is stored in the sound itself; capturing the shared pointer there would make the
    // sound own itself and never be freed.
    std::weak_ptr<FlxSound> weak = sound;
    // The tag goes first (only while it still holds this sound), then the scripts hear it.
    sound->onComplete = [tag, weak] {
        auto owner = PlayState::instance.lock();
        if (!owner) return;
        auto it = owner->modchartSounds.find(tag);
        if (it != owner->modchartSounds.end() && it->second == weak.lock()) owner->modchartSounds.erase(it);
        // Raised after the erase, so a script that plays a new sound under the same tag from this
        // callback keeps its new entry.
        owner->callOnLuas("onSoundFinished", {tag});
    };
    s->modchartSounds[tag] = sound;
    sound->play();
}

// An empty tag finds nothing here, so the music cannot be stopped this way. The local pointer
// keeps the sound alive while its map entry is erased.
void stopSound(KovarLua&, std::string tag) {
    if (auto sound = taggedSound(tag)) {
        sound->stop();
        if (auto s = PlayState::instance.lock()) s->modchartSounds.erase(tag);
    }
}

// The tag stays in the map, which is what lets resumeSound find the sound again.
void pauseSound(KovarLua&, std::string tag) {
    if (auto sound = taggedSound(tag)) sound->pause();
}

void resumeSound(KovarLua&, std::string tag) {
    if (auto sound = taggedSound(tag)) sound->play();
}

void soundFadeIn(KovarLua&, std::string tag, Number duration, NumberOr<0> from, NumberOr<1> to) {
    if (auto sound = soundOrMusic(tag)) sound->fadeIn(duration.value, from.value, to.value);
}

void soundFadeOut(KovarLua&, std::string tag, Number duration, Number to) {
    if (auto sound = soundOrMusic(tag)) sound->fadeOut(duration.value, to.value);
}

void soundFadeCancel(KovarLua&, std::string tag) {
    auto sound = soundOrMusic(tag);
    // The null tests come first because the later ones look inside the tween. A fade that has
    // ended or was already cancelled changes nothing, and the tag is kept.
    if (!sound || !sound->fadeTween || sound->fadeTween->finished || sound->fadeTween->cancelled()) return;
    sound->fadeTween->cancel();
    sound->fadeTween.reset();
    // Cancelling a running fade also gives up the tag: afterwards getSoundVolume with it reads
    // 0.0. The music has no tag to give up.
    if (!tag.empty())
        if (auto s = PlayState::instance.lock()) s->modchartSounds.erase(tag);
}

// An unknown tag reads 0.0, the same as a silent sound.
Dynamic getSoundVolume(KovarLua&, std::string tag) {
    auto sound = soundOrMusic(tag);
    return sound ? sound->getVolume() : 0.0;
}

void setSoundVolume(KovarLua&, std::string tag, Number value) {
    if (auto sound = soundOrMusic(tag)) sound->setVolume(value.value);
}

// The music is never timed by these two.
Dynamic getSoundTime(KovarLua&, std::string tag) {
    auto sound = taggedSound(tag);
    return sound ? sound->getTime() : 0.0;
}

void setSoundTime(KovarLua&, std::string tag, Number value) {
    auto sound = taggedSound(tag);
    if (!sound) return;
    // Read before pause(), which would make it false. A sound that was playing goes on from the
    // new time, and one that was paused stays paused there.
    const bool wasPlaying = sound->playing();
    sound->pause();
    sound->setTime(value.value);
    if (wasPlaying) sound->play();
}

void musicFadeIn(KovarLua& host, Number duration, NumberOr<0> from, NumberOr<1> to) {
    if (auto sound = music()) sound->fadeIn(duration.value, from.value, to.value);
    // The fade has been done by now; the message is a deprecation and not forced, so it shows when
    // both luaDebugMode and luaDeprecatedWarnings allow it.
    host.luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
}

void musicFadeOut(KovarLua& host, Number duration, Number to) {
    if (auto sound = music()) sound->fadeOut(duration.value, to.value);
    host.luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
}

} // namespace

void addMediaRows(Rows& rows) {
    rows.insert({
        {"startDialogue", typed<startDialogue>},
        {"startVideo", typed<startVideo>},
        {"playMusic", typed<playMusic>},
        {"playSound", typed<playSound>},
        {"stopSound", typed<stopSound>},
        {"pauseSound", typed<pauseSound>},
        {"resumeSound", typed<resumeSound>},
        {"soundFadeIn", typed<soundFadeIn>},
        {"soundFadeOut", typed<soundFadeOut>},
        {"soundFadeCancel", typed<soundFadeCancel>},
        {"getSoundVolume", typed<getSoundVolume>},
        {"setSoundVolume", typed<setSoundVolume>},
        {"getSoundTime", typed<getSoundTime>},
        {"setSoundTime", typed<setSoundTime>},
        {"musicFadeIn", typed<musicFadeIn>},
        {"musicFadeOut", typed<musicFadeOut>},
    });
}

} // namespace kovar
