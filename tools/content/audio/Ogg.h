#pragma once
#include "tools/content/audio/Synth.h"

#include <cstdint>
#include <vector>

namespace content::audio {

// Encodes a track as Ogg Vorbis (VBR quality ~0.3); throws std::runtime_error on failure.
std::vector<uint8_t> encodeOgg(const Track& track, float quality = 0.3f);

// Opens an encoded stream and returns its length in seconds; throws when it does not decode.
double oggSeconds(const std::vector<uint8_t>& bytes);

} // namespace content::audio
