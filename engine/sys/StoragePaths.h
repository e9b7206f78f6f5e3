#pragma once
#include <filesystem>
#include <string>

namespace talvi {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path dataHome();

// The folder of everything the game writes: dataHome()/<company>/<file>. The names come from
// the application's meta data ("company", "file"), set by the save module when it binds.
void setStorageIdentity(const std::string& company, const std::string& file);
std::filesystem::path storageRoot();

} // namespace talvi
