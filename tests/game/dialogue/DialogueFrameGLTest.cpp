// One frame of the JSON dialogue box on SDL's offscreen GL driver: the bubble and the speaker's
// portrait show over the veil (a loose check by regions).
#include "GameState.h"
#include "OffscreenScene.h"
#include "app/ManifestResources.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/DialogueCharacter.h"

#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using talvi::Dynamic;

class DialogueFrameGL : public ::testing::Test, protected talvi::test::OffscreenScene {
  protected:
    // Creating the libraries needs the offscreen GL context, so open() comes first. The old folder
    // is stored before the skip because gtest runs TearDown even for a skipped test.
    void SetUp() override {
        talvi::test::resetGameState();
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(TALVI_GAME_DIR);
        std::string why;
        if (!open("dialogue test", why)) GTEST_SKIP() << why;
        talvi::Assets::reset();
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
    }
    void TearDown() override {
        if (HasFailure() && !pixels.empty())
            ADD_FAILURE() << "frame written to " << keepFrame("dialogue-box");
        close();
        talvi::Assets::reset();
        std::filesystem::current_path(oldDir_);
        talvi::test::resetGameState();
    }
    // Pixels of the region whose colour is far from `ref`.
    int differing(int x0, int y0, int x1, int y1, talvi::test::Rgb ref) const {
        int n = 0;
        // Sampling every second pixel both ways counts about a quarter of the region; x1 and y1
        // are excluded.
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                auto c = at(x, y);
                // The three channel differences are added up: 20 on each makes 60 and is not
                // counted, 21 on each makes 63 and is.
                if (std::abs(c.r - ref.r) + std::abs(c.g - ref.g) + std::abs(c.b - ref.b) > 60) ++n;
            }
        return n;
    }
    std::filesystem::path oldDir_;
};

TEST_F(DialogueFrameGL, BubbleAndPortraitShowOverTheVeil) {
    Dynamic line =
        Dynamic::object({{"portrait", "bf"}, {"expression", "talk"}, {"text", "Hello"}, {"speed", 0}});
    auto box = std::make_shared<DialogueBoxTalvi>(Dynamic::object({{"dialogue", Dynamic::array({line})}}));
    // One and a half seconds of updates at 60 per second, run before the single drawn frame.
    for (int i = 0; i < 90; ++i)
        box->update(1.0 / 60);
    frame({box});
    // A corner pixel, outside both regions measured below, gives the reference colour.
    auto veil = at(4, 4);
    EXPECT_GT(veil.r, 60) << "the white veil at half";
    auto& speaker = *box->arrayCharacters[0];
    int px0 = int(speaker.x) + 10, py0 = int(speaker.y) + 10;
    // The region stops at y 360, above the bubble's region that begins at 420, so the bubble
    // cannot pass for the portrait.
    int portrait = differing(px0, py0, px0 + int(speaker.width) - 20, std::min(py0 + 250, 360), veil);
    int bubble = differing(120, 420, 1100, 640, veil);
    EXPECT_GT(portrait, 500) << "the portrait";
    EXPECT_GT(bubble, 2000) << "the bubble";
}
