#pragma once
#include "engine/dyn/TypeInfo.h"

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

// By name a graphic source is its text: an asset id (a script's loadGraphic("path")); it reads
// as the id or the loaded graphic's key.
template <> struct DynConvert<GraphicSource> {
    static Dynamic to(const GraphicSource& v) {
        if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&v); g && !*g) return {};
        return v.key();
    }
    static bool from(const Dynamic& v, GraphicSource& out) {
        std::string id;
        DynConvert<std::string>::from(v, id);
        out = std::move(id);
        return true;
    }
};

} // namespace talvi
