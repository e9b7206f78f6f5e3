#pragma once
#include "engine/display/BitmapData.h"

#include <map>
#include <memory>
#include <string>

class FlxFramesCollection;

// A bitmap known to the graphics cache under a key (the resolved file for images). Graphics that are
// not `persist` leave the cache at every state switch; sprites that still hold one keep it alive.
class FlxGraphic : public std::enable_shared_from_this<FlxGraphic> {
  public:
    // The persistence new graphics start with.
    static bool defaultPersist;

    FlxGraphic(std::string key, std::shared_ptr<BitmapData> bitmap, bool persist = defaultPersist);

    // The cached graphic of an asset id or path, loading it when needed (and caching it unless unique);
    // null with a trace when the file cannot be loaded.
    static std::shared_ptr<FlxGraphic> fromAssetKey(const std::string& id, bool unique = false,
                                                    const std::string& key = "");
    // Wraps a bitmap; the key defaults to a generated one. Not unique: an existing graphic of that key
    // is returned.
    static std::shared_ptr<FlxGraphic> fromBitmapData(std::shared_ptr<BitmapData> bitmap, bool unique = false,
                                                      const std::string& key = "");
    // A solid rectangle, cached by size and colour unless unique.
    static std::shared_ptr<FlxGraphic> fromRectangle(int width, int height, uint32_t color,
                                                     bool unique = false, const std::string& key = "");

    std::string key;
    std::string assetsKey; // the file it came from, if any
    std::shared_ptr<BitmapData> bitmap;
    bool persist;
    bool unique = false;

    int width() const { return bitmap ? bitmap->width : 0; }
    int height() const { return bitmap ? bitmap->height : 0; }

    // Frame collections built over this graphic, by what described them (atlas file or text), so that
    // the same atlas is parsed once while something uses it. Weak: a collection holds its graphic, and
    // a strong entry here would keep both alive forever.
    std::map<std::string, std::weak_ptr<FlxFramesCollection>> framesCache;

    void destroy();
};
