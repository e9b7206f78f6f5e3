#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/display/FlxSprite.h"

#include <array>
#include <memory>
#include <string>

class BitmapData;

// An image stretched to a size by a 3×3 grid: corners kept, edges and centre stretched, in whole pixels.
class FlxUI9SliceSprite : public FlxSprite {
    TALVI_REFLECT(FlxUI9SliceSprite, FlxSprite)
  public:
    // slice = [x1, y1, x2, y2]: the inner rectangle of the grid in image pixels.
    FlxUI9SliceSprite(double x, double y, const std::string& image, FlxRect rect, std::array<int, 4> slice,
                      bool tiling = false);

    // Rebuilds the picture at the new size (whole pixels, at least 1).
    void resize(double w, double h);

    std::string image;
    std::array<int, 4> slice;

    // The picture alone, w × h (a plain light box when the image is missing).
    static std::shared_ptr<BitmapData> render(const std::string& image, std::array<int, 4> slice, int w,
                                              int h);
    // Loads an image into a sprite as it is, or a w × h box of `fallback` when it is missing.
    static void loadImage(FlxSprite& sprite, const std::string& image, int w, int h, uint32_t fallback);
    // The widget images of the content pack.
    static std::string widgetImage(const std::string& name);

  private:
    void rebuild(int w, int h);
};
