/*
 * Resolves a source that holds either an asset id or a loaded graphic.
 */
#include "engine/display/GraphicSource.h"

#include "engine/display/FlxGraphic.h"

namespace talvi {

std::shared_ptr<FlxGraphic> GraphicSource::load(bool unique, const std::string& key) const {
    // A loaded graphic is returned as it is; unique and key matter only for asset ids.
    if (auto* graphic = std::get_if<std::shared_ptr<FlxGraphic>>(this)) return *graphic;
    return FlxGraphic::fromAssetKey(std::get<std::string>(*this), unique, key);
}

std::string GraphicSource::key() const {
    if (auto* id = std::get_if<std::string>(this)) return *id;
    const auto& graphic = std::get<std::shared_ptr<FlxGraphic>>(*this);
    return graphic ? graphic->key : std::string();
}

} // namespace talvi
