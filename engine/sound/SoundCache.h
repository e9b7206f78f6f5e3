#pragma once
#include "engine/sound/SoundBuffer.h"

#include <memory>
#include <string>

namespace talvi {

// Decoded sounds by resolved file path: each file is decoded once and kept. A file that fails is
// traced with the reason and not kept, so a later attempt tries again.
class SoundCache {
  public:
    // The path of an asset id ("songs:assets/songs/x/Inst.ogg") or the path itself.
    static std::string resolve(const std::string& idOrPath);
    // The decoded sound, or null (with a trace line) when it cannot be read.
    static std::shared_ptr<const SoundBuffer> load(const std::string& idOrPath);
    static std::shared_ptr<const SoundBuffer> get(const std::string& idOrPath);
    static bool contains(const std::string& idOrPath);
    static void remove(const std::string& idOrPath);
    static void clear();
};

} // namespace talvi
