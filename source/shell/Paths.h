#pragma once
#include "engine/display/GraphicSource.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class FlxGraphic;
class FlxFramesCollection;
namespace talvi {
struct SoundBuffer;
}

// Turns content keys into asset ids, file paths and loaded objects: current mod folder first, then the
// shared mod root "mods/", then the asset libraries. Content names are joined through containment, so
// a key that would leave the game's folders names nothing (the empty path).
class Paths {
  public:
    // A loader's result: an asset id (for the engine to load) or a graphic already loaded from a mod file.
    using ImageSource = talvi::GraphicSource;
    // The engine's sound source: an asset id, or a decoded sound (null: silence).
    using SoundSource = std::variant<std::string, std::shared_ptr<const talvi::SoundBuffer>>;

    static const std::string SOUND_EXT;
    static const std::string VIDEO_EXT;
    static std::map<std::string, bool> customImagesLoaded; // by resolved file
    static std::map<std::string, std::shared_ptr<const talvi::SoundBuffer>>
        customSoundsLoaded; // by file path
    static std::vector<std::string> ignoreModFolders;
    static std::string currentModDirectory;
    static std::optional<std::string> currentLevel;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    // Asset-library paths.
    static void setCurrentLevel(const std::string& name);
    static std::string getPath(const std::string& file, const std::string& type = "TEXT",
                               const std::string& library = "");
    static std::string getLibraryPath(const std::string& file, const std::string& library = "preload");
    static std::string getLibraryPathForce(const std::string& file, const std::string& library);
    static std::string getPreloadPath(const std::string& file = "");
    static std::string file(const std::string& file, const std::string& type = "TEXT",
                            const std::string& library = "");
    static std::string txt(const std::string& key, const std::string& library = "");
    static std::string xml(const std::string& key, const std::string& library = "");
    static std::string json(const std::string& key, const std::string& library = "");
    static std::string lua(const std::string& key, const std::string& library = "");
    static std::string font(const std::string& key);

    // Mod paths.
    static std::string mods(const std::string& key = "");
    static std::string modFolders(const std::string& key);
    static std::string modsJson(const std::string& key);
    static std::string modsVideo(const std::string& key);
    static std::string modsMusic(const std::string& key);
    static std::string modsSounds(const std::string& key);
    static std::string modsSongs(const std::string& key);
    static std::string modsImages(const std::string& key);
    static std::string modsXml(const std::string& key);
    static std::string modsTxt(const std::string& key);
    static std::vector<std::string> getModDirectories();

    // Loaders.
    static std::shared_ptr<FlxGraphic> addCustomGraphic(const std::string& key);
    static ImageSource image(const std::string& key, const std::string& library = "");
    // Starts decoding, on the engine's decoding threads, the files `image` would load for these keys
    // (those not in memory already); loading them later takes the decoded pictures.
    static void prefetchImages(const std::vector<std::string>& keys, const std::string& library = "");
    static std::shared_ptr<FlxFramesCollection> getSparrowAtlas(const std::string& key,
                                                                const std::string& library = "");
    static std::shared_ptr<FlxFramesCollection> getPackerAtlas(const std::string& key,
                                                               const std::string& library = "");
    static SoundSource sound(const std::string& key, const std::string& library = "");
    static SoundSource soundRandom(const std::string& key, int min, int max, const std::string& library = "");
    static SoundSource music(const std::string& key, const std::string& library = "");
    static SoundSource inst(const std::string& song);
    static SoundSource voices(const std::string& song);
    static std::shared_ptr<const talvi::SoundBuffer> returnSongFile(const std::string& file);
    static std::string video(const std::string& key);
    // Null when the file is nowhere (or cannot be read).
    static std::optional<std::string> getTextFromFile(const std::string& key, bool ignoreMods = false);
    static bool fileExists(const std::string& key, const std::string& type, bool ignoreMods = false,
                           const std::string& library = "");

    static std::string formatToSongPath(const std::string& name);
    static void destroyLoadedImages(bool ignoreCheck = false);

    // File-system helpers over the case-insensitive lookup: the path as it exists on disk, or null.
    static std::optional<std::string> existingFile(const std::string& path);
    static bool isFile(const std::string& path) { return existingFile(path).has_value(); }
    // The key joined below root when it stays inside; null otherwise.
    static std::optional<std::string> contained(const std::string& root, const std::string& key);

    static void registerType(talvi::TypeBuilder<Paths>& type);
};
