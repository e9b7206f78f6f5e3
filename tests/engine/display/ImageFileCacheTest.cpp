// The test programs keep decoded pictures between screens: what the game reads must stay what is on
// disk, and the pixels it gets must stay its own.
#include "TempDir.h"
#include "engine/display/BitmapData.h"
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>

namespace {
talvi::Image filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    talvi::Image img{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        for (uint8_t c : {r, g, b, uint8_t(255)})
            img.rgba.push_back(c);
    return img;
}
} // namespace

TEST(ImageFileCache, ReadsWhatIsOnDiskAndHandsOutCopies) {
    talvi::test::TempDir dir;
    const std::string file = (dir / "pic.png").string();
    ASSERT_TRUE(talvi::writePng(file, filled(3, 2, 200, 10, 10)));

    auto first = talvi::loadImageFile(file);
    ASSERT_EQ(first.width, 3);
    EXPECT_EQ(first.rgba[0], 200);
    first.rgba[0] = 1; // the game draws into its pictures
    auto again = talvi::loadImageFile(file);
    EXPECT_EQ(again.rgba[0], 200);

    // Rewritten at once, with the same size and most likely the same time stamp.
    ASSERT_TRUE(talvi::writePng(file, filled(3, 2, 10, 200, 10)));
    auto changed = talvi::loadImageFile(file);
    ASSERT_EQ(changed.width, 3);
    EXPECT_EQ(changed.rgba[0], 10);
    EXPECT_EQ(changed.rgba[1], 200);

    // Past a lowered texture limit the kept picture is refused as a new decode would be.
    talvi::setMaxImageSide(2);
    std::string error;
    EXPECT_TRUE(talvi::loadImageFile(file, &error).empty());
    EXPECT_NE(error.find("larger than the maximum texture size"), std::string::npos) << error;
    talvi::setMaxImageSide(16384);

    std::filesystem::remove(file);
    error.clear();
    EXPECT_FALSE(BitmapData::fromFile(file, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
