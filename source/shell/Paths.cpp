/*
 * Builds paths and asset ids by joining strings, then asks the disk or the asset system which
 * candidate exists. The helpers for one kind of mod file go through modFolders, those for asset
 * text through getPath. Both end in a last candidate that is not checked, so a non-empty result
 * does not prove that the file is there. A key that would leave its root gives an empty string,
 * which existingFile turns into null. Results depend on the shared currentModDirectory and
 * currentLevel, so set these before asking for paths.
 */
#include "shell/Paths.h"

#include "engine/core/Assets.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <algorithm>
#include <cctype>

using talvi::Assets;
using talvi::Dynamic;
namespace fs = std::filesystem;

const std::string Paths::SOUND_EXT = "ogg";
const std::string Paths::VIDEO_EXT = "mp4";
// Membership is what counts: addCustomGraphic and destroyLoadedImages go by the keys and do not
// read the flag. A key here is also the graphic's key in FlxG::bitmap, so the two have to stay in
// step.
std::map<std::string, bool> Paths::customImagesLoaded;
// cachedSound stores decoded sounds only, so a failed file leaves no null entry.
// destroyLoadedImages does not touch this map; resetToDefaults clears it.
std::map<std::string, std::shared_ptr<const talvi::SoundBuffer>> Paths::customSoundsLoaded;
namespace {
// Folder names under mods/ that are the shared mod root's own, never mods.
std::vector<std::string> neverMods() {
    return {"characters", "custom_events", "custom_notetypes", "data",   "songs", "music",
            "sounds",     "videos",        "images",           "stages", "weeks"};
}
} // namespace
std::vector<std::string> Paths::ignoreModFolders = neverMods();
std::string Paths::currentModDirectory;
std::optional<std::string> Paths::currentLevel;

void Paths::resetToDefaults() {
    // True overrides the imagesPersist preference, which could otherwise leave the graphics
    // loaded.
    destroyLoadedImages(true);
    customSoundsLoaded.clear();
    ignoreModFolders = neverMods();
    currentModDirectory.clear();
    currentLevel.reset();
}

namespace {
// Keys are relative to a root; a key that would climb out of it names nothing. Judged by the text
// alone: this runs on every lookup.
bool safeKey(const std::string& key) {
    return talvi::files::isRelativeInside(key);
}

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127. The change is made byte by byte.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

talvi::AssetType typeOf(const std::string& name) {
    return talvi::assetTypeFromName(name);
}

std::string preload(const std::string& file) {
    return safeKey(file) ? "assets/" + file : std::string();
}
// The library name appears twice, as the id's prefix and as its folder: "images/a.png" in "shared"
// gives "shared:assets/shared/images/a.png". Both parts are checked, since either could climb out.
std::string library(const std::string& file, const std::string& lib) {
    if (!safeKey(file) || !safeKey(lib)) return {};
    return lib + ":assets/" + lib + "/" + file;
}
} // namespace

std::optional<std::string> Paths::contained(const std::string& root, const std::string& key) {
    auto p = talvi::files::contain(root, key);
    if (!p) return std::nullopt;
    return p->generic_string();
}

std::optional<std::string> Paths::existingFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // A link inside a mod must not lead out of the game folder, nor be looked into.
    auto p = talvi::files::resolveInside(".", path);
    if (!p) return std::nullopt;
    std::error_code ec;
    // The error_code overload makes a failed check count as "no file" instead of throwing. A
    // directory is refused as well.
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    return p->generic_string();
}

// ---- asset-library paths ---------------------------------------------------------------------------

void Paths::setCurrentLevel(const std::string& name) {
    // Lowercased because the name becomes part of the asset id that getPath builds.
    currentLevel = lower(name);
}

// A named library is taken as it is, with no existence check. Otherwise, with level "week1",
// "images/a.png" is tried as "week1:assets/week1/images/a.png", then
// "shared:assets/shared/images/a.png", and at last becomes "assets/images/a.png" unchecked.
std::string Paths::getPath(const std::string& file, const std::string& type, const std::string& lib) {
    if (!lib.empty()) return getLibraryPath(file, lib);
    auto t = typeOf(type);
    // The level "shared" is passed over here because the shared library is tried below anyway.
    if (currentLevel && *currentLevel != "shared") {
        auto levelPath = library(file, *currentLevel);
        if (!levelPath.empty() && Assets::exists(levelPath, t)) return levelPath;
    }
    // Before any week is current the root library comes first and the shared one fills what it
    // lacks (the menus show characters of the shared library).
    if (!currentLevel) {
        auto rootPath = preload(file);
        if (Assets::exists(rootPath, t)) return rootPath;
    }
    auto sharedPath = library(file, "shared");
    if (!sharedPath.empty() && Assets::exists(sharedPath, t)) return sharedPath;
    return preload(file);
}

std::string Paths::getLibraryPath(const std::string& file, const std::string& lib) {
    // These two names mean the root assets folder, whose paths carry no library prefix.
    // getLibraryPathForce skips this mapping, so there "preload" gives
    // "preload:assets/preload/...".
    if (lib == "preload" || lib == "default") return preload(file);
    return library(file, lib);
}

std::string Paths::getLibraryPathForce(const std::string& file, const std::string& lib) {
    return library(file, lib);
}
std::string Paths::getPreloadPath(const std::string& file) {
    return preload(file);
}
std::string Paths::file(const std::string& f, const std::string& type, const std::string& lib) {
    return getPath(f, type, lib);
}
std::string Paths::txt(const std::string& key, const std::string& lib) {
    return getPath("data/" + key + ".txt", "TEXT", lib);
}
std::string Paths::xml(const std::string& key, const std::string& lib) {
    return getPath("data/" + key + ".xml", "TEXT", lib);
}
std::string Paths::json(const std::string& key, const std::string& lib) {
    return getPath("data/" + key + ".json", "TEXT", lib);
}
std::string Paths::lua(const std::string& key, const std::string& lib) {
    return getPath(key + ".lua", "TEXT", lib);
}
std::string Paths::font(const std::string& key) {
    return safeKey(key) ? "assets/fonts/" + key : std::string();
}

// ---- mod paths -------------------------------------------------------------------------------------

std::string Paths::mods(const std::string& key) {
    return safeKey(key) ? "mods/" + key : std::string();
}

// With current mod "foo", "images/a.png" gives "mods/foo/images/a.png" if that file exists, else
// "mods/images/a.png" whether or not it exists. Callers that need a real file pass the result to
// existingFile.
std::string Paths::modFolders(const std::string& key) {
    if (!safeKey(key)) return {};
    if (!currentModDirectory.empty() && safeKey(currentModDirectory)) {
        if (auto found = existingFile("mods/" + currentModDirectory + "/" + key)) return *found;
    }
    return "mods/" + key;
}

std::string Paths::modsJson(const std::string& key) {
    return modFolders("data/" + key + ".json");
}
std::string Paths::modsVideo(const std::string& key) {
    return modFolders("videos/" + key + "." + VIDEO_EXT);
}
std::string Paths::modsMusic(const std::string& key) {
    return modFolders("music/" + key + "." + SOUND_EXT);
}
std::string Paths::modsSounds(const std::string& key) {
    return modFolders("sounds/" + key + "." + SOUND_EXT);
}
std::string Paths::modsSongs(const std::string& key) {
    return modFolders("songs/" + key + "." + SOUND_EXT);
}
std::string Paths::modsImages(const std::string& key) {
    return modFolders("images/" + key + ".png");
}
std::string Paths::modsXml(const std::string& key) {
    // Atlas descriptions lie beside their picture, so this looks under images/, unlike the
    // asset-side xml, which looks under data/.
    return modFolders("images/" + key + ".xml");
}
std::string Paths::modsTxt(const std::string& key) {
    return modFolders("images/" + key + ".txt");
}

std::vector<std::string> Paths::getModDirectories() {
    std::vector<std::string> list;
    std::error_code ec;
    // No mods folder, or one that cannot be examined, gives an empty list.
    if (!fs::is_directory("mods", ec)) return list;
    for (const auto& name : talvi::files::listDirectory("mods")) {
        // Judged before it is looked into.
        if (!talvi::files::staysInside(".", fs::path("mods") / name)) continue;
        if (!fs::is_directory(fs::path("mods") / name, ec)) continue;
        // The comparison is exact, letter case included. The list is the public one, so names
        // added to it at run time are left out too.
        if (std::find(ignoreModFolders.begin(), ignoreModFolders.end(), name) != ignoreModFolders.end())
            continue;
        if (std::find(list.begin(), list.end(), name) != list.end()) continue;
        list.push_back(name);
    }
    return list;
}

// ---- text and existence ----------------------------------------------------------------------------

std::string Paths::video(const std::string& key) {
    auto modPath = modsVideo(key);
    // A bad key makes modPath empty, which existingFile answers with null, so the line below then
    // returns the empty string.
    if (auto found = existingFile(modPath)) return *found;
    return safeKey(key) ? "assets/videos/" + key + "." + VIDEO_EXT : std::string();
}

// The first place that has the file decides: mods/, then assets/, then the asset system. If that
// file cannot be read, the result is null after a trace line, and the later places are not tried.
std::optional<std::string> Paths::getTextFromFile(const std::string& key, bool ignoreMods) {
    if (!safeKey(key)) return std::nullopt;
    auto readOrTrace = [](const std::string& path) -> std::optional<std::string> {
        auto text = talvi::files::readFile(path);
        if (!text) talvi::trace("could not read " + path);
        return text;
    };
    if (!ignoreMods)
        if (auto found = existingFile("mods/" + key)) return readOrTrace(*found);
    if (auto found = existingFile("assets/" + key)) return readOrTrace(*found);
    return Assets::getText(getPath(key, "TEXT"));
}

bool Paths::fileExists(const std::string& key, const std::string& type, bool, const std::string&) {
    if (!safeKey(key)) return false;
    // currentModDirectory can be set from outside, so it is checked like a key before it is joined
    // into a path.
    if (!currentModDirectory.empty() && safeKey(currentModDirectory) &&
        isFile("mods/" + currentModDirectory + "/" + key))
        return true;
    if (isFile("mods/" + key)) return true;
    return Assets::exists(getPath(key, type));
}

// "My Song" becomes "my-song". Only case and spaces change; slashes and dots pass through, which
// is why track still checks containment.
std::string Paths::formatToSongPath(const std::string& name) {
    std::string out = lower(name);
    std::replace(out.begin(), out.end(), ' ', '-');
    return out;
}
