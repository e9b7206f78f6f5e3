#include "engine/gfx/ImagePrefetch.h"
#include "engine/gfx/Image.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {
std::string tempFile(const std::string& name) {
    std::string dir = ::testing::TempDir() + "/prefetch-images";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

talvi::Image filled(int w, int h, uint8_t seed) {
    talvi::Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); ++i)
        img.rgba[i] = uint8_t(i * 7 + seed);
    return img;
}

std::string writeImage(const std::string& name, const talvi::Image& img) {
    std::string path = tempFile(name);
    EXPECT_TRUE(talvi::writePng(path, img));
    return path;
}

std::string writeBytes(const std::string& name, const std::string& bytes) {
    std::string path = tempFile(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// What loading gives: the picture, or the reason it could not be had.
struct Loaded {
    talvi::Image image;
    std::string error;
};
Loaded load(const std::string& path) {
    Loaded l;
    l.image = talvi::loadImageFile(path, &l.error);
    return l;
}
} // namespace

// Each way a file can be: a load after a prefetch sees what a load without one sees, and takes the
// request (none is left behind).
TEST(ImagePrefetch, ALoadAfterAPrefetchGivesWhatALoadWithoutOneGives) {
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"a picture", writeImage("picture.png", filled(37, 21, 3))},
        {"a larger one", writeImage("large.png", filled(300, 200, 9))},
        {"bytes that are no picture", writeBytes("broken.png", "not a picture at all")},
        {"a file that is not there", tempFile("missing.png")},
    };
    for (const auto& c : cases) {
        const Loaded direct = load(c.path);
        talvi::prefetchImageFiles({c.path});
        // Taken whether or not a decoding thread got to it first.
        if (c.path.find("large") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Loaded ahead = load(c.path);
        EXPECT_EQ(ahead.image.width, direct.image.width) << c.what;
        EXPECT_EQ(ahead.image.height, direct.image.height) << c.what;
        EXPECT_TRUE(ahead.image.rgba == direct.image.rgba) << c.what;
        EXPECT_EQ(ahead.error, direct.error) << c.what;
        EXPECT_EQ(talvi::prefetchedImageCount(), 0u) << c.what;
    }
}

TEST(ImagePrefetch, AFileChangedSinceTheRequestIsDecodedAgain) {
    const std::string path = writeImage("changing.png", filled(8, 8, 1));
    talvi::prefetchImageFiles({path});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const talvi::Image now = filled(16, 4, 5);
    writeImage("changing.png", now);
    const Loaded l = load(path);
    EXPECT_EQ(l.image.width, 16);
    EXPECT_TRUE(l.image.rgba == now.rgba);
}

TEST(ImagePrefetch, DroppedRequestsAreNotTakenAndTheFileLoadsAsUsual) {
    const std::string a = writeImage("drop-a.png", filled(64, 64, 2)),
                      b = writeImage("drop-b.png", filled(4, 4, 8));
    talvi::prefetchImageFiles({a, b, a});
    EXPECT_EQ(talvi::prefetchedImageCount(), 2u) << "one request per file";
    talvi::dropPrefetchedImages();
    EXPECT_EQ(talvi::prefetchedImageCount(), 0u);
    EXPECT_EQ(load(a).image.width, 64);
}

// Premultiplied exactly as c × a / 255 rounded, for every colour value at every alpha, whatever the
// buffer's length (the fast body takes four pixels at a time, the rest one by one).
TEST(ImagePremultiply, EveryChannelValueAtEveryAlphaRoundsToNearest) {
    for (size_t extra : {0u, 1u, 3u}) {
        std::vector<uint8_t> px;
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned c = 0; c < 256; ++c)
                px.insert(px.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5A), uint8_t(a)});
        for (size_t i = 0; i < extra; ++i)
            px.insert(px.end(), {200, 100, 50, uint8_t(128 + i)});
        const std::vector<uint8_t> straight = px;
        talvi::premultiply(px);
        for (size_t i = 0; i < px.size(); i += 4) {
            const unsigned a = straight[i + 3];
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(px[i + k], (straight[i + k] * a + 127) / 255)
                    << "value " << int(straight[i + k]) << " alpha " << a;
            ASSERT_EQ(px[i + 3], a);
        }
    }
}

// A loader that throws on a decoding thread (out of memory, a test's own) does not end the process:
// the caller decodes the file again itself.
TEST(ImagePrefetch, AThrowOnADecodingThreadLeavesTheFileToTheCaller) {
    static std::thread::id caller;
    caller = std::this_thread::get_id();
    talvi::setImageFileLoader([](const std::string&, std::string*) {
        if (std::this_thread::get_id() != caller) throw std::runtime_error("no memory for it");
        return talvi::Image{1, 1, {1, 2, 3, 4}};
    });
    const std::string path = writeImage("throwing.png", filled(2, 2, 0));
    talvi::prefetchImageFiles({path});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Loaded l = load(path);
    talvi::setImageFileLoader(nullptr);
    EXPECT_TRUE(l.image.rgba == (talvi::PixelBuffer{1, 2, 3, 4}));
    EXPECT_EQ(talvi::prefetchedImageCount(), 0u);
}
