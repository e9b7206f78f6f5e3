/*
 * Finds, checks, reads and writes files, falling back to a match that ignores ASCII case when the
 * exact name is absent. Folder listings are cached and reused while the folder's stamp is
 * unchanged; the link checks keep a second memo tied to those listing records. The containment
 * checks compare paths after symbolic links are followed. Writes go to a temp file that is synced
 * and renamed over the target, after which the affected listings are dropped. Separate mutexes
 * guard the listing cache, the link memo and the test hooks.
 */
#include "engine/sys/Files.h"

#include "engine/sys/Trace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

namespace talvi::files {

namespace {

std::mutex& faultMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(testing::WriteStage)>& faultRef() {
    static std::function<bool(testing::WriteStage)> f;
    return f;
}
// The hook runs with the mutex held, so it must not call setWriteFault or writeAtomic itself: the
// mutex is not recursive.
bool faultAt(testing::WriteStage stage) {
    std::lock_guard lock(faultMutex());
    return faultRef() && faultRef()(stage);
}
std::function<void(const fs::path&)>& listingObserver() {
    static std::function<void(const fs::path&)> f;
    return f;
}

// Folds only A to Z, independent of the locale. Other bytes must match exactly, so accented UTF-8
// letters that differ in case count as different.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
        if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
        if (x != y) return false;
    }
    return true;
}

// Looks at the entry itself and not at a link's target, so a dangling link counts as present. An
// entry that cannot be examined counts as not present.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// True when `inner` lies in `root` (both canonical or weakly canonical).
bool within(const fs::path& root, const fs::path& inner) {
    // Compares whole components, so "/game/mods2" is not within "/game/mods", as a plain string
    // prefix test would have it. A path lies within itself.
    auto r = root.begin(), re = root.end();
    auto i = inner.begin(), ie = inner.end();
    // A trailing empty component ("dir/") of the root does not count.
    for (; r != re; ++r, ++i) {
        if (r->empty()) continue;
        if (i == ie || *r != *i) return false;
    }
    return true;
}

// weakly_canonical follows links in the part that exists and keeps the rest as text, so a file not
// yet made can be checked too. A path that cannot be worked out counts as escaping.
bool escapes(const fs::path& root, const fs::path& joined) {
    std::error_code ec;
    fs::path canonRoot = fs::weakly_canonical(root, ec);
    if (ec) return true;
    fs::path canonJoined = fs::weakly_canonical(joined, ec);
    if (ec) return true;
    return !within(canonRoot, canonJoined);
}

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// ---- the listing cache ----

// A folder changed this shortly before it was listed may change again within the same timestamp tick
// (coarse clocks, 2 s on some file systems): such a listing is used once and taken again next time.
constexpr int64_t kRacyNs = 2'000'000'000;

int64_t nanos(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Device and inode reveal another folder put at the same path; the change time reveals an edit
// whose modification time was set back afterwards.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime = 0, ctime = 0;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> folderStamp(const fs::path& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, nanos(st.st_mtim), nanos(st.st_ctim)};
}

// `trusted` is false for a listing taken too soon after the folder changed; directory() then lists
// again even if the stamp matches.
struct CachedFolder {
    std::shared_ptr<const Directory> dir;
    Stamp stamp;
    bool trusted = false;
};

struct ListingCache {
    std::mutex m;
    std::unordered_map<std::string, CachedFolder> folders; // by absolute path
    std::atomic<uint64_t> generation{0};
};
ListingCache& listings() {
    static ListingCache c;
    return c;
}

// Gives one cache key to the spellings of a folder: "a", "./a" and "a/" come out the same. The
// work is on the text alone, so links are not followed. A trailing slash shows as an empty file
// name and is cut by taking the parent, except at the root, which has none.
fs::path absoluteFolder(const fs::path& dir) {
    std::error_code ec;
    fs::path abs = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
    if (ec) abs = dir;
    abs = abs.lexically_normal();
    if (!abs.has_filename() && abs != abs.root_path()) abs = abs.parent_path();
    return abs;
}

std::optional<std::vector<std::string>> listNow(const fs::path& dir) {
    {
        // The observer runs under the hook mutex, and during a link check under the link mutex as
        // well, so it must not list folders through these functions or change the hooks.
        std::lock_guard lock(faultMutex());
        if (listingObserver()) listingObserver()(dir);
    }
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    // entryInside searches these names by bisection and needs them sorted. The order also settles
    // which spelling findIgnoringCase returns when several match.
    std::sort(names.begin(), names.end());
    return names;
}

// Drops one folder's record and raises the generation, so code that remembers an earlier
// generation() value can tell that something changed. Records already handed out stay valid
// through their shared_ptr.
void forgetFolder(const fs::path& dir) {
    auto& c = listings();
    {
        std::lock_guard lock(c.m);
        c.folders.erase(absoluteFolder(dir).string());
    }
    ++c.generation;
}

} // namespace

// The first match in byte order wins: with "DATA", "Data" and "data" in one folder, asking for
// "dAtA" returns "DATA". The pointer refers into this record and lives only as long as it does.
const std::string* Directory::findIgnoringCase(std::string_view name) const {
    for (const auto& entry : names)
        if (equalsIgnoreCase(entry, name)) return &entry;
    return nullptr;
}

// Worked out at most once per record, also when several threads ask together. A failure is kept
// too: this record goes on returning nullopt, and only a new record tries again.
const std::optional<fs::path>& Directory::realPath() const {
    std::call_once(realOnce_, [this] {
        std::error_code ec;
        fs::path real = fs::canonical(path, ec);
        if (!ec) real_ = std::move(real);
    });
    return real_;
}

// Returns the cached record if its stamp still matches and it is trusted, otherwise lists the
// folder again. Null means it is no folder or cannot be listed. A listing is trusted when the
// folder last changed more than two seconds before: at second 10, a change at second 7 gives a
// trusted record, one at second 9 does not.
std::shared_ptr<const Directory> directory(const fs::path& dir) {
    fs::path abs = absoluteFolder(dir);
    std::string key = abs.string();
    auto& c = listings();
    // The stamp is taken before the listing: a change in between shows as a stamp that moved.
    auto stamp = folderStamp(abs);
    if (!stamp) {
        std::lock_guard lock(c.m);
        c.folders.erase(key);
        return nullptr;
    }
    {
        std::lock_guard lock(c.m);
        auto it = c.folders.find(key);
        if (it != c.folders.end() && it->second.trusted && it->second.stamp == *stamp) return it->second.dir;
    }
    auto names = listNow(abs);
    if (!names) return nullptr;
    auto record = std::make_shared<Directory>();
    record->path = abs;
    record->names = std::move(*names);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Adding, removing or renaming an entry moves the modification time to the present.
    bool trusted = nanos(now) - stamp->mtime > kRacyNs;
    // The listing ran without the lock, so slow disks do not hold up other folders. Two threads
    // may therefore list the same folder; the later store replaces the earlier.
    std::lock_guard lock(c.m);
    c.folders[key] = CachedFolder{record, *stamp, trusted};
    return record;
}

void invalidate() {
    auto& c = listings();
    {
        std::lock_guard lock(c.m);
        c.folders.clear();
    }
    ++c.generation;
}

uint64_t generation() {
    return listings().generation.load();
}

// Judges the text alone and never touches the disk. Backslashes count as separators, so "a\..\b"
// is refused like "a/../b", although the latter would end up inside. An empty name passes and
// stands for the root itself.
bool isRelativeInside(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return false;
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (!normal.empty() && normal.front() == '/') return false;
    fs::path rel(normal);
    if (rel.has_root_path()) return false;
    for (const auto& comp : rel)
        if (comp == "..") return false;
    return true;
}

// Returns an existing path unchanged. Otherwise it walks down component by component, taking the
// exact name where there is one and else a match from the folder's listing: "Data/Week1.json" can
// find "data/week1.json". One component without a match ends the search with nullopt.
std::optional<fs::path> resolve(const fs::path& path) {
    if (path.empty()) return std::nullopt;
    if (present(path)) return path;
    fs::path cur = path.has_root_path() ? path.root_path() : fs::path();
    for (const auto& comp : path.relative_path()) {
        std::string name = comp.string();
        if (name.empty()) continue;
        fs::path exact = cur / comp;
        if (name == "." || name == ".." || present(exact)) {
            cur = exact;
            continue;
        }
        // A relative path starts with `cur` empty, which stands for the working folder here but
        // keeps "./" out of the result.
        auto folder = directory(cur.empty() ? fs::path(".") : cur);
        const std::string* match = folder ? folder->findIgnoringCase(name) : nullptr;
        if (!match) return std::nullopt;
        cur /= *match;
    }
    return cur;
}

bool exists(const fs::path& path) {
    return resolve(path).has_value();
}

// Does not ask whether the file exists, so it also serves for files about to be written. The text
// check comes first; the second check catches a link inside the root that leads out of it.
std::optional<fs::path> contain(const fs::path& root, std::string_view name) {
    if (!isRelativeInside(name)) return std::nullopt;
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    fs::path rel(normal);
    fs::path joined = normal.empty() ? root : root / rel;
    if (escapes(root, joined)) return std::nullopt;
    return joined;
}

std::optional<fs::path> resolveContained(const fs::path& root, std::string_view name) {
    auto joined = contain(root, name);
    if (!joined) return std::nullopt;
    auto found = resolve(*joined);
    // Checked again because resolve may have picked another spelling: "Mods" can be absent, and so
    // pass contain, while "mods" is a link that leads out.
    if (!found || escapes(root, *found)) return std::nullopt;
    return found;
}

namespace {

// Where a folder's links lead, worked out once per listing record: a changed folder gets a new record
// from the listing cache, and its links are looked at again.
struct FolderLinks {
    std::shared_ptr<const Directory> record;
    std::map<std::string, fs::path> links; // entry name -> real target (empty when dangling)
    // Entries already reported as leading out, so that repeated checks do not fill the log.
    std::set<std::string> traced;
};

// Guards folderMemo and must stay held while a pointer from folderLinks is in use. It is held
// across directory(), which locks the listing cache, so the order is this mutex first, then the
// cache's.
std::mutex& linksMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, FolderLinks>& folderMemo() {
    static std::map<std::string, FolderLinks> memo;
    return memo;
}

// Null record: no such folder (not remembered, as it may be made later).
FolderLinks* folderLinks(const fs::path& dir) {
    auto record = directory(dir);
    if (!record || !record->realPath()) {
        folderMemo().erase(dir.string());
        return nullptr;
    }
    FolderLinks& f = folderMemo()[dir.string()];
    // The same record means the same listing, so the links still hold. The memo owns a share of
    // the record, so a new one cannot turn up at the old address and be mistaken for it.
    if (f.record == record) return &f;
    f.record = record;
    // `traced` is not cleared with the links: a folder listed again does not repeat its messages.
    f.links.clear();
    for (const auto& name : record->names) {
        std::error_code ec;
        fs::path entry = record->path / name;
        if (!fs::is_symlink(fs::symlink_status(entry, ec))) continue;
        // canonical fails when the target does not exist; the empty path then marks the link as
        // dangling.
        fs::path target = fs::canonical(entry, ec);
        f.links[name] = ec ? fs::path() : target;
    }
    return &f;
}

} // namespace

namespace {
// Whether the entry `abs` (absolute, normal) lies in rootReal once its links are followed, judged
// from its folder's listing. `absent` (when given) is set for an entry that is not there.
bool entryInside(const fs::path& rootReal, const fs::path& abs, const fs::path& shown, bool* absent) {
    std::error_code ec;
    FolderLinks* f = folderLinks(abs.parent_path());
    auto missing = [&] {
        if (absent) *absent = true;
        return true; // nothing there leads anywhere
    };
    if (!f) return missing();
    std::string name = abs.filename().string();
    fs::path real;
    const auto& names = f->record->names;
    // Listed links come first, since their names are in `names` as well and would otherwise pass
    // for plain entries. A plain entry needs no disk access: its real path is the folder's real
    // path plus its name.
    if (auto link = f->links.find(name); link != f->links.end()) {
        if (link->second.empty()) return missing(); // dangling
        real = link->second;
    } else if (std::binary_search(names.begin(), names.end(), name)) {
        real = *f->record->realPath() / name;
    } else if (fs::is_symlink(fs::symlink_status(abs, ec))) {
        // Made since the folder was listed.
        real = fs::canonical(abs, ec);
        if (ec) return missing();
    } else {
        if (absent) *absent = true;
        real = *f->record->realPath() / name;
    }
    if (within(rootReal, real)) return true;
    // insert reports true only the first time, so each entry is logged once.
    if (f->traced.insert(name).second)
        trace("\"" + shown.generic_string() + "\" leads out of the game folder (to " + real.string() +
              "); treated as missing");
    return false;
}
} // namespace

// A path that does not exist counts as inside, since nothing there leads out; callers that need
// the file must check for it separately. False means that a link on the way or the entry itself
// leads out, or that the paths could not be worked out.
bool staysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path rootReal = root == "." ? fs::current_path(ec) : fs::canonical(root, ec);
    fs::path abs = fs::absolute(path, ec).lexically_normal();
    if (ec || rootReal.empty()) return false;
    // "mods/" has an empty last component; taking the parent makes filename() name the entry
    // itself.
    if (abs.filename().empty()) abs = abs.parent_path();
    fs::path rootAbs = fs::absolute(root, ec).lexically_normal();
    if (rootAbs.filename().empty()) rootAbs = rootAbs.parent_path();
    std::lock_guard lock(linksMutex());
    // Each folder on the way down from the root is judged from its parent's listing before it is
    // listed itself: the names inside a linked folder out of the game are never read.
    if (!ec && abs != rootAbs && within(rootAbs, abs)) {
        fs::path rel = abs.lexically_relative(rootAbs), cur = rootAbs;
        // Counts the components still to come, so the loop stops before the last one: for "a/b/c"
        // it checks "a" and "a/b", and the final call below checks "a/b/c".
        size_t left = size_t(std::distance(rel.begin(), rel.end()));
        for (const auto& comp : rel) {
            if (--left == 0) break; // the entry itself, below
            cur /= comp;
            bool absent = false;
            if (!entryInside(rootReal, cur, path, &absent)) return false;
            // Nothing can exist below a missing folder, so nothing there can lead out.
            if (absent) return true;
        }
    }
    return entryInside(rootReal, abs, path, nullptr);
}

// Combines the walk of resolve with the link check of staysInside, testing each component before
// going into it. Unlike staysInside it gives nullopt for a name that has no match, and for the
// root itself.
std::optional<fs::path> resolveInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    fs::path rootReal = root == "." ? fs::current_path(ec) : fs::canonical(root, ec);
    if (ec || rootReal.empty() || path.empty()) return std::nullopt;
    fs::path rootAbs = fs::absolute(root, ec).lexically_normal();
    if (rootAbs.filename().empty()) rootAbs = rootAbs.parent_path();
    fs::path abs = fs::absolute(path, ec).lexically_normal();
    if (ec || !within(rootAbs, abs) || abs == rootAbs) return std::nullopt;
    // `out` keeps the form the path was given in (relative stays relative).
    fs::path rel = abs.lexically_relative(rootAbs), cur = rootAbs;
    fs::path out = path.is_absolute() ? rootAbs : fs::path(root == "." ? "" : root);
    std::lock_guard lock(linksMutex());
    for (const auto& comp : rel) {
        std::string name = comp.string();
        bool absent = false;
        if (!entryInside(rootReal, cur / name, path, &absent)) return std::nullopt;
        if (absent) {
            // The folder is inside (checked on the way down): its names may be read.
            auto folder = directory(cur);
            const std::string* match = folder ? folder->findIgnoringCase(name) : nullptr;
            if (!match) return std::nullopt;
            name = *match;
            // The matched spelling is another entry than the one just checked and may be a link
            // that leads out, so it gets its own check.
            if (!entryInside(rootReal, cur / name, path, nullptr)) return std::nullopt;
        }
        cur /= name;
        out /= name;
    }
    return out;
}

// A link's target can change through folders further along without altering the folder that holds
// the link, so the memo would keep the old target. Clearing it makes the next check follow the
// links again. Real paths held in the listing records are not reset here.
void forgetRealPaths() {
    std::lock_guard lock(linksMutex());
    folderMemo().clear();
}

// A missing folder and an empty one both give an empty list.
std::vector<std::string> listDirectory(const fs::path& dir) {
    auto folder = directory(dir);
    return folder ? folder->names : std::vector<std::string>();
}

std::optional<std::string> readFile(const fs::path& path) {
    auto found = resolve(path);
    if (!found) return std::nullopt;
    std::error_code ec;
    // On Linux a folder can be opened as a stream and only fails when read, so it is ruled out
    // first.
    if (fs::is_directory(*found, ec)) return std::nullopt;
    std::ifstream in(*found, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

namespace {
// O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is checked with
// fstat on the open descriptor, so the answer concerns the very file that will be read, even if
// the path is replaced meanwhile.
int openRegular(const fs::path& path, ReadStatus& status, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        why = status == ReadStatus::Missing ? "missing" : errnoText("open");
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        status = ReadStatus::Failed;
        why = errnoText("fstat");
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        status = ReadStatus::NotRegular;
        why = S_ISDIR(st.st_mode)                          ? "a folder, not a file"
              : S_ISFIFO(st.st_mode)                       ? "a pipe, not a file"
              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a file"
                                                           : "not a regular file";
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    // The flag was needed for the open alone; the caller gets a descriptor that reads in the
    // ordinary blocking way.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    status = ReadStatus::Ok;
    return fd;
}
} // namespace

// On success the caller owns the descriptor and must close it. On failure the result is -1 and
// `why`, when given, holds the reason.
int openRegularFile(const fs::path& path, std::string* why) {
    ReadStatus status;
    std::string text;
    int fd = openRegular(path, status, text);
    if (fd < 0 && why) *why = std::move(text);
    return fd;
}

RegularRead readRegularFile(const fs::path& path, size_t maxBytes) {
    RegularRead out;
    int fd = openRegular(path, out.status, out.why);
    if (fd < 0) return out;
    struct stat st {};
    // Without a size the early check is skipped, and the cap in the read loop still applies.
    if (::fstat(fd, &st) != 0) st.st_size = 0;
    if (uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        out.status = ReadStatus::TooLarge;
        out.why =
            std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return out;
    }
    out.data.reserve(size_t(st.st_size));
    // The size may grow while we read: the cap holds on what is read, not on what fstat said.
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.why = errnoText("read");
            ::close(fd);
            out.status = ReadStatus::Failed;
            out.data.clear();
            return out;
        }
        if (n == 0) break;
        // A file of exactly maxBytes is accepted: with a cap of 100, 60 bytes held and 40 more
        // pass, 41 more do not. Partial data is cleared, so a failed result carries none.
        if (out.data.size() + size_t(n) > maxBytes) {
            ::close(fd);
            out.status = ReadStatus::TooLarge;
            out.why = "more than the " + std::to_string(maxBytes) + " bytes allowed";
            out.data.clear();
            return out;
        }
        out.data.append(buf, size_t(n));
    }
    ::close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

// Readers see either the old file or the complete new one, because rename replaces the target in
// one step. That needs both on one file system, so the temp file is made beside the target.
bool writeAtomic(const fs::path& path, std::string_view data, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (path.filename().empty()) return fail("no file name");
    fs::path dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
    }
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    // Process id and counter keep writers in different processes and threads apart:
    // "save.json.tmp-4242-0", then "save.json.tmp-4242-1". deadWritersTemp reads this form back,
    // so the two must change together.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    if (faultAt(testing::WriteStage::Open)) return fail("open: injected fault");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errnoText("open"));
    auto abandon = [&](std::string why) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(std::move(why));
    };
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`. Empty data skips it
    // and leaves an empty file.
    while (done < data.size()) {
        if (faultAt(testing::WriteStage::Write)) {
            // Half the data reached the temp file, as when the process dies mid-write.
            if (done == 0 && data.size() > 1) (void)!::write(fd, data.data(), data.size() / 2);
            return abandon("write: injected fault");
        }
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errnoText("write"));
        }
        done += size_t(n);
    }
    if (faultAt(testing::WriteStage::Sync)) return abandon("fsync: injected fault");
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // an incomplete file.
    if (::fsync(fd) != 0) return abandon(errnoText("fsync"));
    // The descriptor must not be closed a second time after a failed close, so this path does not
    // use abandon.
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail(errnoText("close"));
    }
    bool injected = faultAt(testing::WriteStage::Rename);
    if (injected || ::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = injected ? "rename: injected fault" : errnoText("rename");
        ::unlink(tmp.c_str());
        return fail(why);
    }
    forgetFolder(dir);
    // create_directories may just have added `dir` to its parent, whose listing would then lack
    // it.
    if (!dir.empty()) forgetFolder(dir.parent_path());
    // The rename itself must survive a crash too.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure to open or sync the folder does not turn the
    // result into an error.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {
// Whether `rest` (what follows "<name>.tmp-") names a temp file of a process that is gone.
bool deadWritersTemp(const std::string& rest) {
    size_t dash = rest.find('-');
    // Accepts two runs of digits around one dash, such as "4242-0"; "4242", "-0" and "4242-" fail
    // here. At most nine digits come before the dash, so the number fits stol and pid_t.
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == rest.size()) return false;
    if (rest.find_first_not_of("0123456789-") != std::string::npos) return false;
    if (rest.find('-', dash + 1) != std::string::npos) return false;
    // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH proves it gone;
    // a refusal for lack of permission means it is alive.
    pid_t pid = pid_t(std::stol(rest.substr(0, dash)));
    // A live process may be writing it (our own writes finish before we return).
    return !(pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH);
}

// Removes the temps of dead writers in `dir`, of the file `name` only or (empty) of any file.
int sweepTemps(const fs::path& dir, const std::string& name) {
    int removed = 0;
    for (const auto& entry : listDirectory(dir.empty() ? fs::path(".") : dir)) {
        // For "save.json" the suffix must start at 9, right after the name. Without a name the
        // last ".tmp-" is taken, so a file whose own name contains ".tmp-" is still split at the
        // right place.
        size_t at = name.empty() ? entry.rfind(".tmp-") : name.size();
        if (at == std::string::npos || at == 0 || entry.size() < at + 5) continue;
        if (entry.compare(at, 5, ".tmp-") != 0 || entry.compare(0, name.size(), name) != 0) continue;
        if (!deadWritersTemp(entry.substr(at + 5))) continue;
        std::error_code ec;
        // Only a plain file: a folder or a link of that name is no temp of ours.
        if (!fs::is_regular_file(fs::symlink_status(dir / entry, ec))) continue;
        if (fs::remove(dir / entry, ec)) ++removed;
    }
    if (removed) forgetFolder(dir);
    return removed;
}
} // namespace

int removeStaleTemps(const fs::path& path) {
    return sweepTemps(path.parent_path(), path.filename().string());
}

int removeStaleTempsIn(const fs::path& dir) {
    return sweepTemps(dir, "");
}

namespace testing {
void setWriteFault(std::function<bool(WriteStage)> fault) {
    std::lock_guard lock(faultMutex());
    faultRef() = std::move(fault);
}
void setListingObserver(std::function<void(const fs::path&)> observer) {
    std::lock_guard lock(faultMutex());
    listingObserver() = std::move(observer);
}
} // namespace testing

} // namespace talvi::files
