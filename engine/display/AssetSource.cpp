/*
 * Turns asset ids into file paths through one replaceable, process-wide resolver, and reads whole
 * files through the same lookup.
 */
#include "engine/display/AssetSource.h"

#include "engine/core/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace talvi {

namespace {
AssetResolver& installed() {
    static AssetResolver r;
    return r;
}
} // namespace

void setAssetResolver(AssetResolver resolver) {
    installed() = std::move(resolver);
}

std::string resolveAsset(const std::string& id) {
    // An installed resolver decides alone; the direct file check and Assets::path are used only
    // without one.
    if (installed()) return installed()(id);
    std::error_code ec;
    if (std::filesystem::is_regular_file(id, ec)) return id;
    return Assets::path(id);
}

std::optional<std::string> readAssetText(const std::string& idOrPath) {
    std::ifstream in(resolveAsset(idOrPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace talvi
