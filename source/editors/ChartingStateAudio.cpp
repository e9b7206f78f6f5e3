// The editor's two tracks: the instrumental as the engine's music, the voices as a listed sound.
#include "editors/ChartingState.h"
#include "editors/ChartingStateRules.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>

namespace {
// A mod sound that loaded, or an asset id the libraries hold.
bool playable(const Paths::SoundSource& source) {
    if (auto* id = std::get_if<std::string>(&source))
        return !id->empty() && talvi::Assets::exists(*id, talvi::AssetType::Sound);
    return std::get<std::shared_ptr<const talvi::SoundBuffer>>(source) != nullptr;
}

// Silence as long as the chart: a low rate keeps a long chart small (1 ms a frame is enough to seek).
// Two hours at most: a chart that claims more is no song, and its length must not cost the memory.
constexpr double MAX_SILENCE_MS = 2 * 3600 * 1000;
std::shared_ptr<const talvi::SoundBuffer> silence(double ms) {
    auto b = std::make_shared<talvi::SoundBuffer>();
    b->sampleRate = 1000;
    b->channels = 1;
    double length = std::isnan(ms) ? 1000 : std::clamp(std::ceil(ms), 1000.0, MAX_SILENCE_MS);
    if (length < ms)
        talvi::trace("the chart lasts " + std::to_string(ms / 3600000) + " h; its silent track stops at 2 h");
    b->samples.assign(size_t(length), 0);
    b->path = "silence";
    return b;
}
} // namespace

void ChartingState::loadSong() {
    if (FlxG::sound.music) FlxG::sound.music->stop();
    // A reload replaces the voices: the old track must not go on playing beside the new one.
    if (vocals) {
        vocals->stop();
        FlxG::sound.list.remove(vocals, true);
        vocals->destroy();
    }
    auto source = Paths::voices(currentSongName);
    vocals = std::make_shared<FlxSound>();
    if (playable(source)) {
        vocals->loadEmbedded(source);
        FlxG::sound.list.add(vocals);
    }
    generateSong();
    if (FlxG::sound.music) FlxG::sound.music->pause();
    Conductor::songPosition = sectionStartTime();
    setMusicTime(Conductor::songPosition);
}

void ChartingState::generateSong() {
    Paths::SoundSource source = Paths::inst(currentSongName);
    standInSections_ = -1;
    if (!playable(source)) {
        // Without a track the range check would see length 0 and rewind every frame.
        talvi::trace("No instrumental for " + currentSongName +
                     "; a silent track as long as the chart plays");
        standInSections_ = sectionCount();
        standInBpm_ = _song.get("bpm").asFloat();
        source = silence(talvi::chart::chartEndTime(_song));
    }
    FlxG::sound.playMusic(source, 0.6);
    if (instVolume) FlxG::sound.music->setVolume(instVolume->getValue());
    if (check_mute_inst && check_mute_inst->getChecked()) FlxG::sound.music->setVolume(0);
    FlxG::sound.music->onComplete = [this] { endOfMusic(); };
}

void ChartingState::growStandIn() {
    if (standInSections_ < 0 || !FlxG::sound.music) return;
    double bpm = _song.get("bpm").asFloat();
    if (standInSections_ == sectionCount() && standInBpm_ == bpm) return;
    standInSections_ = sectionCount();
    standInBpm_ = bpm;
    double end = talvi::chart::chartEndTime(_song);
    auto& music = *FlxG::sound.music;
    if (end <= music.length()) return;
    double at = music.getTime();
    bool wasPlaying = music.playing();
    auto onEnd = music.onComplete;
    double volume = music.getVolume();
    music.loadEmbedded(silence(end), true, false, onEnd);
    music.setVolume(volume);
    music.setTime(at);
    if (wasPlaying) music.play(false, at);
}

void ChartingState::endOfMusic() {
    if (FlxG::sound.music) FlxG::sound.music->pause();
    Conductor::songPosition = 0;
    if (vocals) {
        vocals->pause();
        vocals->setTime(0);
    }
    changeSection();
    curSection = 0;
    updateGrid();
    updateSectionUI();
    if (vocals) vocals->play();
}

double ChartingState::musicTime() const {
    return FlxG::sound.music ? FlxG::sound.music->getTime() : 0;
}

void ChartingState::setMusicTime(double ms) {
    if (FlxG::sound.music) FlxG::sound.music->setTime(ms);
}

void ChartingState::syncVocals() {
    if (!vocals || !FlxG::sound.music) return;
    vocals->pause();
    vocals->setTime(FlxG::sound.music->getTime());
}

void ChartingState::keepMusicInRange() {
    if (!FlxG::sound.music) return;
    growStandIn();
    auto& music = *FlxG::sound.music;
    double t = music.getTime();
    if (t < 0) {
        music.pause();
        music.setTime(0);
    } else if (t > music.length()) {
        music.pause();
        music.setTime(0);
        changeSection();
    }
}
