// Writes manifest/<library>.json for each asset library folder of a game folder.
#include "engine/core/Assets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    fs::path game = argv[1];
    fs::path assets = game / "assets";
    const std::set<std::string> named{"videos", "songs", "shared", "week2",
                                      "week3",  "week4", "week5",  "week6"};
    std::map<std::string, std::vector<std::string>> files;
    // Indexing creates an empty list, so a library without files still gets a manifest.
    for (auto& lib : named)
        files[lib];
    files["default"];
    std::error_code ec;
    // If the folder cannot be opened, the iterator equals the end, the loop is skipped and the
    // check of ec below reports the error.
    for (auto it = fs::recursive_directory_iterator(assets, ec); it != fs::recursive_directory_iterator();
         ++it) {
        if (!it->is_regular_file()) continue;
        auto rel = fs::relative(it->path(), assets).generic_string();
        // Skips paths whose first character is a dot; a dot file inside a normal subfolder is
        // still listed.
        if (rel.empty() || rel[0] == '.') continue;
        auto slash = rel.find('/');
        std::string top = slash == std::string::npos ? "" : rel.substr(0, slash);
        // A file directly in assets has an empty top, which is never in the set, so slash is valid
        // here. "songs/a/b.ogg" is listed under songs as "a/b.ogg", while "images/x.png" keeps its
        // full path under default.
        if (named.count(top))
            files[top].push_back(rel.substr(slash + 1));
        else
            files["default"].push_back(rel);
    }
    if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", assets.c_str(), ec.message().c_str());
        return 1;
    }
    fs::create_directories(game / "manifest");
    for (auto& [lib, list] : files) {
        std::ofstream out(game / "manifest" / (lib + ".json"), std::ios::binary | std::ios::trunc);
        out << talvi::Assets::makeManifest(lib, list);
        if (!out) {
            std::fprintf(stderr, "cannot write the manifest of %s\n", lib.c_str());
            return 1;
        }
    }
    return 0;
}
