// The waveform behind the grid: the song's decoded tracks, drawn for the section on display.
#include "editors/ChartingState.h"
#include "editors/WaveformCanvas.h"
#include "engine/core/Assets.h"
#include "engine/display/FlxSprite.h"
#include "engine/sound/SoundCache.h"
#include "engine/ui/FlxUICheckBox.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include <variant>

void ChartingState::loadAudioBuffer() {
    // The buffers playback decoded (or will): a song is decoded once, whoever asks first.
    const Paths::SoundSource sources[2] = {Paths::inst(currentSongName), Paths::voices(currentSongName)};
    for (int i = 0; i < 2; ++i) {
        audioBuffers[size_t(i)] = nullptr;
        if (auto* buffer = std::get_if<std::shared_ptr<const talvi::SoundBuffer>>(&sources[i])) {
            audioBuffers[size_t(i)] = *buffer;
        } else if (auto* id = std::get_if<std::string>(&sources[i]);
                   id && !id->empty() && talvi::Assets::exists(*id, talvi::AssetType::Sound)) {
            audioBuffers[size_t(i)] = talvi::SoundCache::load(*id);
        }
    }
}

void ChartingState::updateWaveform() {
    auto canvas = std::dynamic_pointer_cast<editors::WaveformCanvas>(waveformSprite);
    if (!canvas) return;
    const double gridHeight = gridBG ? gridBG->height : 0;
    // A blank surface of another size is resized too: drawing into it would clip at the old height.
    if (waveformPrinted || canvas->canvasHeight() != int(gridHeight) ||
        canvas->canvasWidth() != GRID_SIZE * 8) {
        canvas->wipe(GRID_SIZE * 8, int(gridHeight));
        waveformPrinted = false;
    }
    const size_t track = waveformUseInstrumental && waveformUseInstrumental->getChecked() ? 0 : 1;
    if (!waveformEnabled || !waveformEnabled->getChecked() || !audioBuffers[track]) return;
    const auto& buffer = *audioBuffers[track];
    auto plan = editors::planWaveform(buffer.sampleRate, sectionStartTime(), Conductor::stepCrochet,
                                      section(curSection).get("lengthInSteps"), zoom());
    editors::drawWaveform(*canvas, buffer, plan, gridHeight);
    waveformPrinted = true;
}
