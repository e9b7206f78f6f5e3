#pragma once
#include "tools/content/audio/Synth.h"

#include <string_view>

namespace content::audio {

bool isSfx(std::string_view name);
Track renderSfx(std::string_view name);   // short sounds
Track renderMusic(std::string_view name); // menu, pause, game-over and dialogue loops

} // namespace content::audio
