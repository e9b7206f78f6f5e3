#pragma once
#include "engine/display/FlxFramesCollection.h"

// A graphic cut into equal tiles, row by row (frame i is column i % columns of row i / columns).
class FlxTileFrames : public FlxFramesCollection {
  public:
    using FlxFramesCollection::FlxFramesCollection;
    // Null when the graphic is null or a tile side is not positive; cached on the graphic.
    static std::shared_ptr<FlxFramesCollection> fromGraphic(const std::shared_ptr<FlxGraphic>& graphic,
                                                            int tileWidth, int tileHeight);
};
