/*
 * Checks which pictures the decoder refuses, how a file loader can be swapped in, and how
 * PixelBuffer handles its bytes. For the refusals a real 1×1 PNG is written, read back and given a
 * patched header, so that decodeImage meets an otherwise valid file. The side limit and the file
 * loader outlive a test, so the tests that set them put them back.
 */
#include "engine/gfx/Image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {
// CRC-32 as PNG uses it, worked out bit by bit; empty input gives 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// Big-endian, as PNG stores integers: 16385 becomes 00 00 40 01. The four bytes must already exist
// in b, as nothing here grows it or checks the range.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A real 1×1 PNG whose header then claims w×h: a few hundred bytes that would decode to gigabytes.
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
    auto file =
        std::filesystem::temp_directory_path() / ("talvi-claim-" + std::to_string(::getpid()) + ".png");
    talvi::Image one;
    one.width = one.height = 1;
    one.rgba = {0, 0, 0, 0};
    EXPECT_TRUE(talvi::writePng(file.string(), one));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    put32(png, 16, w); // IHDR data follows the signature (8), length (4) and type (4)
    put32(png, 20, h);
    // The checksum covers the type and the 13 data bytes, 17 from offset 12, and sits right after
    // them at 29. Left stale, it could get the file refused for a reason other than its size.
    put32(png, 29, crc32(&png[12], 17));
    return png;
}
} // namespace

// 16384×16384 keeps both sides at the limit but comes to 268435456 pixels; the other two cases
// have few pixels and one side too long.
TEST(ImageDecode, PicturesPastTheLimitsAreRefusedBeforeDecoding) {
    struct Case {
        uint32_t w, h;
        const char* expectInError;
    } cases[] = {
        {16384, 16384, "more than 67108864 pixels"},
        {16385, 1, "larger than the maximum texture size 16384"},
        {1, 20000, "larger than the maximum texture size"},
    };
    for (const auto& c : cases) {
        auto png = pngClaiming(c.w, c.h);
        std::string error;
        auto img = talvi::decodeImage(png.data(), png.size(), &error);
        EXPECT_TRUE(img.empty()) << c.w << "x" << c.h;
        EXPECT_NE(error.find(c.expectInError), std::string::npos) << error;
    }
    talvi::setMaxImageSide(8);
    std::string error;
    auto png = pngClaiming(9, 1);
    EXPECT_TRUE(talvi::decodeImage(png.data(), png.size(), &error).empty());
    EXPECT_NE(error.find("maximum texture size 8"), std::string::npos) << error;
    talvi::setMaxImageSide(16384);
    // Within the limits the same file decodes (its pixel data is still the 1×1 original).
    png = pngClaiming(1, 1);
    EXPECT_EQ(talvi::decodeImage(png.data(), png.size(), &error).width, 1);
}

// A loader set for the files takes over loadImageFile; none reads the file again.
TEST(ImageDecode, ASetFileLoaderReadsTheFiles) {
    static std::string asked;
    talvi::setImageFileLoader([](const std::string& path, std::string*) {
        asked = path;
        return talvi::Image{1, 1, {1, 2, 3, 4}};
    });
    EXPECT_EQ(talvi::loadImageFile("nowhere.png").width, 1);
    EXPECT_EQ(asked, "nowhere.png");
    talvi::setImageFileLoader(nullptr);
    std::string error;
    EXPECT_TRUE(talvi::loadImageFile("nowhere.png", &error).empty());
    EXPECT_NE(error.find("cannot open nowhere.png"), std::string::npos) << error;
}

TEST(PixelBuffer, AdoptsCopiesAndGrows) {
    auto* block = static_cast<uint8_t*>(std::malloc(4));
    std::memcpy(block, "\x01\x02\x03\x04", 4);
    auto a = talvi::PixelBuffer::adopt(block, 4);
    talvi::PixelBuffer b = a; // a copy of its own
    b[0] = 9;
    EXPECT_EQ(a[0], 1);
    for (int i = 0; i < 100; ++i)
        b.push_back(uint8_t(i));
    // 4 copied bytes plus 100 pushed; index 103 holds the last one pushed, 99.
    EXPECT_EQ(b.size(), 104u);
    EXPECT_EQ(b[103], 99);
    b.assign(3, 7);
    EXPECT_EQ(b, (talvi::PixelBuffer{7, 7, 7}));
    talvi::PixelBuffer moved = std::move(a);
    EXPECT_EQ(moved, (talvi::PixelBuffer{1, 2, 3, 4}));
    moved.clear();
    moved.shrink_to_fit();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.data(), nullptr);
}
