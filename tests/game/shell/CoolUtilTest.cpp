/*
 * Covers a set of independent helpers: difficulty names and file suffixes, text lists, number
 * ranges, clamping, the dominant colour of a bitmap, and opening web addresses. Most are tested
 * with tables of inputs and results. The difficulty helpers read static state, so the fixture
 * resets it around each test, and the address test swaps in a recording service so that no browser
 * is started.
 */
#include "shell/CoolUtil.h"
#include "GameState.h"
#include "TempDir.h"
#include "engine/sys/Url.h"
#include "play/PlayState.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
struct CoolUtilFixture : ::testing::Test {
    void SetUp() override { talvi::test::resetGameState(); }
    void TearDown() override { SetUp(); }
};
} // namespace

TEST_F(CoolUtilFixture, DifficultySuffixes) {
    struct Case {
        std::vector<std::string> list;
        std::string defaultName;
        int index;
        std::string suffix;
    };
    // A name equal to the default difficulty gives no suffix; any other is lowercased, has its
    // spaces turned into hyphens and gets a leading hyphen, so "Very Hard" becomes "-very-hard".
    // The position plays no part in this: with "Hard" as the default, index 1 gives "-normal" and
    // index 2 nothing.
    const Case cases[] = {
        {{"Easy", "Normal", "Hard"}, "Normal", 0, "-easy"},
        {{"Easy", "Normal", "Hard"}, "Normal", 1, ""},
        {{"Easy", "Normal", "Hard"}, "Normal", 2, "-hard"},
        {{"Easy", "Normal", "Hard"}, "Hard", 1, "-normal"},
        {{"Easy", "Normal", "Hard"}, "Hard", 2, ""},
        {{"Very Hard"}, "Normal", 0, "-very-hard"},
        {{"normal"}, "Normal", 0, "-normal"}, // the comparison is case-sensitive
        {{"Easy"}, "Normal", 5, ""},          // outside the list: no suffix
    };
    for (const auto& c : cases) {
        CoolUtil::difficulties = c.list;
        CoolUtil::defaultDifficulty = c.defaultName;
        EXPECT_EQ(CoolUtil::getDifficultyFilePath(c.index), c.suffix) << c.index << " " << c.defaultName;
    }
}

TEST_F(CoolUtilFixture, CurrentDifficultyWhenNoIndex) {
    // Without an argument the index comes from PlayState, here 2 in the list the reset put in
    // place.
    PlayState::storyDifficulty = 2;
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(), "-hard");
    EXPECT_EQ(CoolUtil::difficultyString(), "HARD");
    PlayState::storyDifficulty = 0;
    EXPECT_EQ(CoolUtil::getDifficultyFilePath(), "-easy");
}

TEST_F(CoolUtilFixture, TextFileLines) {
    talvi::test::TempWorkDir dir;
    // The ending line break adds no entry and each line is trimmed, carriage return included, but
    // the blank line in the middle stays as an empty entry, so positions in the list are kept.
    dir.write("list.txt", "a\r\n b \r\n\r\nc\r\n");
    dir.write("empty.txt", "");
    dir.write("tabs.txt", "\t x\t\n\v\n y \f");
    EXPECT_EQ(CoolUtil::coolTextFile("list.txt"), (std::vector<std::string>{"a", "b", "", "c"}));
    // A missing file gives no entries, whereas an empty one gives a single empty entry; callers
    // that test for an empty list see a difference.
    EXPECT_EQ(CoolUtil::coolTextFile("missing.txt"), std::vector<std::string>{});
    EXPECT_EQ(CoolUtil::coolTextFile("empty.txt"), std::vector<std::string>{""});
    EXPECT_EQ(CoolUtil::coolTextFile("tabs.txt"), (std::vector<std::string>{"x", "", "y"}));
    EXPECT_EQ(CoolUtil::listFromString(""), std::vector<std::string>{""});
    EXPECT_EQ(CoolUtil::listFromString("m1|1\nm2|0"), (std::vector<std::string>{"m1|1", "m2|0"}));
}

TEST_F(CoolUtilFixture, UnreadableListReadsEmpty) {
    talvi::test::TempWorkDir dir;
    // A folder under the file's name exists but cannot be read as text, and it is treated like a
    // missing file.
    dir.mkdir("folder.txt");
    EXPECT_EQ(CoolUtil::coolTextFile("folder.txt"), std::vector<std::string>{});
}

TEST_F(CoolUtilFixture, NumberRangesAndClamping) {
    // The first argument is the end and is not included; the optional second is the start. A start
    // past the end gives an empty list.
    EXPECT_EQ(CoolUtil::numberArray(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(CoolUtil::numberArray(5, 2), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(CoolUtil::numberArray(2, 5), std::vector<int>{});
    // Each row is value, lower bound, upper bound, result. With the bounds reversed the lower one
    // wins: 7 between 1 and 0 is first cut to 0 and then raised to 1.
    const std::tuple<double, double, double, double> clamps[] = {
        {5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5, 0, 1, 0.5}, {7, 1, 0, 1}, {-7, 1, 0, 1}};
    for (auto [v, lo, hi, want] : clamps)
        EXPECT_EQ(CoolUtil::boundTo(v, lo, hi), want) << v;
    // NaN passes through whether it is the value or the lower bound, so a caller cannot count on a
    // result within the range.
    EXPECT_TRUE(std::isnan(CoolUtil::boundTo(NAN, 0, 1)));
    EXPECT_TRUE(std::isnan(CoolUtil::boundTo(0.5, NAN, 1)));
}

TEST_F(CoolUtilFixture, DominantColourOfTinyBitmaps) {
    // Pixels are packed as alpha, red, green, blue from the highest byte down.
    const uint32_t R = 0xFFFF0000, K = 0xFF000000, T = 0, G = 0x0000FF00 /* green with alpha 0 */;
    struct Case {
        const char* name;
        std::vector<uint32_t> px; // 3 x 2, row-major
        int32_t expected;
    };
    // Only a pixel that is entirely 0 is left out of the count, not every pixel with alpha 0: in
    // the last case green appears twice, red once and 0 three times, and green wins. With nothing
    // to count the result is opaque black, which as a signed number is -16777216.
    const Case cases[] = {
        {"transparent frame", {T, T, T, T, T, T}, int32_t(0xFF000000)},
        {"red beats black", {R, K, R, K, R, T}, int32_t(0xFFFF0000)},
        {"only black", {K, K, T, T, T, T}, -16777216},
        {"alpha-0 colour counts", {G, G, T, R, T, T}, int32_t(0x0000FF00)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoolUtil::dominantColor(c.px.data(), 3, 2, 3), c.expected) << c.name;
}

TEST_F(CoolUtilFixture, BrowserGoesThroughTheUrlServiceOnly) {
    auto recorder = std::make_shared<talvi::RecordingUrlService>();
    talvi::UrlService::install(recorder);
    const std::pair<const char*, const char*> cases[] = {
        {"example.org", "http://example.org"},
        {"https://example.org/a", "https://example.org/a"},
        {"http://example.org", "http://example.org"},
        {"HTTPS://example.org", "http://HTTPS://example.org"},
    };
    for (const auto& [in, out] : cases) {
        CoolUtil::browserLoad(in);
        // Reading the last element of an empty list is undefined, so the test stops here if
        // nothing was recorded.
        ASSERT_FALSE(recorder->opened.empty()) << in;
        EXPECT_EQ(recorder->opened.back(), out);
    }
    // Text a shell would act on is never handed on as an address.
    size_t before = recorder->opened.size();
    // Both texts must be dropped before they reach the service, which shows as an unchanged number
    // of recorded addresses.
    CoolUtil::browserLoad("example.org; rm -rf ~");
    CoolUtil::browserLoad("$(touch pwned)");
    EXPECT_EQ(recorder->opened.size(), before);
    // The installed service is global; this takes the recorder out again so later tests do not use
    // it.
    talvi::UrlService::install(nullptr);
}
