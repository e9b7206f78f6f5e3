/*
 * Computes one colour per row and hands the rows to BitmapData, then optionally wraps the bitmap
 * in a sprite. Each row's chunk gives a position from 0 to 1, which is mapped onto the colour
 * list.
 */
#include "engine/display/FlxGradient.h"

#include "engine/sys/Trace.h"

#include <cmath>

std::shared_ptr<BitmapData> FlxGradient::createGradientBitmapData(int w, int h,
                                                                  const std::vector<uint32_t>& colors,
                                                                  int chunkSize, int rotation,
                                                                  bool interpolate) {
    h = std::max(1, h);
    w = std::max(1, w);
    if (colors.empty()) return std::make_shared<BitmapData>(w, h, true, 0);
    // Brings negative angles into 0 to 359, so -90 becomes 270.
    int r = ((rotation % 360) + 360) % 360;
    if (r != 90 && r != 270)
        talvi::trace("gradient rotation " + std::to_string(rotation) + " is drawn top to bottom");
    bool upward = r == 270;
    chunkSize = std::max(1, chunkSize);
    // Rounds up so a partial last chunk counts: 10 rows in chunks of 4 make 3 chunks, at positions
    // 0, 0.5 and 1.
    int chunks = (h + chunkSize - 1) / chunkSize;
    std::vector<uint32_t> rows(static_cast<size_t>(h));
    size_t n = colors.size();
    for (int y = 0; y < h; ++y) {
        int chunk = y / chunkSize;
        double t = chunks > 1 ? double(chunk) / (chunks - 1) : 0;
        if (upward) t = 1 - t;
        uint32_t c;
        if (n == 1) {
            c = colors[0];
        } else if (interpolate) {
            double pos = t * double(n - 1);
            // Position 1 lands on the last colour, which has no successor. With three colours pos
            // is 2, so i is held at 1 and the fraction 1 yields colors[2].
            size_t i = std::min(n - 2, size_t(std::floor(pos)));
            c = FlxColor::interpolate(colors[i], colors[i + 1], pos - double(i));
        } else {
            // Position 1 would index one past the end, hence the cap.
            c = colors[std::min(n - 1, size_t(t * double(n)))];
        }
        rows[size_t(y)] = c;
    }
    return BitmapData::fromRows(w, h, std::move(rows));
}

std::shared_ptr<FlxSprite> FlxGradient::createGradientFlxSprite(int w, int h,
                                                                const std::vector<uint32_t>& colors,
                                                                int chunkSize, int rotation,
                                                                bool interpolate) {
    auto bmp = createGradientBitmapData(w, h, colors, chunkSize, rotation, interpolate);
    auto s = std::make_shared<FlxSprite>();
    // Unique, so gradients sharing this key do not get each other's graphic.
    s->loadGraphic(FlxGraphic::fromBitmapData(bmp, true, "gradient"));
    return s;
}
