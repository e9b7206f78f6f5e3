// The video layer on SDL's offscreen GL driver: a playing cut-scene covers the game view with its
// picture, drawn after the cameras.
#include "GameState.h"
#include "OffscreenScene.h"
#include "cutscenes/FlxVideo.h"
#include "vlc/VlcBitmap.h"

#include "engine/display/BitmapData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

class VideoLayerGL : public ::testing::Test, protected talvi::test::OffscreenScene {
  protected:
    void SetUp() override {
        talvi::test::resetGameState();
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(TALVI_GAME_DIR);
        VlcBitmap::instanceArguments = {"--aout=adummy", "--quiet"};
        std::string why;
        if (!open("video test", why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        if (!pixels.empty()) keepFrame("video-layer");
        if (FlxVideo::vlcBitmap) {
            FlxVideo::vlcBitmap->dispose();
            VlcBitmap::removeFromStage(FlxVideo::vlcBitmap);
            FlxVideo::vlcBitmap = nullptr;
        }
        close();
        std::filesystem::current_path(oldDir_);
    }
    std::filesystem::path oldDir_;
};

TEST_F(VideoLayerGL, APictureCoversTheGameView) {
    FlxVideo video("assets/videos/talviIntro.mp4");
    auto bitmap = FlxVideo::vlcBitmap;
    auto until = std::chrono::steady_clock::now() + 20s;
    auto lit = [&] {
        if (!bitmap->bitmapData || !bitmap->bitmapData->hasPixels()) return false;
        auto& px = bitmap->bitmapData->rgba();
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] + px[i + 1] + px[i + 2] > 90) return true;
        return false;
    };
    while (std::chrono::steady_clock::now() < until && !lit()) {
        bitmap->vLoop();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(lit()) << "a picture reached the bitmap";
    auto& r = talvi::Application::current()->renderer();
    r.beginFrame(FlxG::width, FlxG::height, 0xFF000000);
    VlcBitmap::drawStage();
    r.endFrame();
    pixels = r.readPixels(w, h);
    // Lit pixels across the whole view: the picture is stretched over 1280 by 720.
    int shown = 0, blue = 0, total = 0;
    for (int y = 10; y < h; y += 40)
        for (int x = 10; x < w; x += 40) {
            auto c = at(x, y);
            ++total;
            if (c.r + c.g + c.b > 30) ++shown;
            if (c.b > c.r + 40) ++blue;
        }
    EXPECT_GT(shown, total / 2);
    // The pack's video is a night sky: blue in the right channel (the library's bytes are B, G, R).
    EXPECT_GT(blue, total / 2);
    auto corner = at(w - 5, h - 5);
    EXPECT_GT(corner.r + corner.g + corner.b, 0) << "the far corner is covered too";
}
