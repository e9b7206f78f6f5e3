// Gameplay screens drop the images of the screen before (PlayState::create) and decode their stage
// art again: tests that build many screens spent most of their time in the PNG decoder. Each test
// program keeps the decoded pixels of a file, keyed by its path, modification time, size and contents,
// and hands out copies, so the game still owns fresh pixels it may change.
#include "engine/gfx/Image.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Entry {
    fs::file_time_type time;
    size_t hash = 0;
    talvi::Image image;
    uint64_t used = 0;
};

// Enough for the stages of a few songs; the least recently used go first beyond it.
constexpr size_t kLimitBytes = size_t(384) << 20;

std::mutex mutex;
std::unordered_map<std::string, Entry> entries;
size_t bytes = 0;
uint64_t clock = 0;

bool withinLimits(const talvi::Image& img) {
    return img.width <= talvi::maxImageSide() && img.height <= talvi::maxImageSide() &&
           (long long)img.width * img.height <= talvi::MAX_IMAGE_PIXELS;
}

void evictFor(size_t more) {
    while (bytes + more > kLimitBytes && !entries.empty()) {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        bytes -= oldest->second.image.rgba.size();
        entries.erase(oldest);
    }
}

talvi::Image cachedImage(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) return talvi::readImageFile(path, error);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Timestamps are coarser than a test that writes a picture twice: the contents decide.
    const size_t hash = std::hash<std::string_view>{}(data);
    std::string key = fs::absolute(path, ec).lexically_normal().string();
    {
        std::lock_guard lock(mutex);
        auto it = entries.find(key);
        // A picture past today's limits is decoded again, so that it is refused as the game would.
        if (it != entries.end() && it->second.time == time && it->second.hash == hash &&
            withinLimits(it->second.image)) {
            it->second.used = ++clock;
            return it->second.image;
        }
    }
    talvi::Image img = talvi::decodeImage(reinterpret_cast<const uint8_t*>(data.data()), data.size(), error);
    if (img.empty() || img.rgba.size() > kLimitBytes / 4) return img;
    std::lock_guard lock(mutex);
    if (auto old = entries.find(key); old != entries.end()) {
        bytes -= old->second.image.rgba.size();
        entries.erase(old);
    }
    evictFor(img.rgba.size());
    bytes += img.rgba.size();
    entries.emplace(std::move(key), Entry{time, hash, img, ++clock});
    return img;
}

const bool installed = (talvi::setImageFileLoader(&cachedImage), true);

} // namespace
