#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/display/FlxGraphic.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// One frame of a graphic. `frame` is the region as stored in the graphic; a `rotated` region holds the
// frame turned a quarter turn clockwise, so its upright size is the region's height by width. A trimmed
// frame keeps only part of its source picture: the stored pixels sit at `offset` inside a picture of
// `sourceSize`.
struct FlxFrame {
    std::string name;
    FlxRect frame;
    bool rotated = false;
    FlxPoint offset;
    FlxPoint sourceSize;

    double uprightWidth() const { return rotated ? frame.height : frame.width; }
    double uprightHeight() const { return rotated ? frame.width : frame.height; }
};

// A bad atlas description; the message names the file (when known) and the reason.
struct AtlasError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The frames a sprite can show, over one graphic, in atlas order.
class FlxFramesCollection {
  public:
    explicit FlxFramesCollection(std::shared_ptr<FlxGraphic> parent_) : parent(std::move(parent_)) {}
    virtual ~FlxFramesCollection() = default;

    std::shared_ptr<FlxGraphic> parent;
    std::vector<FlxFrame> frames;

    int numFrames() const { return int(frames.size()); }
    // The first frame of that name; null when none.
    const FlxFrame* getByName(const std::string& name) const;
    int indexOf(const std::string& name) const;
    void addFrame(FlxFrame f);

    TALVI_REFLECT_STRUCT(FlxFramesCollection)

    // The whole graphic as one frame (cached on the graphic).
    static std::shared_ptr<FlxFramesCollection> fromGraphic(const std::shared_ptr<FlxGraphic>& graphic);

  private:
    std::unordered_map<std::string, int> byName_;
};
