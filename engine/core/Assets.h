#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvi {

// Asset types as the content asks for them.
enum class AssetType { Any, Text, Binary, Image, Sound, Music, Font };
AssetType assetTypeFromName(const std::string& name); // "TEXT", "IMAGE", "SOUND", "MUSIC", ...
AssetType assetTypeOfFile(const std::string& relPath);

// The packed asset libraries. A library is a folder of assets/ described by a manifest
// (manifest/<library>.json): ids are "assets/<file>" for the root library ("default", also "preload")
// and "<library>:assets/<library>/<file>" for the others.
class Assets {
  public:
    struct Entry {
        std::string file; // path of the file relative to the working directory
        AssetType type;
    };
    struct Library {
        std::string name;
        std::string manifestPath;
        bool loaded = false;
        std::map<std::string, Entry> entries; // by id
    };

    // Records where a library's manifest is; loading reads it.
    static void registerLibrary(const std::string& name, const std::string& manifestPath);
    static bool hasLibrary(const std::string& name);
    static bool isLoaded(const std::string& name);
    // Reads the manifest; throws std::runtime_error with the reason on failure.
    static void loadLibrary(const std::string& name);
    static std::vector<std::string> libraryNames();
    static void reset();
    // Moves whenever a library is registered, loaded or forgotten: caches over ids rebuild then.
    static uint64_t generation();

    // True when a loaded library holds the id with a matching type (Sound and Music match each other,
    // Text and Binary match each other, Any matches all).
    static bool exists(const std::string& id, AssetType type = AssetType::Any);
    // The file behind an id: from the manifests, else the id with any "library:" prefix removed.
    static std::string path(const std::string& id);
    static std::optional<std::string> getText(const std::string& id);
    static std::vector<std::string> list(AssetType type = AssetType::Any);

    // The manifest of one library folder as our generator writes it.
    static std::string makeManifest(const std::string& library, const std::vector<std::string>& relFiles);
};

} // namespace talvi
