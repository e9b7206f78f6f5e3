#pragma once
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The configuration record handed to start-up (null on the normal path).
using StartupConfig = std::map<std::string, std::optional<std::string>>;

// The asset libraries and the embedded fonts.
class ManifestResources {
    TALVI_REFLECT_STRUCT(ManifestResources)

  public:
    static std::optional<std::string> rootPath;
    // Libraries already held by the application layer, and the names of those still to load.
    static std::vector<std::string> preloadLibraries;
    static std::vector<std::string> preloadLibraryNames;

    // The nine libraries in registration order with their manifest paths after rootPath.
    struct LibraryEntry {
        const char* name;
        const char* manifest;
    };
    static const std::vector<LibraryEntry>& libraries();
    // The five embedded font files in registration order.
    static const std::vector<std::string>& embeddedFonts();

    static void init(const StartupConfig* config);
};
