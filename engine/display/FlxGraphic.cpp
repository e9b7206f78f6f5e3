/*
 * Creates graphics from files, bitmaps or plain colours and registers them in the FlxG::bitmap
 * cache. Each factory looks up its key first unless a unique graphic is asked for; a unique one is
 * added too, but under a fresh key.
 */
#include "engine/display/FlxGraphic.h"

#include "engine/display/AssetSource.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/sys/Trace.h"

#include <cstdio>

bool FlxGraphic::defaultPersist = false;

FlxGraphic::FlxGraphic(std::string key_, std::shared_ptr<BitmapData> bitmap_, bool persist_)
    : key(std::move(key_)), bitmap(std::move(bitmap_)), persist(persist_) {}

std::shared_ptr<FlxGraphic> FlxGraphic::fromAssetKey(const std::string& id, bool unique,
                                                     const std::string& key) {
    std::string file = talvi::resolveAsset(id);
    // An explicit key replaces the file as cache identity, so a hit on it returns that graphic
    // whatever file was asked for.
    std::string cacheKey = key.empty() ? file : key;
    if (!unique)
        if (auto g = FlxG::bitmap.get(cacheKey)) return g;
    std::string error;
    auto bmp = BitmapData::fromFile(file, &error);
    if (!bmp) {
        talvi::trace("could not load image \"" + id + "\": " + error);
        return nullptr;
    }
    if (unique) cacheKey = FlxG::bitmap.getUniqueKey(cacheKey);
    auto g = std::make_shared<FlxGraphic>(cacheKey, bmp);
    g->assetsKey = file;
    g->unique = unique;
    FlxG::bitmap.add(g);
    return g;
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromBitmapData(std::shared_ptr<BitmapData> bitmap, bool unique,
                                                       const std::string& key) {
    if (!bitmap) return nullptr;
    std::string k = key;
    // On a hit the bitmap passed in is not used.
    if (!unique && !k.empty())
        if (auto g = FlxG::bitmap.get(k)) return g;
    if (k.empty() || unique) k = FlxG::bitmap.getUniqueKey(k.empty() ? "bitmap" : k);
    auto g = std::make_shared<FlxGraphic>(k, std::move(bitmap));
    g->unique = unique;
    FlxG::bitmap.add(g);
    return g;
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromRectangle(int width, int height, uint32_t color, bool unique,
                                                      const std::string& key) {
    std::string k = key;
    if (k.empty()) {
        char buf[64];
        // A 100x50 blue rectangle gets the key "100x50:FF0000FF". With a key given by the caller,
        // a hit is returned whatever its size and colour.
        std::snprintf(buf, sizeof buf, "%dx%d:%08X", width, height, unsigned(color));
        k = buf;
    }
    if (!unique)
        if (auto g = FlxG::bitmap.get(k)) return g;
    if (unique) k = FlxG::bitmap.getUniqueKey(k);
    auto g = std::make_shared<FlxGraphic>(k, std::make_shared<BitmapData>(width, height, true, color));
    g->unique = unique;
    FlxG::bitmap.add(g);
    return g;
}

// The cached frame collections are held weakly, so clearing drops the lookup entries and not
// collections in use. Afterwards width() and height() report 0.
void FlxGraphic::destroy() {
    framesCache.clear();
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
}
