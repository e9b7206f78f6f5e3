/*
 * Keeps graphics by key in two maps: the cache, and the held ones that a state switch has dropped.
 * Engine hooks drive the switch in three steps: holding starts, the cache is cleared into the held
 * map, and once the new state is created the graphics nobody asked for are let go. A lookup that
 * finds a held graphic moves it back into the cache.
 */
#include "engine/display/BitmapFrontEnd.h"

#include "engine/core/EngineHooks.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/gfx/ImagePrefetch.h"

BitmapFrontEnd FlxG::bitmap;

namespace {
struct Registrar {
    Registrar() {
        auto& h = talvi::engineHooks();
        h.switchStart.add(talvi::hookOrder::GRAPHICS, [] { FlxG::bitmap.holdDropped(); });
        h.stateSwitch.add(talvi::hookOrder::GRAPHICS, [] { FlxG::bitmap.clearCache(); });
        h.stateCreated.add(talvi::hookOrder::GRAPHICS, [] {
            FlxG::bitmap.releaseDropped();
            talvi::dropPrefetchedImages();
        });
    }
} registrar;
} // namespace

std::shared_ptr<FlxGraphic> BitmapFrontEnd::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto held = held_.find(key);
    if (held == held_.end()) return nullptr;
    // Taken again by the new state: cached as before the switch.
    auto graphic = held->second;
    // The pointer is copied out first, because erasing the entry destroys the one stored there.
    held_.erase(held);
    cache_[key] = graphic;
    return graphic;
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
    // The pointer is compared as well as the key: another graphic may since have been stored under
    // this key, and it must stay.
    if (it != cache_.end() && it->second == graphic) cache_.erase(it);
    auto held = held_.find(graphic->key);
    if (held != held_.end() && held->second == graphic) held_.erase(held);
}

void BitmapFrontEnd::removeByKey(const std::string& key) {
    cache_.erase(key);
    held_.erase(key);
}

void BitmapFrontEnd::clearCache() {
    for (auto it = cache_.begin(); it != cache_.end();)
        if (!it->second->persist) {
            // Outside a switch nothing is held, and the cache just gives up its reference.
            if (holding_) held_[it->first] = it->second;
            it = cache_.erase(it);
        } else {
            ++it;
        }
}

void BitmapFrontEnd::holdDropped() {
    // Ends any earlier hold first, so graphics left from it do not pile up with the new ones.
    releaseDropped();
    holding_ = true;
    // The old state's sprites are about to go, and with them the only owners of the parsed frames.
    for (const auto& [key, graphic] : cache_)
        if (!graphic->persist)
            for (const auto& [description, frames] : graphic->framesCache)
                if (auto f = frames.lock()) heldFrames_.push_back(std::move(f));
}

void BitmapFrontEnd::releaseDropped() {
    holding_ = false;
    held_.clear();
    heldFrames_.clear();
}

void BitmapFrontEnd::prefetch(const std::vector<std::string>& files) const {
    std::vector<std::string> missing;
    // Looks in the maps directly, since get would move a held graphic back into the cache.
    for (const auto& file : files)
        if (!cache_.count(file) && !held_.count(file)) missing.push_back(file);
    if (!missing.empty()) talvi::prefetchImageFiles(missing);
}

void BitmapFrontEnd::reset() {
    cache_.clear();
    releaseDropped();
}

std::string BitmapFrontEnd::getUniqueKey(const std::string& base) const {
    // Held keys count as taken, because get can bring them back. With "a" and "a1" taken, the base
    // "a" gives "a2".
    auto taken = [this](const std::string& k) { return cache_.count(k) || held_.count(k); };
    if (!taken(base)) return base;
    for (int i = 1;; ++i) {
        std::string k = base + std::to_string(i);
        if (!taken(k)) return k;
    }
}
