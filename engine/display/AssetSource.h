#pragma once
#include <functional>
#include <optional>
#include <string>

namespace talvi {

// Maps an asset id ("shared:assets/shared/images/x.png", "assets/images/y.png") to a file path.
// The game installs its own (mods, libraries); the default asks the manifests and otherwise strips a
// "library:" prefix and takes the path relative to the working directory.
using AssetResolver = std::function<std::string(const std::string& id)>;

// A null resolver restores the default.
void setAssetResolver(AssetResolver resolver);
std::string resolveAsset(const std::string& id);

// The whole file behind an id or path; nullopt when it cannot be read.
std::optional<std::string> readAssetText(const std::string& idOrPath);

} // namespace talvi
