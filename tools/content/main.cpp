/*
 * Creates the output folders, runs art and audio generation in parallel on one shared pack, and
 * turns an exception from either into exit code 1.
 */
#include "tools/content/Pack.h"

#include <cstdio>
#include <exception>
#include <future>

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
        // get() rethrows a task's exception here, so the marker file below is written only after
        // both tasks have succeeded.
        art.get();
        audio.get();
        pack.writeText(".generated", "ok");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
