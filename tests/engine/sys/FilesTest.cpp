/*
 * Checks path lookup, containment and file writing against real folders, links and files in a temp
 * directory. Lookup tries the exact spelling before it ignores case, and the contained forms then
 * ask whether the match still lies under a root. Writes are made to fail at chosen stages to show
 * that the old file survives. The write fault, the listing observer and the trace sink are global
 * hooks, so a test that sets one must reset it before it ends.
 */
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using talvi::test::TempDir;

namespace fs = std::filesystem;
using namespace talvi;

namespace {
void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
} // namespace

// Case is ignored one component at a time, so folders may be misspelt as well as the file. With
// two spellings on disk, each is found by its exact name.
TEST(Files, ResolveFallsBackToCaseInsensitiveMatchPerComponent) {
    TempDir t;
    put(t / "Assets/Shared/images/Logo.PNG", "x");
    put(t / "Assets/Shared/images/logo.png", "exact"); // both spellings exist: exact wins
    put(t / "Assets/Week2/data/Song.json", "y");
    struct Case {
        const char* ask;
        const char* expect; // null: not found
    } cases[] = {
        {"Assets/Shared/images/logo.png", "Assets/Shared/images/logo.png"},
        {"assets/shared/IMAGES/Logo.PNG", "Assets/Shared/images/Logo.PNG"},
        {"ASSETS/week2/DATA/song.JSON", "Assets/Week2/data/Song.json"},
        {"assets/week2/data/song.json.bak", nullptr},
        {"assets/nothing/song.json", nullptr},
    };
    for (const auto& c : cases) {
        auto got = files::resolve(t.path / c.ask);
        if (!c.expect) {
            EXPECT_FALSE(got) << c.ask;
            continue;
        }
        ASSERT_TRUE(got) << c.ask;
        EXPECT_EQ(*got, t.path / c.expect) << c.ask;
    }
    // readFile() goes through the same lookup, so callers need not resolve the path first.
    EXPECT_EQ(files::readFile(t.path / "assets/week2/data/SONG.json"), "y");
}

TEST(Files, ContainRejectsWhatLeavesTheRoot) {
    TempDir t;
    fs::path root = t / "mods";
    put(root / "inside/file.txt", "in");
    put(t / "secret.txt", "out");
    // This link points at the parent of root, so escape/secret.txt holds no ".." and is caught
    // only by following the link.
    fs::create_directory_symlink(t.path, root / "escape");
    fs::create_directory_symlink(root / "inside", root / "alias");
    struct Case {
        std::string name;
        bool allowed;
    } cases[] = {
        {"inside/file.txt", true},
        {"inside/./file.txt", true},
        {"alias/file.txt", true}, // a link that stays inside the root
        {"new/file.txt", true},   // need not exist yet
        {"../secret.txt", false},
        {"inside/../../secret.txt", false},
        {"inside/../file.txt", false}, // any ".." is refused, even one that stays inside
        {"..\\secret.txt", false},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"escape/secret.txt", false},
        {std::string("inside\0/x", 9), false},
    };
    for (const auto& c : cases) {
        // The file need not exist for a name to be allowed: contain() answers where it may lie,
        // not whether it is there.
        auto got = files::contain(root, c.name);
        EXPECT_EQ(got.has_value(), c.allowed) << c.name;
        if (got && c.allowed) {
            // rfind with position 0 only looks at the start, so this asks whether the path begins
            // with the root.
            EXPECT_EQ(got->string().rfind(root.string(), 0), 0u) << c.name;
        }
    }
    EXPECT_EQ(*files::contain(root, "a\\b.txt"), root / "a/b.txt");
}

// The containment check has to come after the case match. Judged as written, "link" does not exist
// and would pass; the folder it matches is a symlink out of the root.
TEST(Files, ResolveContainedChecksTheMatchedPath) {
    TempDir t;
    fs::path root = t / "root";
    put(root / "Data/Week.json", "w");
    put(t / "outside/x.json", "o");
    fs::create_directory_symlink(t / "outside", root / "Link");
    EXPECT_EQ(files::resolveContained(root, "data/week.JSON"), root / "Data/Week.json");
    // "link" only matches the symlink through the case fallback; it still points out of the root.
    EXPECT_FALSE(files::resolveContained(root, "link/x.json"));
    EXPECT_FALSE(files::resolveContained(root, "data/missing.json"));
}

// Order is by byte value, not by number or alphabet: digits, capitals, underscore, small letters.
// So "10" comes before "9" and "B.txt" before "a". Subfolders are listed along with files.
TEST(Files, ListDirectoryIsSortedAndEmptyWhenMissing) {
    TempDir t;
    for (const char* n : {"b.txt", "B.txt", "a", "_x", "10", "9"})
        put(t / "d" / n, "");
    fs::create_directory(t / "d/sub");
    EXPECT_EQ(files::listDirectory(t / "d"),
              (std::vector<std::string>{"10", "9", "B.txt", "_x", "a", "b.txt", "sub"}));
    EXPECT_TRUE(files::listDirectory(t / "missing").empty());
}

TEST(Files, AtomicWriteReplacesAndCreatesFolders) {
    TempDir t;
    fs::path p = t / "deep/er/save.json";
    ASSERT_TRUE(files::writeAtomic(p, "one"));
    ASSERT_TRUE(files::writeAtomic(p, "two"));
    EXPECT_EQ(files::readFile(p), "two");
    // The single name shows that neither write left its temp file behind.
    EXPECT_EQ(files::listDirectory(p.parent_path()), std::vector<std::string>{"save.json"});
}

TEST(Files, FailedWriteAtAnyStageKeepsTheOldFileAndLeavesNoTemp) {
    using Stage = files::testing::WriteStage;
    // Each stage gets its own folder, so something left over from one cannot hide or cause a
    // failure in the next.
    for (Stage stage : {Stage::Open, Stage::Write, Stage::Sync, Stage::Rename}) {
        TempDir t;
        fs::path p = t / "slot";
        ASSERT_TRUE(files::writeAtomic(p, "old contents"));
        // The hook is asked at each stage and fails the write where it returns true. At Rename the
        // new contents are already complete in the temp file, which still has to be removed.
        files::testing::setWriteFault([stage](Stage s) { return s == stage; });
        std::string why;
        EXPECT_FALSE(files::writeAtomic(p, "new contents that never land", &why)) << int(stage);
        files::testing::setWriteFault(nullptr);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(files::readFile(p), "old contents") << int(stage);
        EXPECT_EQ(files::listDirectory(t.path), std::vector<std::string>{"slot"}) << int(stage);
    }
}

TEST(Files, WriteIntoAFileWhereAFolderShouldBeFails) {
    TempDir t;
    put(t / "blocker", "file");
    std::string why;
    // "blocker" is a file, so the parent folder cannot be created. The call must return false with
    // a reason instead of throwing.
    EXPECT_FALSE(files::writeAtomic(t / "blocker/save", "x", &why));
    EXPECT_FALSE(why.empty());
}

TEST(Files, ReadFileOfAFolderOrMissingFileIsEmpty) {
    TempDir t;
    EXPECT_FALSE(files::readFile(t.path));
    EXPECT_FALSE(files::readFile(t / "none"));
    put(t / "empty", "");
    // An empty file gives an empty string, which is a value; a folder or a missing file gives
    // none. Callers can tell the two apart.
    EXPECT_EQ(files::readFile(t / "empty"), "");
}

// The real location counts: links are followed, once per folder, and one that leads out is traced once.
TEST(Files, StaysInsideFollowsLinks) {
    TempDir t;
    fs::path root = t / "game";
    put(root / "mods/m/real.txt", "in");
    put(t / "outside/secret.txt", "out");
    fs::create_symlink(t / "outside/secret.txt", root / "mods/m/file-out.txt");
    fs::create_symlink(root / "mods/m/real.txt", root / "mods/m/file-in.txt");
    fs::create_directory_symlink(t / "outside", root / "mods/linked");
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"mods/m/real.txt", true},      {"mods/m/file-in.txt", true},      {"mods/m/missing.txt", true},
        {"mods/m/file-out.txt", false}, {"mods/linked/secret.txt", false}, {"mods/linked", false},
        {"mods/nothing/x.txt", true},
    };
    std::vector<std::string> lines;
    auto old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    std::vector<fs::path> listed;
    // Records each folder whose names are read, so that the test can show later that the linked
    // one was left alone.
    files::testing::setListingObserver([&](const fs::path& dir) { listed.push_back(dir); });
    for (const auto& c : cases) {
        EXPECT_EQ(files::staysInside(root, root / c.path), c.inside) << c.path;
        // The second call may answer from memory. It must agree with the first and add no trace
        // line, which the count at the end relies on.
        EXPECT_EQ(files::staysInside(root, root / c.path), c.inside) << c.path << " (remembered)";
    }
    // resolve() under the root, with the case-insensitive match: a link out is missing as well.
    const std::pair<const char*, const char*> resolved[] = {
        {"mods/m/real.txt", "mods/m/real.txt"},
        {"MODS/M/Real.TXT", "mods/m/real.txt"},
        {"mods/m/file-in.txt", "mods/m/file-in.txt"},
        {"mods/m/file-out.txt", nullptr},
        {"mods/linked/secret.txt", nullptr},
        {"mods/LINKED/Secret.txt", nullptr},
        {"mods/linked/../m/real.txt", "mods/m/real.txt"},
        {"mods/m/none.txt", nullptr},
    };
    // The "linked/.." case is settled in the text before links are followed. On disk it would lead
    // to the temp folder, which holds no "m". A missing file gives no path here, although
    // staysInside() accepts it.
    for (auto [path, found] : resolved) {
        auto got = files::resolveInside(root, root / path);
        EXPECT_EQ(got.has_value(), found != nullptr) << path;
        if (got && found) {
            EXPECT_EQ(*got, root / found) << path;
        }
    }
    // Taken off before the list is walked, and because it refers to a local of this test.
    files::testing::setListingObserver(nullptr);
    // Nothing behind the folder link was read, not even its names.
    for (const auto& dir : listed)
        EXPECT_EQ(dir.lexically_relative(root / "mods/linked").begin()->string(), "..") << dir;
    // A link made after the folder was first seen is checked too.
    fs::create_symlink(t / "outside/secret.txt", root / "mods/m/late.txt");
    // Answers remembered for the folder must not cover a link that was added to it later.
    EXPECT_FALSE(files::staysInside(root, root / "mods/m/late.txt"));
    setTraceSink(old);
    // The three are file-out.txt, the folder linked and late.txt; repeated questions and other
    // spellings add none.
    EXPECT_EQ(lines.size(), 3u); // one per refused link (the linked folder's names are never read)
    for (const auto& l : lines)
        EXPECT_NE(l.find("leads out of the game folder"), std::string::npos) << l;
    // Drops the remembered answers about this temp folder, so later tests start without them.
    files::forgetRealPaths();
}
