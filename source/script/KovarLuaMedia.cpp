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

using Args = std::span<const Dynamic>;

// A tag is given when it is at least one character long; nil is no tag.
std::string tagArg(Args args, size_t i) {
    return arg(args, i).isNull() ? std::string() : text(args, i);
}

std::shared_ptr<FlxSound> taggedSound(const std::string& tag) {
    auto s = PlayState::instance.lock();
    if (!s || tag.empty()) return nullptr;
    auto it = s->modchartSounds.find(tag);
    return it != s->modchartSounds.end() ? it->second : nullptr;
}

std::shared_ptr<FlxSound> music() {
    return FlxG::sound.music;
}

// The sound a tag names, or the current music when no tag is given.
std::shared_ptr<FlxSound> soundOrMusic(const std::string& tag) {
    return tag.empty() ? music() : taggedSound(tag);
}

Dynamic startDialogue(KovarLua& host, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    const std::string song = Paths::formatToSongPath(PlayState::SONG.get("song").toString());
    const std::string rel = "data/" + song + "/" + text(args, 0) + ".json";
    std::string path = Paths::modFolders(rel);
    if (!Paths::isFile(path)) path = Paths::getPath(rel, "TEXT");
    host.luaTrace("Trying to load dialogue: " + path);
    auto found = Paths::existingFile(path);
    if (!found) {
        host.luaTrace("Dialogue file not found");
        s->startAndEnd();
        return {};
    }
    // A file that is not JSON fails the script's call, with the reader's reason.
    {
        std::ifstream in(*found, std::ios::binary);
        talvi::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Dynamic parsed = DialogueBoxTalvi::parseDialogue(*found);
    Dynamic lines = parsed.get("dialogue");
    if (lines.isArray() && !lines.elements().empty()) {
        s->startDialogue(parsed, arg(args, 1).isNull() ? std::string() : text(args, 1));
        host.luaTrace("Successfully loaded dialogue");
    } else {
        host.luaTrace("Your dialogue file is badly formatted!");
    }
    return {};
}

Dynamic startVideo(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    if (Paths::isFile(Paths::video(name))) {
        if (auto s = PlayState::instance.lock()) s->startVideo(name);
    } else {
        host.luaTrace("Video file not found: " + name);
    }
    return {};
}

Dynamic playMusic(KovarLua&, Args args) {
    const double volume = arg(args, 1).isNull() ? 1.0 : number(args, 1);
    FlxG::sound.playMusic(Paths::music(text(args, 0)), volume, flag(args, 2));
    return {};
}

Dynamic playSound(KovarLua&, Args args) {
    const double volume = arg(args, 1).isNull() ? 1.0 : number(args, 1);
    std::string tag;
    for (char c : tagArg(args, 2))
        if (c != '.') tag += c;
    if (tag.empty()) {
        FlxG::sound.play(Paths::sound(text(args, 0)), volume);
        return {};
    }
    auto s = PlayState::instance.lock();
    if (!s) return {};
    if (auto old = taggedSound(tag)) old->stop();
    auto sound = FlxG::sound.load(Paths::sound(text(args, 0)), volume, false, nullptr, true, false);
    std::weak_ptr<FlxSound> weak = sound;
    // The tag goes first (only while it still holds this sound), then the scripts hear it.
    sound->onComplete = [tag, weak] {
        auto owner = PlayState::instance.lock();
        if (!owner) return;
        auto it = owner->modchartSounds.find(tag);
        if (it != owner->modchartSounds.end() && it->second == weak.lock()) owner->modchartSounds.erase(it);
        owner->callOnLuas("onSoundFinished", {tag});
    };
    s->modchartSounds[tag] = sound;
    sound->play();
    return {};
}

Dynamic stopSound(KovarLua&, Args args) {
    const std::string tag = tagArg(args, 0);
    if (auto sound = taggedSound(tag)) {
        sound->stop();
        if (auto s = PlayState::instance.lock()) s->modchartSounds.erase(tag);
    }
    return {};
}

Dynamic pauseSound(KovarLua&, Args args) {
    if (auto sound = taggedSound(tagArg(args, 0))) sound->pause();
    return {};
}

Dynamic resumeSound(KovarLua&, Args args) {
    if (auto sound = taggedSound(tagArg(args, 0))) sound->play();
    return {};
}

void fadeIn(FlxSound& sound, Args args, size_t first) {
    const double from = arg(args, first + 1).isNull() ? 0.0 : number(args, first + 1);
    const double to = arg(args, first + 2).isNull() ? 1.0 : number(args, first + 2);
    sound.fadeIn(number(args, first), from, to);
}

void fadeOut(FlxSound& sound, Args args, size_t first) {
    sound.fadeOut(number(args, first), number(args, first + 1));
}

Dynamic soundFadeIn(KovarLua&, Args args) {
    if (auto sound = soundOrMusic(tagArg(args, 0))) fadeIn(*sound, args, 1);
    return {};
}

Dynamic soundFadeOut(KovarLua&, Args args) {
    if (auto sound = soundOrMusic(tagArg(args, 0))) fadeOut(*sound, args, 1);
    return {};
}

Dynamic soundFadeCancel(KovarLua&, Args args) {
    const std::string tag = tagArg(args, 0);
    auto sound = soundOrMusic(tag);
    if (!sound || !sound->fadeTween || sound->fadeTween->finished || sound->fadeTween->cancelled()) return {};
    sound->fadeTween->cancel();
    sound->fadeTween.reset();
    if (!tag.empty())
        if (auto s = PlayState::instance.lock()) s->modchartSounds.erase(tag);
    return {};
}

Dynamic getSoundVolume(KovarLua&, Args args) {
    auto sound = soundOrMusic(tagArg(args, 0));
    return sound ? sound->getVolume() : 0.0;
}

Dynamic setSoundVolume(KovarLua&, Args args) {
    if (auto sound = soundOrMusic(tagArg(args, 0))) sound->setVolume(number(args, 1));
    return {};
}

// The music is never timed by these two.
Dynamic getSoundTime(KovarLua&, Args args) {
    auto sound = taggedSound(tagArg(args, 0));
    return sound ? sound->getTime() : 0.0;
}

Dynamic setSoundTime(KovarLua&, Args args) {
    auto sound = taggedSound(tagArg(args, 0));
    if (!sound) return {};
    const bool wasPlaying = sound->playing();
    sound->pause();
    sound->setTime(number(args, 1));
    if (wasPlaying) sound->play();
    return {};
}

Dynamic musicFadeIn(KovarLua& host, Args args) {
    if (auto sound = music()) fadeIn(*sound, args, 0);
    host.luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
    return {};
}

Dynamic musicFadeOut(KovarLua& host, Args args) {
    if (auto sound = music()) fadeOut(*sound, args, 0);
    host.luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
    return {};
}

} // namespace

void addMediaRows(Rows& rows) {
    rows.insert({
        {"startDialogue", startDialogue},
        {"startVideo", startVideo},
        {"playMusic", playMusic},
        {"playSound", playSound},
        {"stopSound", stopSound},
        {"pauseSound", pauseSound},
        {"resumeSound", resumeSound},
        {"soundFadeIn", soundFadeIn},
        {"soundFadeOut", soundFadeOut},
        {"soundFadeCancel", soundFadeCancel},
        {"getSoundVolume", getSoundVolume},
        {"setSoundVolume", setSoundVolume},
        {"getSoundTime", getSoundTime},
        {"setSoundTime", setSoundTime},
        {"musicFadeIn", musicFadeIn},
        {"musicFadeOut", musicFadeOut},
    });
}

} // namespace kovar
