/*
 * Turns an asset id or file path into shared decoded sound, decoding on the first request and
 * answering later ones from one process-wide map. Ids are resolved before they touch the map, so
 * an id and the path it stands for meet at the same entry. Entries stay until removed or cleared,
 * and callers share ownership of the buffers.
 */
#include "engine/sound/SoundCache.h"

#include "engine/core/Assets.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sys/Trace.h"

#include <unordered_map>

namespace talvi {

namespace {
std::unordered_map<std::string, std::shared_ptr<const SoundBuffer>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SoundBuffer>> c;
    return c;
}
} // namespace

std::string SoundCache::resolve(const std::string& idOrPath) {
    return Assets::path(idOrPath);
}

std::shared_ptr<const SoundBuffer> SoundCache::load(const std::string& idOrPath) {
    std::string path = resolve(idOrPath);
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    try {
        auto buffer = std::make_shared<const SoundBuffer>(SoundDecoder::decodeFile(path));
        // Reached only when decoding succeeded, so a throw leaves the map as it was.
        c.emplace(path, buffer);
        return buffer;
    } catch (const std::bad_alloc&) {
        trace("Could not load the sound \"" + idOrPath + "\" (" + path + "): out of memory");
    } catch (const std::exception& e) {
        // Whatever a damaged file makes the decoder throw, the game plays silence instead.
        trace("Could not load the sound \"" + idOrPath + "\" (" + path + "): " + e.what());
    } catch (...) {
        trace("Could not load the sound \"" + idOrPath + "\" (" + path + "): unknown error");
    }
    return nullptr;
}

std::shared_ptr<const SoundBuffer> SoundCache::get(const std::string& idOrPath) {
    auto it = cache().find(resolve(idOrPath));
    return it == cache().end() ? nullptr : it->second;
}

bool SoundCache::contains(const std::string& idOrPath) {
    return cache().count(resolve(idOrPath)) > 0;
}
void SoundCache::remove(const std::string& idOrPath) {
    // Drops the cache's share only: a caller still holding the buffer keeps its samples alive.
    cache().erase(resolve(idOrPath));
}
void SoundCache::clear() {
    cache().clear();
}

} // namespace talvi
