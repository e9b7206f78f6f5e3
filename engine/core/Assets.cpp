/*
 * Keeps a process-wide table of asset libraries and turns asset ids into file paths. Registering a
 * library only records where its manifest is; loading parses that manifest into entries keyed by
 * id, which the lookups then search library by library in name order. Registering, loading and
 * resetting each move a generation counter. The same naming and typing rules serve the writing
 * side, which builds a manifest from a list of files.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace talvi {

namespace {
std::map<std::string, Assets::Library>& libs() {
    static std::map<std::string, Assets::Library> l;
    return l;
}
// Names in the order they were registered, which the map, sorted by name, cannot give.
std::vector<std::string>& order() {
    static std::vector<std::string> o;
    return o;
}
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
// Only the wanted type acts as a wildcard. An entry whose own type is Any, as an unknown type name
// in a manifest yields, matches nothing but a request for Any.
bool typeMatches(AssetType have, AssetType want) {
    if (want == AssetType::Any) return true;
    auto audio = [](AssetType t) { return t == AssetType::Sound || t == AssetType::Music; };
    auto text = [](AssetType t) { return t == AssetType::Text || t == AssetType::Binary; };
    if (audio(want)) return audio(have);
    if (text(want)) return text(have);
    return have == want;
}
const char* typeName(AssetType t) {
    switch (t) {
    case AssetType::Text:
        return "TEXT";
    case AssetType::Binary:
        return "BINARY";
    case AssetType::Image:
        return "IMAGE";
    case AssetType::Sound:
        return "SOUND";
    case AssetType::Music:
        return "MUSIC";
    case AssetType::Font:
        return "FONT";
    default:
        return "BINARY";
    }
}
bool isRootLibrary(const std::string& name) {
    return name == "default" || name == "preload";
}
} // namespace

AssetType assetTypeFromName(const std::string& name) {
    std::string n = lower(name);
    if (n == "text") return AssetType::Text;
    if (n == "binary") return AssetType::Binary;
    if (n == "image") return AssetType::Image;
    if (n == "sound") return AssetType::Sound;
    if (n == "music") return AssetType::Music;
    if (n == "font") return AssetType::Font;
    return AssetType::Any;
}

AssetType assetTypeOfFile(const std::string& rel) {
    auto dot = rel.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : lower(rel.substr(dot + 1));
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp") return AssetType::Image;
    if (ext == "ogg" || ext == "wav" || ext == "mp3") {
        // The folder must be a whole path component, at the start or deeper: "music/a.ogg" and
        // "x/songs/a.ogg" are Music, while "mymusic/a.ogg" is Sound. Unlike the extension, folder
        // names are compared case-sensitively.
        bool music = rel.rfind("music/", 0) == 0 || rel.find("/music/") != std::string::npos ||
                     rel.rfind("songs/", 0) == 0 || rel.find("/songs/") != std::string::npos;
        return music ? AssetType::Music : AssetType::Sound;
    }
    if (ext == "ttf" || ext == "otf") return AssetType::Font;
    if (ext == "json" || ext == "txt" || ext == "xml" || ext == "lua" || ext == "frag" || ext == "vert" ||
        ext == "csv" || ext == "hx")
        return AssetType::Text;
    return AssetType::Binary;
}

namespace {
std::atomic<uint64_t> librariesGeneration{0};
} // namespace

uint64_t Assets::generation() {
    return librariesGeneration.load();
}

void Assets::registerLibrary(const std::string& name, const std::string& manifestPath) {
    ++librariesGeneration;
    auto& l = libs()[name];
    // An empty name means operator[] has just created the library, so registering it again changes
    // the manifest path but keeps its place in the order, its entries and its loaded flag.
    if (l.name.empty()) order().push_back(name);
    l.name = name;
    l.manifestPath = manifestPath;
}

bool Assets::hasLibrary(const std::string& name) {
    return libs().count(name) > 0;
}

bool Assets::isLoaded(const std::string& name) {
    auto it = libs().find(name);
    return it != libs().end() && it->second.loaded;
}

void Assets::loadLibrary(const std::string& name) {
    auto it = libs().find(name);
    if (it == libs().end()) throw std::runtime_error("unknown asset library \"" + name + "\"");
    auto& lib = it->second;
    std::ifstream in(lib.manifestPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the manifest of library \"" + name + "\": " + lib.manifestPath);
    // Parsing goes into a local value, so a manifest that cannot be opened or parsed throws while
    // the entries of an earlier load are still in place.
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        throw std::runtime_error("broken manifest " + lib.manifestPath + ": " + e.what());
    }
    std::string root =
        j.value("rootPath", std::string(isRootLibrary(name) ? "assets/" : "assets/" + name + "/"));
    lib.entries.clear();
    for (auto& a : j.value("assets", nlohmann::json::array())) {
        std::string p = a.value("path", "");
        // Skips just this entry, not the manifest. Any ".." counts, even inside a file name such
        // as "a..b.png".
        if (p.empty() || p.find("..") != std::string::npos || p[0] == '/') continue;
        // For library "shared" and path "images/a.png" the id is
        // "shared:assets/shared/images/a.png" and, with the default root, the file is
        // "assets/shared/images/a.png". In a root library the id is "assets/images/a.png". A path
        // listed twice keeps the later entry.
        std::string id = isRootLibrary(name) ? "assets/" + p : name + ":assets/" + name + "/" + p;
        lib.entries[id] = Entry{root + p, assetTypeFromName(a.value("type", "BINARY"))};
    }
    lib.loaded = true;
    // Moved after the entries are filled, so a cache that rebuilds on the new number reads the
    // finished list.
    ++librariesGeneration;
}

std::vector<std::string> Assets::libraryNames() {
    return order();
}

void Assets::reset() {
    ++librariesGeneration;
    libs().clear();
    order().clear();
}

bool Assets::exists(const std::string& id, AssetType type) {
    for (auto& [n, lib] : libs()) {
        if (!lib.loaded) continue;
        auto e = lib.entries.find(id);
        // A type mismatch doesn't end the search: "default" and "preload" form ids alike, so
        // another library may hold the same id with a matching type.
        if (e != lib.entries.end() && typeMatches(e->second.type, type)) return true;
    }
    return false;
}

std::string Assets::path(const std::string& id) {
    for (auto& [n, lib] : libs()) {
        auto e = lib.entries.find(id);
        if (e != lib.entries.end()) return e->second.file;
    }
    // An unlisted id still gives a path, without a check that the file exists:
    // "shared:assets/shared/a.txt" becomes "assets/shared/a.txt".
    auto colon = id.find(':');
    return colon == std::string::npos ? id : id.substr(colon + 1);
}

std::optional<std::string> Assets::getText(const std::string& id) {
    std::ifstream in(path(id), std::ios::binary);
    // A file that cannot be opened gives nullopt, whereas an empty one gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> Assets::list(AssetType type) {
    std::vector<std::string> out;
    for (auto& [n, lib] : libs())
        for (auto& [id, e] : lib.entries)
            if (typeMatches(e.type, type)) out.push_back(id);
    // Each library's ids come out sorted, but their concatenation isn't. An id held by two
    // libraries is listed twice.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Assets::makeManifest(const std::string& library, const std::vector<std::string>& relFiles) {
    nlohmann::ordered_json j;
    j["name"] = library;
    j["rootPath"] = isRootLibrary(library) ? "assets/" : "assets/" + library + "/";
    auto arr = nlohmann::ordered_json::array();
    auto files = relFiles;
    // Sorting a copy, together with the ordered JSON object, makes the output independent of the
    // order in which the files were given.
    std::sort(files.begin(), files.end());
    for (auto& f : files)
        arr.push_back({{"path", f}, {"type", typeName(assetTypeOfFile(f))}});
    j["assets"] = arr;
    return j.dump(1, '\t');
}

} // namespace talvi
