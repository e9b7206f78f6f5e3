/*
 * Paints a checkerboard or column stripes into one bitmap and, on request, wraps that bitmap in a
 * new sprite, the sprite path being built on the bitmap path.
 */
#include "engine/display/FlxGridOverlay.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxGraphic.h"

#include <algorithm>

std::shared_ptr<BitmapData> FlxGridOverlay::createGrid(int cellWidth, int cellHeight, int width, int height,
                                                       bool alternate, uint32_t color1, uint32_t color2) {
    if (width <= 0) width = FlxG::width;
    if (height <= 0) height = FlxG::height;
    // Runs after the fallback, so even a game size of 0 gives a bitmap of at least one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    auto bmp = std::make_shared<BitmapData>(width, height, true, color1);
    // A cell of 0 or less would never end: it is one cell as large as the grid.
    cellWidth = cellWidth > 0 ? cellWidth : width;
    cellHeight = cellHeight > 0 ? cellHeight : height;
    // The bitmap starts out as color1, so the loops paint just the odd cells. With alternate, row
    // 1 col 0 sums to 1 and is painted, row 1 col 1 sums to 2 and is not.
    for (int row = 0, y = 0; y < height; ++row, y += cellHeight)
        for (int col = 0, x = 0; x < width; ++col, x += cellWidth)
            if (((alternate ? row : 0) + col) % 2 == 1)
                bmp->fillRect({double(x), double(y), double(cellWidth), double(cellHeight)}, color2);
    return bmp;
}

std::shared_ptr<FlxSprite> FlxGridOverlay::create(int cellWidth, int cellHeight, int width, int height,
                                                  bool alternate, uint32_t color1, uint32_t color2) {
    auto s = std::make_shared<FlxSprite>();
    s->loadGraphic(FlxGraphic::fromBitmapData(
        createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2), true, "grid"));
    return s;
}
