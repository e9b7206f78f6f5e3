/*
 * Stores frames in order beside an index from name to position, and builds the single-frame
 * collection of a whole graphic on demand.
 */
#include "engine/display/FlxFramesCollection.h"

// The pointer leads into the frames vector, so a later addFrame may invalidate it.
const FlxFrame* FlxFramesCollection::getByName(const std::string& name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &frames[size_t(i)];
}

int FlxFramesCollection::indexOf(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

void FlxFramesCollection::addFrame(FlxFrame f) {
    // emplace leaves an existing entry alone, so the first of several equal names wins. Unnamed
    // frames are reachable by position alone.
    if (!f.name.empty()) byName_.emplace(f.name, int(frames.size()));
    frames.push_back(std::move(f));
}

std::shared_ptr<FlxFramesCollection>
FlxFramesCollection::fromGraphic(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic) return nullptr;
    auto& slot = graphic->framesCache["image"];
    // An expired entry locks to null and the collection is built anew.
    if (auto hit = slot.lock()) return hit;
    auto c = std::make_shared<FlxFramesCollection>(graphic);
    FlxFrame f;
    f.frame = {0, 0, double(graphic->width()), double(graphic->height())};
    f.sourceSize = {double(graphic->width()), double(graphic->height())};
    c->addFrame(f);
    slot = c;
    return c;
}

void FlxFramesCollection::registerType(talvi::TypeBuilder<FlxFramesCollection>& type) {
    type.name("flixel.graphics.frames.FlxFramesCollection")
        .property("numFrames", &FlxFramesCollection::numFrames);
}
