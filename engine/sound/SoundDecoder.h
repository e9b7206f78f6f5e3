#pragma once
#include "engine/sound/SoundBuffer.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace talvi {

struct SoundDecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decoders to 16-bit PCM. They throw SoundDecodeError with the reason.
class SoundDecoder {
  public:
    // Sample rates outside this range are refused.
    static constexpr long long MIN_RATE = 1000;
    static constexpr long long MAX_RATE = 768000;

    // Ogg Vorbis or RIFF WAVE (PCM 8/16/24/32-bit or 32-bit float), told apart by their first bytes.
    static SoundBuffer decode(std::string_view bytes);
    static SoundBuffer decodeOgg(std::string_view bytes);
    static SoundBuffer decodeWav(std::string_view bytes);
    // Reads and decodes a file; the buffer remembers the path.
    static SoundBuffer decodeFile(const std::string& path);
};

} // namespace talvi
