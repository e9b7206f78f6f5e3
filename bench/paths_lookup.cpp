// Content lookups through Paths on a real folder tree: a mod folder with a few hundred files, looked up
// by their exact names, by names that differ in case, and by names the mod lacks (the asset fallback).
// Each lookup judges the path's folders against the game folder (links out count as missing).
#include "engine/sys/Files.h"
#include "shell/Paths.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct GameFolder {
    fs::path root, old;
    GameFolder() {
        old = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "talvi-bench-paths-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        root = tmpl;
        for (const char* dir : {"images", "images/characters", "data/song", "sounds"})
            fs::create_directories(root / "mods/bench" / dir);
        for (int i = 0; i < 300; ++i) {
            const char* dir = i % 3 == 0 ? "images" : i % 3 == 1 ? "images/characters" : "sounds";
            std::ofstream(root / "mods/bench" / dir / ("file" + std::to_string(i) + ".png")) << "x";
        }
        fs::current_path(root);
        talvi::files::invalidate();
        talvi::files::forgetRealPaths();
        Paths::currentModDirectory = "bench";
        // Folders written this long ago are trusted by the listing cache (a fresh one is listed again).
        sleep(3);
    }
    ~GameFolder() {
        fs::current_path(old);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

GameFolder& folder() {
    static GameFolder f;
    return f;
}

void BM_ModFileExact(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        auto found = Paths::existingFile(
            Paths::modFolders("images/characters/file" + std::to_string(1 + 3 * (i++ % 100)) + ".png"));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ModFileExact);

void BM_ModFileOtherCase(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        auto found = Paths::existingFile(
            Paths::modFolders("Images/Characters/FILE" + std::to_string(1 + 3 * (i++ % 100)) + ".PNG"));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ModFileOtherCase);

void BM_ModFileMissing(benchmark::State& state) {
    folder();
    int i = 0;
    for (auto _ : state) {
        auto found =
            Paths::existingFile(Paths::modFolders("images/missing" + std::to_string(i++ % 100) + ".png"));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ModFileMissing);

} // namespace

BENCHMARK_MAIN();
