#pragma once
#include <cstdint>
#include <vector>

namespace content::audio {

// A few seconds of generated cutscene: Motion-JPEG pictures with 16-bit PCM sound in an AVI
// container (the game's video library reads the container whatever the file's extension).
std::vector<uint8_t> makeCutscene();

} // namespace content::audio
