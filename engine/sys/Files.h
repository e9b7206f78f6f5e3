#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvi::files {

namespace fs = std::filesystem;

// The exact path when it exists; else each missing component is matched case-insensitively
// (ASCII letters) against its folder's entries, the first match in name order winning.
// Content made on case-insensitive systems must load. Nullopt when nothing matches.
std::optional<fs::path> resolve(const fs::path& path);
bool exists(const fs::path& path);

// Joins a name that came from content or a script to a root. Rejects what would leave the root:
// an absolute name, any ".." component, a NUL byte, or a symlink (in the joined path) that points
// outside. Backslashes count as separators.
std::optional<fs::path> contain(const fs::path& root, std::string_view name);
// contain() followed by resolve(), the resolved path checked against the root again.
std::optional<fs::path> resolveContained(const fs::path& root, std::string_view name);

// False when the real location of `path` (links followed) lies outside `root`; such a path is to be
// treated as missing, and the first time a link is refused it is traced. Each folder's real path
// and its links are looked up once and remembered (forgetRealPaths() drops that memo), so the check
// costs no file-system call per request for the entries a folder had when first seen.
bool staysInside(const fs::path& root, const fs::path& path);
// resolve() for a path under `root` that never leaves it: each component is matched (exactly, else
// ignoring case) and judged in its folder's listing before the folder it names is listed, so a link
// out of the root counts as missing and the names behind it are never read. Nullopt when missing,
// when it leads out, or when the path is not under the root.
std::optional<fs::path> resolveInside(const fs::path& root, const fs::path& path);
void forgetRealPaths();

// Entry names of a folder sorted by name (byte order); empty when the folder is missing.
std::vector<std::string> listDirectory(const fs::path& dir);

// The listing cache. resolve() and listDirectory() read folders through it: a folder is listed once and
// listed again only when its modification stamp has moved (or is too recent to be trusted), when the
// game wrote into it through writeAtomic(), or after invalidate().
// One record per folder; a record never changes, a changed folder gets a new one.
class Directory {
  public:
    fs::path path;                  // absolute, lexically normal
    std::vector<std::string> names; // sorted by name (byte order)

    // The first entry (in name order) equal to `name` ignoring ASCII case; null when none.
    const std::string* findIgnoringCase(std::string_view name) const;
    // The folder with every symlink resolved, worked out once per record (for containment checks
    // made once per folder); nullopt when it cannot be had.
    const std::optional<fs::path>& realPath() const;

  private:
    mutable std::once_flag realOnce_;
    mutable std::optional<fs::path> real_;
};
// The current record of a folder; null when it is missing or cannot be listed.
std::shared_ptr<const Directory> directory(const fs::path& dir);
// Forgets every cached listing (a screen reloads the mod list; files were changed behind our back).
void invalidate();
// Counts invalidations: caches built over resolved paths keep the value and rebuild when it moves.
uint64_t generation();

// A content name that cannot leave whatever root it is joined to, judged by its text alone: no absolute
// form, no ".." component, no NUL byte (backslashes count as separators). No file is looked at.
bool isRelativeInside(std::string_view name);

// The whole file (through resolve); nullopt when it cannot be read.
std::optional<std::string> readFile(const fs::path& path);

// Opens `path` for reading only when it is a regular file (links followed). The open does not block,
// so a FIFO or a device in its place never stalls the game. The descriptor (close-on-exec, blocking
// again) is the caller's; -1 with `why` set when the path is missing, no regular file or unopenable.
int openRegularFile(const fs::path& path, std::string* why = nullptr);

// A file read whole through openRegularFile, at most maxBytes long.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
struct RegularRead {
    ReadStatus status = ReadStatus::Failed;
    std::string data; // the contents when Ok
    std::string why;  // what went wrong otherwise
};
RegularRead readRegularFile(const fs::path& path, size_t maxBytes);

// Writes through a temp file in the same folder (write, fsync, rename, fsync of the folder), so a
// crash leaves either the old file or the new one. Creates missing parent folders. On failure the
// old file is untouched and `error` says why.
bool writeAtomic(const fs::path& path, std::string_view data, std::string* error = nullptr);

// Removes the temp files writeAtomic(path) leaves when its process dies before the rename
// ("<name>.tmp-<pid>-<n>") whose process is gone. Returns how many it removed.
int removeStaleTemps(const fs::path& path);
// The same for the temp files of every file in `dir` (a folder only the game writes into).
int removeStaleTempsIn(const fs::path& dir);

namespace testing {
// Points where a test can make writeAtomic fail, as a crash there would.
enum class WriteStage { Open, Write, Sync, Rename };
// Returns true to fail at that stage; null removes the fault.
void setWriteFault(std::function<bool(WriteStage)> fault);
// Called with each folder the listing cache reads the names of; null removes it.
void setListingObserver(std::function<void(const fs::path&)> observer);
} // namespace testing

} // namespace talvi::files
