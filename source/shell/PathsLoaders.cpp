// Loaders of Paths: mod images, atlases and sounds, with their caches.
#include "engine/core/FlxG.h"
#include "engine/core/FlxRandom.h"
#include "engine/display/AssetSource.h"
#include "engine/display/BitmapData.h"
#include "engine/display/BitmapFrontEnd.h"
#include "engine/display/FlxAtlasFrames.h"
#include "engine/display/FlxGraphic.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

using talvi::SoundBuffer;

// Null means that no mod supplies the picture or that it could not be decoded; image then falls
// back to the asset id. The disk is looked up on every call, so a change of currentModDirectory
// takes effect at once, while decoding happens only for a file not yet recorded.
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
        // The resolved file is given as the graphic's key, and the lookup at the end of this
        // method relies on it.
        auto graphic = FlxGraphic::fromBitmapData(bitmap, false, *file);
        graphic->persist = true;
        FlxG::bitmap.add(graphic);
        // Recorded only after a successful load, so a broken file is tried, and traced, again on
        // the next call.
        customImagesLoaded[*file] = true;
    }
    return FlxG::bitmap.get(*file);
}

// The result holds either a loaded mod graphic or an asset id that is still to be loaded. A mod
// picture wins even when a library is named.
Paths::ImageSource Paths::image(const std::string& key, const std::string& lib) {
    if (auto graphic = addCustomGraphic(key)) return graphic;
    return getPath("images/" + key + ".png", "IMAGE", lib);
}

// Nothing is entered in customImagesLoaded here; the later image call still does the loading and
// the bookkeeping.
void Paths::prefetchImages(const std::vector<std::string>& keys, const std::string& lib) {
    std::vector<std::string> files;
    for (const auto& key : keys) {
        // An empty key would otherwise ask for "images/.png".
        if (key.empty()) continue;
        // The file addCustomGraphic or the asset lookup of `image` would read, as the cache keys it.
        if (auto mod = existingFile(modsImages(key)))
            files.push_back(*mod);
        else
            files.push_back(talvi::resolveAsset(getPath("images/" + key + ".png", "IMAGE", lib)));
    }
    FlxG::bitmap.prefetch(files);
}

namespace {
// A mod's description is handed over as the text read from its file, never as something the engine
// could take for a path; without one the engine reads the asset id Paths gives.
template <class Build>
std::shared_ptr<FlxFramesCollection> atlas(const std::string& key, const std::string& lib, const char* ext,
                                           Build build) {
    // Picture and description are looked up separately, so a mod may replace just one of them: a
    // mod's description can go with the library's picture, and the other way round.
    auto graphic = Paths::addCustomGraphic(key);
    auto modDescription = Paths::existingFile(Paths::modFolders("images/" + key + ext));
    // Kept as a lambda so that the asset picture is not loaded when the mod's description turns
    // out to be unreadable and the function returns null.
    auto image = [&]() { return graphic ? graphic : FlxGraphic::fromAssetKey(Paths::image(key, lib).key()); };
    if (modDescription) {
        auto text = talvi::files::readFile(*modDescription);
        if (!text) {
            talvi::trace("could not read " + *modDescription);
            return nullptr;
        }
        // The file's path travels with the text, so the description can still be told by its
        // source.
        return build(image(), FlxAtlasFrames::Text{std::move(*text), *modDescription});
    }
    auto id = Paths::getPath("images/" + key + ext, "TEXT", lib);
    return build(image(), id);
}

// Callers pass a path that existingFile has resolved, so one file has one entry however its key
// was spelled.
std::shared_ptr<const SoundBuffer> cachedSound(const std::string& file) {
    if (auto it = Paths::customSoundsLoaded.find(file); it != Paths::customSoundsLoaded.end())
        return it->second;
    auto sound = talvi::SoundCache::load(file);
    // A file that fails is not kept, so a later lookup tries again; the caller plays silence meanwhile.
    if (!sound) {
        talvi::trace("could not load the sound " + file + "; playing silence");
        return nullptr;
    }
    Paths::customSoundsLoaded[file] = sound;
    return sound;
}

Paths::SoundSource modOrAsset(const std::string& modPath, const std::string& assetId) {
    // A mod file that exists but does not decode gives a null sound, which means silence; the
    // asset id is not used in its place. track behaves differently and goes on to the library.
    if (auto file = Paths::existingFile(modPath)) return cachedSound(*file);
    return assetId;
}

// For "My Song" and "Inst" the mod file is "songs/my-song/Inst.ogg", looked up through modFolders,
// and the fallback id is "songs:assets/songs/my-song/Inst.ogg". That id is returned without
// checking that the asset exists.
Paths::SoundSource track(const std::string& song, const char* name) {
    auto folder = Paths::formatToSongPath(song);
    if (auto file =
            Paths::existingFile(Paths::modFolders("songs/" + folder + "/" + name + "." + Paths::SOUND_EXT)))
        if (auto sound = cachedSound(*file)) return sound;
    // formatToSongPath does not remove "..", so a folder that would leave the songs root has to be
    // stopped here; it gives an empty id.
    if (!Paths::contained("songs", folder)) return std::string();
    return "songs:assets/songs/" + folder + "/" + name + "." + Paths::SOUND_EXT;
}
} // namespace

std::shared_ptr<FlxFramesCollection> Paths::getSparrowAtlas(const std::string& key, const std::string& lib) {
    // The lambda takes its description as auto because atlas calls it with two types: the text of
    // a mod file, or an asset id string. Both branches have to compile for each builder.
    return atlas(key, lib, ".xml", [](const std::shared_ptr<FlxGraphic>& image, const auto& d) {
        return FlxAtlasFrames::fromSparrow(image, d);
    });
}

std::shared_ptr<FlxFramesCollection> Paths::getPackerAtlas(const std::string& key, const std::string& lib) {
    return atlas(key, lib, ".txt", [](const std::shared_ptr<FlxGraphic>& image, const auto& d) {
        return FlxAtlasFrames::fromSpriteSheetPacker(image, d);
    });
}

Paths::SoundSource Paths::sound(const std::string& key, const std::string& lib) {
    return modOrAsset(modsSounds(key), getPath("sounds/" + key + "." + SOUND_EXT, "SOUND", lib));
}

Paths::SoundSource Paths::soundRandom(const std::string& key, int min, int max, const std::string& lib) {
    // The number is appended to the key before the lookup, so a draw of 2 for "miss" asks for
    // "miss2", and a mod can replace single variants.
    return sound(key + std::to_string(FlxG::random.int_(min, max)), lib);
}

Paths::SoundSource Paths::music(const std::string& key, const std::string& lib) {
    return modOrAsset(modsMusic(key), getPath("music/" + key + "." + SOUND_EXT, "MUSIC", lib));
}

Paths::SoundSource Paths::inst(const std::string& song) {
    return track(song, "Inst");
}
Paths::SoundSource Paths::voices(const std::string& song) {
    return track(song, "Voices");
}

// Takes a whole path from the game folder, such as "mods/songs/my-song/Inst.ogg", not a content
// key. Null covers a path that leads outside, a missing file and a failed decode. The sound shares
// the cache of the other loaders.
std::shared_ptr<const SoundBuffer> Paths::returnSongFile(const std::string& file) {
    if (!talvi::files::contain(".", file)) return nullptr;
    if (auto found = existingFile(file)) return cachedSound(*found);
    return nullptr;
}

// Frees the mod pictures that addCustomGraphic loaded; assets loaded by id are not in this map and
// stay. The graphics are destroyed in place, so a sprite still holding one is left with a
// destroyed object. Call it when nothing draws them any more.
void Paths::destroyLoadedImages(bool ignoreCheck) {
    if (!ignoreCheck && ClientPrefs::imagesPersist) return;
    for (const auto& [key, loaded] : customImagesLoaded) {
        // The bitmap cache may have dropped the graphic already, so a missing one is passed over.
        if (auto graphic = FlxG::bitmap.get(key)) {
            // The pixels are released while the graphic can still be asked for its bitmap, before
            // destroy.
            if (graphic->bitmap) graphic->bitmap->dispose();
            graphic->destroy();
            FlxG::bitmap.removeByKey(key);
        }
    }
    // Cleared after the loop, since erasing during it would disturb the iteration. It has to be
    // cleared: a key left here would make addCustomGraphic skip the load and ask the bitmap cache
    // for a graphic that is gone.
    customImagesLoaded.clear();
}

namespace {
// Scripts get the key of a picture, not the graphic itself; an empty graphic pointer becomes null.
talvi::Dynamic imageValue(const Paths::ImageSource& s) {
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&s); g && !*g) return {};
    return s.key();
}
// An asset id passes through unchanged and a decoded sound is given as its file path. Silence
// becomes null.
talvi::Dynamic soundValue(const Paths::SoundSource& s) {
    if (auto* id = std::get_if<std::string>(&s)) return *id;
    auto& b = std::get<std::shared_ptr<const SoundBuffer>>(s);
    return b ? talvi::Dynamic(b->path) : talvi::Dynamic();
}
} // namespace

// Publishes the statics of Paths to the dynamic type system. Methods with plain values are bound
// directly; those that return graphics or sounds mostly go through lambdas that turn the result
// into a key or path. The atlas getters are bound as they are.
void Paths::registerType(talvi::TypeBuilder<Paths>& type) {
    using talvi::Dynamic;
    using Args = std::span<const Dynamic>;
    // A missing argument reads as an empty string, so leaving out the library in the lambdas below
    // means the normal lookup order.
    auto s = [](Args a, size_t i) { return i < a.size() ? a[i].asString() : std::string(); };
    // A function pointer does not carry C++ default arguments, so the defaults in the header are
    // repeated in this chain. Change both together.
    type.name("Paths")
        .staticProperty("SOUND_EXT", [] { return SOUND_EXT; })
        .staticProperty("VIDEO_EXT", [] { return VIDEO_EXT; })
        .staticProperty("customImagesLoaded",
                        [] {
                            // A fresh object is built on each read, so changing it does not change
                            // the cache itself.
                            auto out = Dynamic::object();
                            for (const auto& [k, v] : customImagesLoaded)
                                out.set(k, v);
                            return out;
                        })
        .staticProperty("customSoundsLoaded",
                        [] {
                            auto out = Dynamic::object();
                            // The buffer is not handed out, only the fact that the file is loaded.
                            for (const auto& [k, v] : customSoundsLoaded)
                                out.set(k, v ? Dynamic(true) : Dynamic());
                            return out;
                        })
        .staticField("ignoreModFolders", &ignoreModFolders)
        .staticField("currentModDirectory", &currentModDirectory)
        .staticProperty(
            "currentLevel", [] { return currentLevel ? Dynamic(*currentLevel) : Dynamic(); },
            [](const Dynamic& v) {
                // Null brings back the state before any week, in which getPath tries the root
                // library first. Other values are stored without the lowercasing that
                // setCurrentLevel does.
                if (v.isNull())
                    currentLevel.reset();
                else
                    currentLevel = v.asString(v.toString());
            })
        .staticMethod("setCurrentLevel", &setCurrentLevel, talvi::args("name"))
        .staticMethod("getPath", &getPath, talvi::args("file", "type", "library"),
                      talvi::defaults("TEXT", ""))
        .staticMethod("getLibraryPath", &getLibraryPath, talvi::args("file", "library"),
                      talvi::defaults("preload"))
        .staticMethod("getLibraryPathForce", &getLibraryPathForce, talvi::args("file", "library"))
        .staticMethod("getPreloadPath", &getPreloadPath, talvi::args("file"), talvi::defaults(""))
        .staticMethod("file", &file, talvi::args("file", "type", "library"), talvi::defaults("TEXT", ""))
        .staticMethod("txt", &txt, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("xml", &xml, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("json", &json, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("lua", &lua, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("font", &font, talvi::args("key"))
        .staticMethod("mods", &mods, talvi::args("key"), talvi::defaults(""))
        .staticMethod("modFolders", &modFolders, talvi::args("key"))
        .staticMethod("modsJson", &modsJson, talvi::args("key"))
        .staticMethod("modsVideo", &modsVideo, talvi::args("key"))
        .staticMethod("modsMusic", &modsMusic, talvi::args("key"))
        .staticMethod("modsSounds", &modsSounds, talvi::args("key"))
        .staticMethod("modsSongs", &modsSongs, talvi::args("key"))
        .staticMethod("modsImages", &modsImages, talvi::args("key"))
        .staticMethod("modsXml", &modsXml, talvi::args("key"))
        .staticMethod("modsTxt", &modsTxt, talvi::args("key"))
        .staticMethod("getModDirectories", &getModDirectories)
        .staticMethod("addCustomGraphic",
                      [=](Args a) {
                          auto g = addCustomGraphic(s(a, 0));
                          return g ? Dynamic(g->key) : Dynamic();
                      })
        .staticMethod("image", [=](Args a) { return imageValue(image(s(a, 0), s(a, 1))); })
        .staticMethod("getSparrowAtlas", &getSparrowAtlas, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("getPackerAtlas", &getPackerAtlas, talvi::args("key", "library"), talvi::defaults(""))
        .staticMethod("sound", [=](Args a) { return soundValue(sound(s(a, 0), s(a, 1))); })
        .staticMethod("soundRandom",
                      [=](Args a) {
                          // A bound left out counts as 0, so a call with the key alone draws from
                          // 0 to 0.
                          int lo = a.size() > 1 ? a[1].asInt() : 0, hi = a.size() > 2 ? a[2].asInt() : 0;
                          return soundValue(soundRandom(s(a, 0), lo, hi, s(a, 3)));
                      })
        .staticMethod("music", [=](Args a) { return soundValue(music(s(a, 0), s(a, 1))); })
        .staticMethod("inst", [=](Args a) { return soundValue(inst(s(a, 0))); })
        .staticMethod("voices", [=](Args a) { return soundValue(voices(s(a, 0))); })
        .staticMethod("returnSongFile",
                      [=](Args a) {
                          auto b = returnSongFile(s(a, 0));
                          return b ? Dynamic(b->path) : Dynamic();
                      })
        .staticMethod("video", &video, talvi::args("key"))
        .staticMethod("getTextFromFile", &getTextFromFile, talvi::args("key", "ignoreMods"),
                      talvi::defaults(false))
        .staticMethod("fileExists", &fileExists, talvi::args("key", "type", "ignoreMods", "library"),
                      talvi::defaults("TEXT", false, ""))
        .staticMethod("formatToSongPath", &formatToSongPath, talvi::args("name"))
        .staticMethod("destroyLoadedImages", &destroyLoadedImages, talvi::args("ignoreCheck"),
                      talvi::defaults(false));
}
