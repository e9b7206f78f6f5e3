/*
 * Stretches a small image to any size by cutting it into a 3 × 3 grid: corners keep their pixels,
 * while edges and centre are resampled. A resize rounds the size and renders a new bitmap from a
 * cached source. Columns and rows are mapped separately, with slice[0] and slice[2] as the cuts
 * across and slice[1] and slice[3] as the cuts down.
 */
#include "engine/ui/FlxUI9SliceSprite.h"

#include "engine/display/AssetSource.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxGraphic.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Source images are read once: rows are rebuilt on every resize.
std::shared_ptr<BitmapData> sourceImage(const std::string& id) {
    static std::map<std::string, std::shared_ptr<BitmapData>> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    auto bmp = BitmapData::fromFile(talvi::resolveAsset(id));
    // A null result is cached as well, so an image that failed to load is not tried again.
    cache[id] = bmp;
    return bmp;
}

// Target coordinate → source coordinate for one axis of the grid.
int mapAxis(int t, int target, int source, int a, int b) {
    // With a source of 10, cuts at 3 and 7 and a target of 20, the tail is 3. Then t = 2 stays 2,
    // t = 18 counts back from the end to 8, and t = 10 lands in the middle at 3 + 7 * 4 / 14 = 5.
    int tail = source - b;
    if (t < a) return std::min(t, source - 1);
    if (t >= target - tail) return std::clamp(source - (target - t), 0, source - 1);
    int mid = target - a - tail, srcMid = b - a;
    // Equal cuts leave no source middle to spread, so the pixel at the cut is repeated.
    if (mid <= 0 || srcMid <= 0) return std::clamp(a, 0, source - 1);
    return std::clamp(a + (t - a) * srcMid / mid, 0, source - 1);
}

} // namespace

void FlxUI9SliceSprite::loadImage(FlxSprite& sprite, const std::string& image, int w, int h,
                                  uint32_t fallback) {
    // The given size serves the fallback rectangle only.
    if (auto bmp = sourceImage(image))
        sprite.loadGraphic(FlxGraphic::fromBitmapData(bmp, false, image));
    else
        sprite.makeGraphic(w, h, fallback);
}

std::string FlxUI9SliceSprite::widgetImage(const std::string& name) {
    return "assets/flixel/flixel-ui/img/" + name + ".png";
}

FlxUI9SliceSprite::FlxUI9SliceSprite(double x_, double y_, const std::string& image_, FlxRect rect,
                                     std::array<int, 4> slice_, bool)
    : FlxSprite(x_, y_), image(image_), slice(slice_) {
    resize(rect.width, rect.height);
}

void FlxUI9SliceSprite::resize(double w, double h) {
    // At least one pixel each way, so a zero or negative size still gives a bitmap.
    rebuild(std::max(1, int(std::round(w))), std::max(1, int(std::round(h))));
}

void FlxUI9SliceSprite::rebuild(int w, int h) {
    loadGraphic(FlxGraphic::fromBitmapData(render(image, slice, w, h), true));
}

std::shared_ptr<BitmapData> FlxUI9SliceSprite::render(const std::string& image, std::array<int, 4> slice,
                                                      int w, int h) {
    auto src = sourceImage(image);
    // Without a source the result is an opaque light grey bitmap rather than null.
    auto out = std::make_shared<BitmapData>(w, h, true, src ? 0u : 0xFFF0F0F0u);
    if (src && src->width > 0 && src->height > 0) {
        // The column map is the same for each row, so it is worked out once before the pixel loop.
        std::vector<int> sx(size_t(w), 0);
        for (int tx = 0; tx < w; ++tx)
            sx[size_t(tx)] = mapAxis(tx, w, src->width, slice[0], slice[2]);
        for (int ty = 0; ty < h; ++ty) {
            int syy = mapAxis(ty, h, src->height, slice[1], slice[3]);
            for (int tx = 0; tx < w; ++tx)
                out->setPixel32(tx, ty, src->getPixel32(sx[size_t(tx)], syy));
        }
    }
    return out;
}

void FlxUI9SliceSprite::registerType(talvi::TypeBuilder<FlxUI9SliceSprite>& t) {
    t.name("flixel.addons.ui.FlxUI9SliceSprite").method("resize", &FlxUI9SliceSprite::resize);
}
