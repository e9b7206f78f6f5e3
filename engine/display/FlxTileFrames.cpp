/*
 * Cuts a graphic into a grid of equal tiles and shares the result between callers that ask for the
 * same tile size while it is alive.
 */
#include "engine/display/FlxTileFrames.h"

std::shared_ptr<FlxFramesCollection> FlxTileFrames::fromGraphic(const std::shared_ptr<FlxGraphic>& graphic,
                                                                int tw, int th) {
    if (!graphic || tw <= 0 || th <= 0) return nullptr;
    auto& slot = graphic->framesCache["tiles:" + std::to_string(tw) + "x" + std::to_string(th)];
    if (auto hit = slot.lock()) return hit;
    auto c = std::make_shared<FlxTileFrames>(graphic);
    // Only whole tiles count: a 100x50 graphic with 32x32 tiles gives 3 columns and 1 row.
    int cols = graphic->width() / tw, rows = graphic->height() / th;
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
            FlxFrame f;
            f.frame = {double(col * tw), double(r * th), double(tw), double(th)};
            f.sourceSize = {double(tw), double(th)};
            c->addFrame(f);
        }
    slot = c;
    return c;
}
