#include "tools/content/Pack.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <future>

namespace content {

void Pack::writeBytes(std::string_view rel, const void* data, size_t size) const {
    auto path = assets() / std::filesystem::path(rel);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Pack::writeText(std::string_view rel, std::string_view text) const {
    writeBytes(rel, text.data(), text.size());
}

} // namespace content

// Usage: talvi_content_gen <game folder>. Any failure fails the build.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    content::Pack pack{argv[1]};
    try {
        std::filesystem::create_directories(pack.assets());
        std::filesystem::create_directories(pack.gameDir / "mods");
        auto art = std::async(std::launch::async, [&] { content::generateArt(pack); });
        auto audio = std::async(std::launch::async, [&] { content::generateAudio(pack); });
        art.get();
        audio.get();
        pack.writeText(".generated", "ok");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
