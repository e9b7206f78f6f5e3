#pragma once
#include "engine/display/FlxSprite.h"

#include <vector>

// Vertical gradients through evenly spaced colours. Rotation 90 runs top to bottom, 270 (or -90) bottom
// to top; chunkSize rows share one colour; without interpolation each colour is a flat band. The bitmap
// keeps one pixel per row, so a gradient of any width costs no more than one column.
struct FlxGradient {
    static std::shared_ptr<BitmapData> createGradientBitmapData(int width, int height,
                                                                const std::vector<uint32_t>& colors,
                                                                int chunkSize = 1, int rotation = 90,
                                                                bool interpolate = true);
    static std::shared_ptr<FlxSprite> createGradientFlxSprite(int width, int height,
                                                              const std::vector<uint32_t>& colors,
                                                              int chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);
};
