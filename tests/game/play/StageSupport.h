#pragma once
// Helpers for the built-in stage tests: a screen on a named stage and its display list by name.
#include "PlayFixture.h"

#include <string>
#include <vector>

namespace playtest {

// A free-play screen of an empty chart on `stage`, in full or low quality.
std::shared_ptr<PlayState> onStage(PlayFixture& f, const std::string& stage, bool lowQuality = false);

// The screen's members up to the script message group: props by image (the part after "images/",
// without the extension), character groups as "gf", "dad", "bf", the stage groups by their field name,
// the lights overlay as "black", a trail as "trail".
std::vector<std::string> displayList(const PlayState& play);

} // namespace playtest
