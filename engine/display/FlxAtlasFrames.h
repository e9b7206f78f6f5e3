#pragma once
#include "engine/display/FlxFramesCollection.h"

// Frames read from an atlas description: Sparrow XML (`<SubTexture name x y width height [frameX frameY
// frameWidth frameHeight] [rotated]>`) or the packer's text form (`name = x y w h`, one per line).
// The description is given either as its text or as an asset id / path of the file that holds it.
class FlxAtlasFrames : public FlxFramesCollection {
  public:
    using FlxFramesCollection::FlxFramesCollection;

    // A description already read from `file`: always parsed as text, never taken for a path, whatever
    // it holds. `file` names it in traces.
    struct Text {
        std::string text;
        std::string file;
    };

    // Null, with a trace line naming the file and the reason, when the graphic or the description cannot
    // be read or the description is malformed. Collections are cached on the graphic.
    static std::shared_ptr<FlxFramesCollection> fromSparrow(const std::shared_ptr<FlxGraphic>& graphic,
                                                            const std::string& description);
    static std::shared_ptr<FlxFramesCollection> fromSparrow(const std::string& graphicId,
                                                            const std::string& description);
    static std::shared_ptr<FlxFramesCollection>
    fromSpriteSheetPacker(const std::shared_ptr<FlxGraphic>& graphic, const std::string& description);
    static std::shared_ptr<FlxFramesCollection> fromSpriteSheetPacker(const std::string& graphicId,
                                                                      const std::string& description);
    static std::shared_ptr<FlxFramesCollection> fromSparrow(const std::shared_ptr<FlxGraphic>& graphic,
                                                            const Text& description);
    static std::shared_ptr<FlxFramesCollection>
    fromSpriteSheetPacker(const std::shared_ptr<FlxGraphic>& graphic, const Text& description);

    // The parsers alone; they throw AtlasError. A frame with a number that is not finite or out of
    // range (sizes below 0, anything past MAX_COORD) is skipped with a trace naming `source` and the frame.
    static constexpr double MAX_COORD = 1 << 24;
    static std::vector<FlxFrame> parseSparrow(const std::string& xmlText, const std::string& source = "");
    static std::vector<FlxFrame> parsePacker(const std::string& text, const std::string& source = "");
};
