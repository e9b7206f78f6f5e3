// Loaders of Paths: mod images, atlases and sounds, with their caches.
#include "ClientPrefs.h"
#include "Paths.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxRandom.h"
#include "engine/display/BitmapData.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxGraphic.h"
#if __has_include("engine/sound/SoundCache.h")
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundCache.h"
// Without the sound headers this stays undefined, and cachedSound can return only what is already
// in its map.
#define TALVI_HAS_SOUND 1
#endif
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

using talvi::SoundBuffer;

// Returns null both when no mod file exists and when it fails to decode, so callers can fall back
// to the assets. A failed file is not marked as loaded and is tried again on the next call.
std::shared_ptr<FlxGraphic> Paths::addCustomGraphic(const std::string& key) {
    auto file = existingFile(modsImages(key));
    if (!file) return nullptr;
    // Keyed by the file itself, so the same key in another mod folder is another graphic.
    if (!customImagesLoaded.contains(*file)) {
        std::string error;
        auto bitmap = BitmapData::fromFile(*file, &error);
        if (!bitmap) {
            talvi::trace("could not load " + *file + ": " + error);
            return nullptr;
        }
        auto graphic = FlxGraphic::fromBitmapData(bitmap, false, *file);
        // Persisting keeps the graphic in the bitmap cache across state changes, which leaves its
        // removal to destroyLoadedImages.
        graphic->persist = true;
        FlxG::bitmap.add(graphic);
        customImagesLoaded[*file] = true;
    }
    return FlxG::bitmap.get(*file);
}

// The result holds either a loaded mod graphic or an asset path, and lib matters only for the
// path.
Paths::ImageSource Paths::image(const std::string& key, const std::string& lib) {
    if (auto graphic = addCustomGraphic(key)) return graphic;
    return getPath("images/" + key + ".png", "IMAGE", lib);
}

namespace {
// Image and description are looked up separately, so a mod may replace just one of them, such as a
// new image with the stock description. A mod description is passed as its text, an asset one as
// its path, and build has to accept both.
template <class Build>
std::shared_ptr<FlxFramesCollection> atlas(const std::string& key, const std::string& lib, const char* ext,
                                           Build build) {
    auto graphic = Paths::addCustomGraphic(key);
    auto modDescription = Paths::existingFile(Paths::modFolders("images/" + key + ext));
    std::string description;
    if (modDescription) {
        auto text = talvi::files::readFile(*modDescription);
        // A mod description that exists but cannot be read fails the whole atlas instead of
        // falling back to the asset.
        if (!text) {
            talvi::trace("could not read " + *modDescription);
            return nullptr;
        }
        description = *text;
    } else {
        description = Paths::getPath("images/" + key + ext, "TEXT", lib);
    }
    if (graphic) return build(graphic, description);
    return build(Paths::sourceText(Paths::image(key, lib)), description);
}

// Sounds are cached by file path, so repeated lookups share one buffer.
std::shared_ptr<const SoundBuffer> cachedSound(const std::string& file) {
    if (auto it = Paths::customSoundsLoaded.find(file); it != Paths::customSoundsLoaded.end()) return it->second;
#ifdef TALVI_HAS_SOUND
    auto sound = talvi::SoundCache::load(file);
#else
    std::shared_ptr<const SoundBuffer> sound;
#endif
    // A file that fails is not kept, so a later lookup tries again; the caller plays silence meanwhile.
    if (!sound) {
        talvi::trace("could not load the sound " + file + "; playing silence");
        return nullptr;
    }
    Paths::customSoundsLoaded[file] = sound;
    return sound;
}

// A mod file that exists but fails to load gives a null sound, not the asset. track differs here:
// it goes on to the asset path.
Paths::SoundSource modOrAsset(const std::string& modPath, const std::string& assetId) {
    if (auto file = Paths::existingFile(modPath)) return cachedSound(*file);
    return assetId;
}

Paths::SoundSource track(const std::string& song, const char* name) {
    auto folder = Paths::formatToSongPath(song);
    if (auto file = Paths::existingFile(Paths::modFolders("songs/" + folder + "/" + name + "." + Paths::SOUND_EXT)))
        if (auto sound = cachedSound(*file)) return sound;
    // A folder name that does not stay inside songs gives an empty string instead of a path.
    if (!Paths::contained("songs", folder)) return std::string();
    return "songs:assets/songs/" + folder + "/" + name + "." + Paths::SOUND_EXT;
}
} // namespace

std::shared_ptr<FlxFramesCollection> Paths::getSparrowAtlas(const std::string& key, const std::string& lib) {
    return atlas(key, lib, ".xml", [](const auto& image, const std::string& d) { return FlxAtlasFrames::fromSparrow(image, d); });
}

std::shared_ptr<FlxFramesCollection> Paths::getPackerAtlas(const std::string& key, const std::string& lib) {
    return atlas(key, lib, ".txt",
                 [](const auto& image, const std::string& d) { return FlxAtlasFrames::fromSpriteSheetPacker(image, d); });
}

Paths::SoundSource Paths::sound(const std::string& key, const std::string& lib) {
    return modOrAsset(modsSounds(key), getPath("sounds/" + key + "." + SOUND_EXT, "SOUND", lib));
}

// The drawn number is appended to the key, so "hit" with a draw of 2 looks up "hit2".
Paths::SoundSource Paths::soundRandom(const std::string& key, int min, int max, const std::string& lib) {
    return sound(key + std::to_string(FlxG::random.int_(min, max)), lib);
}

Paths::SoundSource Paths::music(const std::string& key, const std::string& lib) {
    return modOrAsset(modsMusic(key), getPath("music/" + key + "." + SOUND_EXT, "MUSIC", lib));
}

Paths::SoundSource Paths::inst(const std::string& song) { return track(song, "Inst"); }
Paths::SoundSource Paths::voices(const std::string& song) { return track(song, "Voices"); }

// Null stands for three cases: a path outside the working directory, a missing file, and a sound
// that failed to load.
std::shared_ptr<const SoundBuffer> Paths::returnSongFile(const std::string& file) {
    if (!talvi::files::contain(".", file)) return nullptr;
    if (auto found = existingFile(file)) return cachedSound(*found);
    return nullptr;
}

// With ignoreCheck false, the imagesPersist preference keeps everything loaded. Otherwise each
// bitmap is disposed even if a sprite still holds its graphic, so call this when none of them will
// be drawn again. Clearing the map afterwards makes addCustomGraphic read the files anew.
void Paths::destroyLoadedImages(bool ignoreCheck) {
    if (!ignoreCheck && ClientPrefs::imagesPersist) return;
    for (const auto& [key, loaded] : customImagesLoaded) {
        if (auto graphic = FlxG::bitmap.get(key)) {
            if (graphic->bitmap) graphic->bitmap->dispose();
            graphic->destroy();
            FlxG::bitmap.removeByKey(key);
        }
    }
    customImagesLoaded.clear();
}

// Reduces either kind of source to a string: the path itself, or the graphic's key. A null graphic
// gives an empty string.
std::string Paths::sourceText(const ImageSource& s) {
    if (auto* id = std::get_if<std::string>(&s)) return *id;
    auto& g = std::get<std::shared_ptr<FlxGraphic>>(s);
    return g ? g->key : std::string();
}
