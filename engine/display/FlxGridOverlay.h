#pragma once
#include "engine/display/FlxSprite.h"

// Checkerboards: cells of cellWidth × cellHeight in two colours, the top-left cell in color1. With
// `alternate` each row starts on the other colour (a checkerboard); without it every row is the same
// (columns of stripes). Cells at the right and bottom edge are cut to the size asked for. A width or
// height of 0 or less stands for the game's width or height.
struct FlxGridOverlay {
    static constexpr uint32_t LIGHT = 0xFFE7E6E6, DARK = 0xFFD9D5D5;

    static std::shared_ptr<BitmapData> createGrid(int cellWidth, int cellHeight, int width = -1,
                                                  int height = -1, bool alternate = true,
                                                  uint32_t color1 = LIGHT, uint32_t color2 = DARK);
    static std::shared_ptr<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1,
                                             bool alternate = true, uint32_t color1 = LIGHT,
                                             uint32_t color2 = DARK);
};
