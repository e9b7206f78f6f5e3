#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Where the generator writes: the game folder holding assets/ and mods/.
struct Pack {
    std::filesystem::path gameDir;
    std::filesystem::path assets() const { return gameDir / "assets"; }
    // Writes a file under assets/ (parents created); throws std::runtime_error on failure.
    void writeBytes(std::string_view rel, const void* data, size_t size) const;
    void writeText(std::string_view rel, std::string_view text) const;
};

// A name the game asks for: the generator must write it and the content test checks it.
struct RequiredAsset {
    std::string path; // relative to assets/, e.g. "shared/images/NOTE_assets.png"
    std::vector<std::string>
        prefixes;      // atlas animation prefixes that must have frames (Sparrow XML beside the PNG)
    int minFrames = 1; // frames each prefix must have at least
};

// The one table of required names, made of the parts each generator contributes.
std::vector<RequiredAsset> requiredArt();
std::vector<RequiredAsset> requiredAudio();
inline std::vector<RequiredAsset> requiredAssets() {
    auto all = requiredArt();
    auto audio = requiredAudio();
    all.insert(all.end(), audio.begin(), audio.end());
    return all;
}

// Each generator writes its share of the pack; they run in parallel and touch disjoint files.
void generateArt(const Pack& pack); // images, atlases, characters, stages, menus, fonts, data files for them
void generateAudio(const Pack& pack); // sounds, music, songs (Inst/Voices), their charts, events and weeks

} // namespace content
