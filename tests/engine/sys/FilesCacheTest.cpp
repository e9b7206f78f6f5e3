// The folder listing cache behind resolve() and listDirectory().
#include "engine/sys/Files.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace talvi;
using talvi::test::TempDir;

namespace {
void put(const fs::path& p, const std::string& text = "") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
// A folder last changed long ago, so that its listing is trusted.
void age(const fs::path& dir) {
    // A stamp from moments ago may not be trusted, and then the tests that expect the same cached
    // listing back would fail by chance.
    fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(1));
}
} // namespace

TEST(FilesCache, AFolderIsListedAgainOnlyWhenItChanged) {
    TempDir t;
    put(t / "d/B.txt");
    age(t / "d");
    auto first = files::directory(t / "d");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, t.path / "d");
    // Comparing the shared pointers shows that the very same listing came back, not merely an
    // equal one.
    EXPECT_EQ(files::directory(t / "d/"), first); // the same folder by another spelling
    EXPECT_EQ(*first->findIgnoringCase("b.TXT"), "B.txt");
    EXPECT_EQ(first->findIgnoringCase("c.txt"), nullptr);

    put(t / "d/C.txt"); // behind the cache's back: the folder's stamp moves
    auto second = files::directory(t / "d");
    // The test still holds first, so a new listing cannot land at its address and look unchanged.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->names, (std::vector<std::string>{"B.txt", "C.txt"}));
    EXPECT_EQ(files::resolve(t / "d/c.txt"), t.path / "d/C.txt");
    EXPECT_FALSE(files::directory(t / "missing"));
    EXPECT_FALSE(files::directory(t / "d/B.txt")); // a file is no folder
}

TEST(FilesCache, WritesAndInvalidationMoveTheGeneration) {
    TempDir t;
    put(t / "d/a.txt");
    age(t / "d");
    auto before = files::directory(t / "d");
    uint64_t g = files::generation();
    ASSERT_TRUE(files::writeAtomic(t / "d/b.txt", "x"));
    EXPECT_GT(files::generation(), g);
    EXPECT_EQ(files::listDirectory(t / "d"), (std::vector<std::string>{"a.txt", "b.txt"}));

    // The write has just given the folder a fresh stamp, so it is aged again before caching is
    // tested.
    age(t / "d");
    auto cached = files::directory(t / "d");
    EXPECT_EQ(files::directory(t / "d"), cached);
    g = files::generation();
    files::invalidate();
    EXPECT_GT(files::generation(), g);
    // The folder itself did not change, so only invalidate() can have caused the new listing.
    EXPECT_NE(files::directory(t / "d"), cached);
}

TEST(FilesCache, RealPathOfALinkedFolder) {
    TempDir t;
    put(t / "real/x.txt");
    fs::create_directory_symlink(t / "real", t / "link");
    auto link = files::directory(t / "link");
    ASSERT_TRUE(link);
    // The path stays as it was asked for, link included; realPath() alone follows the link.
    EXPECT_EQ(link->path, t.path / "link");
    ASSERT_TRUE(link->realPath());
    EXPECT_EQ(*link->realPath(), fs::canonical(t / "real"));
    // Equal addresses mean that a stored value is returned by reference, not a new one for each
    // call.
    EXPECT_EQ(&link->realPath(), &link->realPath()); // worked out once
}

// Nothing here exists on disk. A backslash counts as a separator, and any ".." is refused even if
// it would lead back inside. The last name is built with its length, or it would end at the zero
// byte and pass as "a".
TEST(FilesCache, NamesThatStayInsideJudgedByTheirText) {
    struct Case {
        std::string name;
        bool inside;
    } cases[] = {
        {"", true},       {"images/x.png", true},
        {"a/./b", true},  {"a\\b", true},
        {"../x", false},  {"a/../b", false},
        {"..\\x", false}, {"/etc/passwd", false},
        {"\\etc", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::isRelativeInside(c.name), c.inside) << c.name;
}
