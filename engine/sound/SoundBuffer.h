#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace talvi {

// A whole sound decoded to 16-bit PCM, interleaved by channel, shared by every sound that plays it.
struct SoundBuffer {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<int16_t> samples; // frames × channels values
    std::string path;             // the file it came from (empty for generated sounds)

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double lengthMs() const { return sampleRate > 0 ? frames() * 1000.0 / sampleRate : 0; }
};

// What a sound plays: a file path or asset id, or a buffer decoded already (the game's mod sound cache).
using SoundSource = std::variant<std::string, std::shared_ptr<const SoundBuffer>>;

} // namespace talvi
