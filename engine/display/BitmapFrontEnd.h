#pragma once
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"

#include <map>
#include <memory>
#include <string>

// The graphics cache (FlxG::bitmap). A state switch drops every graphic that is not persistent.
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
    // Drops the graphics that are not persistent.
    void clearCache();
    // Drops everything.
    void reset();
    // `base`, or `base` with a number appended, that no cached graphic uses.
    std::string getUniqueKey(const std::string& base) const;
    size_t count() const { return cache_.size(); }

  private:
    std::map<std::string, std::shared_ptr<FlxGraphic>> cache_;
};
