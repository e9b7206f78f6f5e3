/*
 * Decides where the asset libraries and fonts are found and which libraries the preloader has to
 * load. init works out the root path, registers fonts and library manifests, then sorts the
 * library names into two lists that ApplicationMain::setup joins into its queue. It has to run
 * before that queue is built.
 */
#include "app/ManifestResources.h"

#include "engine/core/Assets.h"
#include "engine/core/FontRegistry.h"

std::optional<std::string> ManifestResources::rootPath;

void ManifestResources::registerType(talvi::TypeBuilder<ManifestResources>& t) {
    t.name("ManifestResources")
        .staticMethod("init",
                      [](std::span<const talvi::Dynamic> args) {
                          // The configuration record by name: a record of values, or null.
                          if (args.empty() || !args[0].isObject()) {
                              ManifestResources::init(nullptr);
                              return talvi::Dynamic();
                          }
                          StartupConfig config;
                          for (auto& [key, value] : args[0].members()) {
                              // A null value keeps its key in the record, but init treats a null
                              // rootPath like an absent one. Values that are not strings are
                              // turned into text.
                              if (value.isNullish())
                                  config[key] = std::nullopt;
                              else
                                  config[key] = value.isString() ? value.asString() : value.toString();
                          }
                          ManifestResources::init(&config);
                          return talvi::Dynamic();
                      })
        .staticProperty("rootPath", [] { return rootPath ? talvi::Dynamic(*rootPath) : talvi::Dynamic(); })
        .staticField("preloadLibraries", &ManifestResources::preloadLibraries)
        .staticField("preloadLibraryNames", &ManifestResources::preloadLibraryNames);
}
std::vector<std::string> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

const std::vector<ManifestResources::LibraryEntry>& ManifestResources::libraries() {
    static const std::vector<LibraryEntry> list{
        {"videos", "manifest/videos.json"},   {"songs", "manifest/songs.json"},
        {"shared", "manifest/shared.json"},   {"week2", "manifest/week2.json"},
        {"week3", "manifest/week3.json"},     {"week4", "manifest/week4.json"},
        {"week5", "manifest/week5.json"},     {"week6", "manifest/week6.json"},
        {"default", "manifest/default.json"},
    };
    return list;
}

const std::vector<std::string>& ManifestResources::embeddedFonts() {
    // The pixel font, the interface font, the score text's font, then the engine's two defaults.
    static const std::vector<std::string> fonts{
        "assets/fonts/pixel.otf",
        "assets/fonts/vcr.ttf",
        "assets/fonts/vcr.ttf",
        "assets/fonts/DejaVuSans.ttf",
        "assets/fonts/DejaVuSansMono.ttf",
    };
    return fonts;
}

void ManifestResources::init(const StartupConfig* config) {
    // Starting from empty lists lets init run again without queueing a library twice or keeping an
    // earlier root path.
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.reset();
    if (config) {
        auto it = config->find("rootPath");
        if (it != config->end() && it->second) rootPath = *it->second;
    }
    if (!rootPath) rootPath = "./";

    // Font paths are used as they stand, without rootPath. One path is listed twice, so
    // registerFile is called twice with it.
    for (auto& f : embeddedFonts())
        talvi::FontRegistry::registerFile(f);

    // The parts are joined without a separator, so a configured root has to end in a slash:
    // "data/" gives "data/manifest/songs.json".
    for (auto& lib : libraries())
        talvi::Assets::registerLibrary(lib.name, *rootPath + lib.manifest);
    for (auto& lib : libraries()) {
        // Each library lands in exactly one list, in registration order within it.
        if (talvi::Assets::isLoaded(lib.name))
            preloadLibraries.push_back(lib.name);
        else
            preloadLibraryNames.push_back(lib.name);
    }
}
