#pragma once
#include <memory>
#include <string>
#include <variant>

class FlxGraphic;

namespace talvi {

// What a sprite's picture comes from: an asset id or path for the engine to load, or a graphic
// loaded already (a mod's image cache, a drawn bitmap). Strings and graphics both convert to it.
struct GraphicSource : std::variant<std::string, std::shared_ptr<FlxGraphic>> {
    using variant::variant;
    GraphicSource(const char* id) : variant(std::string(id)) {}

    // The graphic, loading an asset id (cached unless unique); null when there is none.
    std::shared_ptr<FlxGraphic> load(bool unique = false, const std::string& key = "") const;
    // The asset id, or the loaded graphic's key; empty for none.
    std::string key() const;
};

} // namespace talvi
