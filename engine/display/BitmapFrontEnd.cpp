#include "engine/display/BitmapFrontEnd.h"

#include "engine/core/EngineHooks.h"

BitmapFrontEnd FlxG::bitmap;

namespace {
struct Registrar {
    Registrar() {
        talvi::engineHooks().stateSwitch.add(talvi::hookOrder::GRAPHICS, [] { FlxG::bitmap.clearCache(); });
    }
} registrar;
} // namespace

std::shared_ptr<FlxGraphic> BitmapFrontEnd::get(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::add(std::shared_ptr<FlxGraphic> graphic) {
    if (graphic) cache_[graphic->key] = graphic;
    return graphic;
}

std::shared_ptr<FlxGraphic> BitmapFrontEnd::create(int width, int height, uint32_t color, bool unique,
                                                   const std::string& key) {
    return FlxGraphic::fromRectangle(width, height, color, unique, key);
}

void BitmapFrontEnd::remove(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic) return;
    auto it = cache_.find(graphic->key);
    if (it != cache_.end() && it->second == graphic) cache_.erase(it);
}

void BitmapFrontEnd::removeByKey(const std::string& key) {
    cache_.erase(key);
}

void BitmapFrontEnd::clearCache() {
    for (auto it = cache_.begin(); it != cache_.end();)
        if (!it->second->persist)
            it = cache_.erase(it);
        else
            ++it;
}

void BitmapFrontEnd::reset() {
    cache_.clear();
}

std::string BitmapFrontEnd::getUniqueKey(const std::string& base) const {
    if (!cache_.count(base)) return base;
    for (int i = 1;; ++i) {
        std::string k = base + std::to_string(i);
        if (!cache_.count(k)) return k;
    }
}
