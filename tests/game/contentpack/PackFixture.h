#pragma once
// The generated game folder as the game itself sees it: the working directory is the game folder,
// the nine asset libraries are loaded as at start-up, and a headless game (null renderer, silent
// audio on a simulated clock) gives the loaders their graphics cache and sound device.
#include "tools/content/Pack.h"

#include "engine/dyn/Dynamic.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FlxFramesCollection;

namespace packtest {

// The table of required names, as the generator builds it.
const std::vector<content::RequiredAsset>& requiredRows();

bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);

// Where a row lies: the asset library that holds it ("" for the root one), its path inside, and
// the key the game asks for (the path under images/, sounds/ or music/ without the extension).
struct Place {
    std::string library;
    std::string rel;
    std::string key;
};
Place placeOf(const std::string& assetPath);

// Sets Paths' lookup as a screen using that library has it: for the shared library the level rule
// (current level, then "shared"), for the root one no level at all.
void lookFrom(const Place& place);

// The id Paths gives for an image / atlas key, or "" when it handed back a loaded mod graphic.
std::string imageId(const Place& place);

// The atlas of an image row through Paths (Sparrow XML beside it, else the packer text).
std::shared_ptr<FlxFramesCollection> atlasOf(const Place& place);

// Frames that an animation added by prefix gets from those frames; 0 when none match.
int framesForPrefix(const std::shared_ptr<FlxFramesCollection>& frames, const std::string& prefix);

// A JSON text parsed by the engine; null with `error` set when it is missing or does not parse.
std::optional<talvi::Dynamic> parseText(const std::optional<std::string>& text, std::string& error);

} // namespace packtest
