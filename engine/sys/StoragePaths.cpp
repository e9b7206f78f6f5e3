/*
 * Works out the folder the game writes into from the environment and a company/file identity. The
 * two names sit behind one mutex, so storageRoot() never pairs a new company with an old file
 * name.
 */
#include "engine/sys/StoragePaths.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace talvi {

namespace {
std::mutex& identityMutex() {
    static std::mutex m;
    return m;
}
std::string& companyRef() {
    static std::string s = "Quendel";
    return s;
}
std::string& fileRef() {
    static std::string s = "TalviEngine";
    return s;
}
// Meta values are ours, but a folder name must stay one plain component.
std::string folderName(const std::string& name, const char* fallback) {
    // "a/b" or ".." would add or climb a level, so such a name is replaced whole by the fallback,
    // not repaired.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return fallback;
    return name;
}
} // namespace

std::filesystem::path dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the password database is asked, and /tmp is the last resort.
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
}

void setStorageIdentity(const std::string& company, const std::string& file) {
    std::lock_guard lock(identityMutex());
    companyRef() = folderName(company, "Quendel");
    fileRef() = folderName(file, "TalviEngine");
}

std::filesystem::path storageRoot() {
    std::lock_guard lock(identityMutex());
    return dataHome() / companyRef() / fileRef();
}

} // namespace talvi
