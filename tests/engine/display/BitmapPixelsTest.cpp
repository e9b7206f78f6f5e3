// A picture from a file lets its CPU pixels go once they are on a texture, and whoever reads or paints
// pixels later gets the picture: decoded again from the file, or read back from the texture when the
// file changed meanwhile. Headless (null renderer) and on GL.
#include "OffscreenScene.h"
#include "TempDir.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/TexturePage.h"

#include <gtest/gtest.h>

namespace {

// 8×4, each pixel its own colour; the right half half transparent.
talvi::Image picture(uint8_t blue) {
    talvi::Image img{8, 4, std::vector<uint8_t>(8 * 4 * 4)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &img.rgba[size_t(y * 8 + x) * 4];
            p[0] = uint8_t(x * 30);
            p[1] = uint8_t(y * 60);
            p[2] = blue;
            p[3] = x < 4 ? 255 : 128;
        }
    return img;
}
uint32_t argbOf(const talvi::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

class BitmapPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        talvi::Application::initHeadless();
        file = (dir.path / "picture.png").string();
        ASSERT_TRUE(talvi::writePng(file, img));
    }
    void TearDown() override { talvi::Application::shutdown(); }
    talvi::test::TempDir dir;
    talvi::Image img = picture(200);
    std::string file;
};

} // namespace

TEST_F(BitmapPixels, AFilePictureLetsItsPixelsGoOnceUploadedAndReadsThemAgain) {
    auto bmp = BitmapData::fromFile(file);
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->pixelsResident());
    ASSERT_TRUE(bmp->texture());
    EXPECT_FALSE(bmp->pixelsResident());
    EXPECT_TRUE(bmp->hasPixels());
    // Every pixel reads as in the file, and from then on they stay.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(bmp->getPixel32(x, y), argbOf(img, x, y)) << x << "," << y;
    bmp->texture();
    EXPECT_TRUE(bmp->pixelsResident());
}

TEST_F(BitmapPixels, PixelsThatAreReadOrPaintedStayWithTheBitmap) {
    struct Case {
        const char* what;
        void (*touch)(BitmapData&);
        uint32_t pixel00;
    } cases[] = {
        {"rgba", [](BitmapData& b) { b.rgba(); }, argbOf(picture(200), 0, 0)},
        {"setPixel32", [](BitmapData& b) { b.setPixel32(0, 0, 0xFF123456); }, 0xFF123456},
        {"fillRect",
         [](BitmapData& b) {
             b.fillRect({0, 0, 2, 2}, 0xFF00FF00);
         },
         0xFF00FF00},
    };
    for (const auto& c : cases) {
        auto bmp = BitmapData::fromFile(file);
        ASSERT_TRUE(bmp);
        c.touch(*bmp);
        bmp->texture();
        EXPECT_TRUE(bmp->pixelsResident()) << c.what;
        EXPECT_EQ(bmp->getPixel32(0, 0), c.pixel00) << c.what;
        EXPECT_EQ(bmp->getPixel32(7, 3), argbOf(img, 7, 3)) << c.what;
        // Painted after the pixels went: painted over the picture, not over nothing.
        auto later = BitmapData::fromFile(file);
        later->texture();
        c.touch(*later);
        EXPECT_EQ(later->getPixel32(0, 0), c.pixel00) << c.what;
        EXPECT_EQ(later->getPixel32(5, 2), argbOf(img, 5, 2)) << c.what;
    }
}

TEST_F(BitmapPixels, TheFileChangedWithoutATextureToReadReadsTransparent) {
    auto bmp = BitmapData::fromFile(file);
    bmp->texture();
    // Another picture of another size under the same name: not taken for this one.
    ASSERT_TRUE(talvi::writePng(file, talvi::Image{3, 3, std::vector<uint8_t>(36, 255)}));
    EXPECT_EQ(bmp->getPixel32(1, 1), 0u);
    EXPECT_EQ(bmp->width, 8);
}

TEST_F(BitmapPixels, PageMembersLetTheirPixelsGoAndComeBackWhenThePageIsLaidOutAgain) {
    auto a = BitmapData::fromFile(file);
    auto b = BitmapData::fromFile(file);
    auto page = std::make_shared<TexturePage>();
    page->add(a);
    page->add(b);
    EXPECT_TRUE(a->textureRegion().texture);
    EXPECT_FALSE(a->pixelsResident());
    EXPECT_FALSE(b->pixelsResident());
    // A new member lays the page out again from every member's picture.
    auto c = BitmapData::fromFile(file);
    page->add(c);
    EXPECT_TRUE(b->textureRegion().texture);
    EXPECT_FALSE(a->pixelsResident());
    EXPECT_EQ(a->getPixel32(6, 1), argbOf(img, 6, 1));
}

namespace {
class BitmapPixelsGL : public ::testing::Test, protected talvi::test::OffscreenScene {
  protected:
    void SetUp() override {
        std::string why;
        if (!open("bitmap pixels test", why)) GTEST_SKIP() << why;
        file = (dir.path / "picture.png").string();
        ASSERT_TRUE(talvi::writePng(file, img));
    }
    void TearDown() override { close(); }
    talvi::test::TempDir dir;
    talvi::Image img = picture(200);
    std::string file;
};
} // namespace

TEST_F(BitmapPixelsGL, DrawnFromTheTextureAndReadBackWhenTheFileChanged) {
    auto bmp = BitmapData::fromFile(file);
    ASSERT_TRUE(bmp);
    auto s = std::make_shared<FlxSprite>(100, 100);
    s->loadGraphic(FlxGraphic::fromBitmapData(bmp, true, "pixels-gl"));
    s->scale.set(10, 10);
    s->updateHitbox();
    frame({s});
    EXPECT_FALSE(bmp->pixelsResident());
    // Pixel (1, 2) of the picture, opaque, on screen at its scaled place.
    auto got = at(100 + 15, 100 + 25);
    EXPECT_NEAR(got.r, 30, 3);
    EXPECT_NEAR(got.g, 120, 3);
    EXPECT_NEAR(got.b, 200, 3);

    // The file now holds another picture of the same size: the texture is what the bitmap shows.
    ASSERT_TRUE(talvi::writePng(file, picture(10)));
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t want = argbOf(img, x, y), got32 = bmp->getPixel32(x, y);
            EXPECT_EQ(got32 >> 24, want >> 24) << x << "," << y;
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int(got32 >> shift & 255), int(want >> shift & 255), 2) << x << "," << y;
        }
    EXPECT_TRUE(bmp->pixelsResident());
}
