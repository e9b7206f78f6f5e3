#pragma once
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The graphics cache (FlxG::bitmap). A state switch drops every graphic that is not persistent; in a
// switch of the game loop they are held until the new state is created, so that what it loads again
// (all of it, on a restart) is taken from memory instead of decoded again.
class BitmapFrontEnd {
  public:
    std::shared_ptr<FlxGraphic> get(const std::string& key) const;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    // Stores the graphic under its key (replacing another of that key).
    std::shared_ptr<FlxGraphic> add(std::shared_ptr<FlxGraphic> graphic);
    // A solid graphic (see FlxGraphic::fromRectangle).
    std::shared_ptr<FlxGraphic> create(int width, int height, uint32_t color, bool unique = false,
                                       const std::string& key = "");
    void remove(const std::shared_ptr<FlxGraphic>& graphic);
    void removeByKey(const std::string& key);
    // Drops the graphics that are not persistent (holds them while a switch holds them).
    void clearCache();
    // From a switch's start to its new state's create: dropped graphics (and the frames parsed over
    // them) wait to be taken again; what is not taken goes when the hold ends.
    void holdDropped();
    void releaseDropped();
    // Starts decoding, on the engine's decoding threads, the image files (resolved paths, as the cache
    // keys them) that are neither cached nor held: a screen about to load them gets them sooner.
    // Whatever the screen did not take is dropped once it is created.
    void prefetch(const std::vector<std::string>& files) const;
    size_t heldCount() const { return held_.size(); }
    // Drops everything.
    void reset();
    // `base`, or `base` with a number appended, that no cached graphic uses.
    std::string getUniqueKey(const std::string& base) const;
    size_t count() const { return cache_.size(); }

  private:
    // Mutable: a lookup takes a held graphic back into the cache.
    mutable std::map<std::string, std::shared_ptr<FlxGraphic>> cache_;
    mutable std::map<std::string, std::shared_ptr<FlxGraphic>> held_;
    std::vector<std::shared_ptr<FlxFramesCollection>> heldFrames_;
    bool holding_ = false;
};
