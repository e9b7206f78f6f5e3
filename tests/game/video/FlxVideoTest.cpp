// Cut-scenes through the real video library, decoding the pack's video headless into the bitmap with
// the library's silent audio output.
#include "cutscenes/FlxVideo.h"
#include "GameState.h"
#include "HeadlessGame.h"
#include "vlc/VlcBitmap.h"
#include "vlc/VlcNativePlayer.h"

#include "engine/core/FlxState.h"
#include "engine/display/BitmapData.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

// Gives each test a game with an empty state, run from the game folder, and records the trace
// lines. Game time is stepped per frame while the video library works in real time, so tests wait
// through runUntil instead of counting frames.
class VideoTest : public ::testing::Test {
  public:
    void SetUp() override {
        talvi::test::resetGameState();
        // Saved before the change, because the working directory belongs to the whole process and
        // later tests rely on it.
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(TALVI_GAME_DIR);
        VlcBitmap::instanceArguments = {"--aout=adummy", "--quiet", "--no-video-title-show"};
        talvi::setTraceSink([this](const std::string& line) {
            // The same mutex guards the reads in traced(), so a line may arrive from another
            // thread while a test searches.
            std::lock_guard lock(m_);
            traces_.push_back(line);
        });
        game_ = std::make_unique<talvi::test::HeadlessGame>([] { return std::make_shared<FlxState>(); });
        game_->frame();
    }
    void TearDown() override {
        // A test that stopped early can leave its video playing in this static. It is ended and
        // taken off the stage while the game still exists.
        if (FlxVideo::vlcBitmap) {
            FlxVideo::vlcBitmap->dispose();
            VlcBitmap::removeFromStage(FlxVideo::vlcBitmap);
        }
        FlxVideo::vlcBitmap = nullptr;
        game_.reset();
        // The sink captured this fixture, so it must go before the fixture does.
        talvi::setTraceSink(nullptr);
        std::filesystem::current_path(oldDir_);
        FlxG::sound.volume = 1;
        FlxG::sound.muted = false;
    }
    // Frames with a little real time each, so the library's threads get on, until `done` (at most 20 s).
    template <class F> bool runUntil(F done) {
        // The limit is measured on the real clock, as simulated time says nothing about how far
        // decoding has got.
        auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            // The frame comes before the question, so a condition that is true from the start
            // still runs exactly one frame. The tests use that to step once.
            game_->frame();
            if (done()) return true;
            std::this_thread::sleep_for(4ms);
        }
        return false;
    }
    bool traced(const std::string& part) {
        std::lock_guard lock(m_);
        for (auto& t : traces_)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // True when the bitmap holds an opaque picture that is not all black.
    static bool opaquePicture(VlcBitmap& b) {
        if (!b.bitmapData || !b.bitmapData->hasPixels()) return false;
        auto& px = b.bitmapData->rgba();
        bool lit = false;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            // One pixel that is not fully opaque rejects the picture, while a single pixel with
            // some colour is enough for lit.
            if (px[i + 3] != 255) return false;
            lit = lit || px[i] || px[i + 1] || px[i + 2];
        }
        return lit;
    }

  private:
    std::unique_ptr<talvi::test::HeadlessGame> game_;
    std::filesystem::path oldDir_;
    std::mutex m_;
    std::vector<std::string> traces_;
};

TEST_F(VideoTest, ThePacksVideoPlaysToItsEndWithAPause) {
    ASSERT_TRUE(std::filesystem::exists("assets/videos/talviIntro.mp4"));
    int finished = 0;
    {
        // The object dies at the closing brace while the callback fires much later, so the
        // callback has to be kept somewhere that outlives it. The counter it captures lives until
        // the test ends.
        FlxVideo video("assets/videos/talviIntro.mp4");
        video.finishCallback = [&] { ++finished; };
    } // the playback does not depend on the object
    // This own reference keeps the bitmap readable after the playback has finished and been
    // disposed.
    auto bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(VlcBitmap::onStage(*bitmap));
    // Before any picture has been awaited the bitmap already has the view's 1280 by 720, not the
    // 640 by 360 of the clip checked below.
    EXPECT_EQ(bitmap->getHeight(), 720);
    EXPECT_NEAR(bitmap->getWidth(), 1280, 1e-6);

    ASSERT_TRUE(runUntil([&] { return opaquePicture(*bitmap); })) << "a picture reaches the bitmap";
    EXPECT_TRUE(bitmap->initComplete);
    EXPECT_EQ(bitmap->videoWidth, 640);
    EXPECT_EQ(bitmap->videoHeight, 360);
    // The library's silent output keeps no volume of its own: what the bitmap asks for is checked.
    ASSERT_TRUE(bitmap->native());
    EXPECT_EQ(bitmap->native()->requestedVolume, 100) << "master volume 1 gives full volume once started";
    FlxG::sound.volume = 0.5;
    // One frame is needed for a changed master volume to reach the player: 0.5 / 2 + 0.5 = 0.75,
    // asked for as 75.
    runUntil([] { return true; });
    EXPECT_EQ(bitmap->native()->requestedVolume, 75);
    FlxG::sound.muted = true;
    runUntil([] { return true; });
    EXPECT_EQ(bitmap->native()->requestedVolume, 0);
    // The game is still muted and no frame runs in between, so this shows that setting the field
    // reaches the player directly, with 3 cut down to 100.
    bitmap->setVolumeField(3);
    EXPECT_EQ(bitmap->native()->requestedVolume, 100) << "at most 100";
    FlxG::sound.muted = false;

    FlxVideo::onFocusLost();
    EXPECT_FALSE(bitmap->isPlaying);
    // The version stands for the copied pictures: if it is unchanged after twenty frames, no new
    // pixels came in.
    uint64_t frozen = bitmap->bitmapData->version();
    for (int i = 0; i < 20; ++i)
        runUntil([] { return true; });
    EXPECT_EQ(bitmap->bitmapData->version(), frozen) << "nothing is copied while paused";
    EXPECT_EQ(finished, 0);
    FlxVideo::onFocus();
    EXPECT_TRUE(bitmap->isPlaying);
    EXPECT_TRUE(runUntil([&] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(VlcBitmap::onStage(*bitmap));
    EXPECT_FALSE(bitmap->native()) << "released";
    // Ten more frames give a second finish call the chance to show up.
    for (int i = 0; i < 10; ++i)
        runUntil([] { return true; });
    EXPECT_EQ(finished, 1);
    FlxVideo::onFocusLost(); // a finished bitmap only flips its state
    EXPECT_FALSE(bitmap->isPlaying);
    FlxVideo::onFocus();
    EXPECT_TRUE(bitmap->isPlaying);
}

TEST_F(VideoTest, AMissingFileEndsOnceThroughTheErrorPath) {
    int finished = 0;
    // A missing file does not fail in the constructor; it is reported during later frames and ends
    // in the same callback as a normal finish, so the game can move on.
    FlxVideo video("assets/videos/nothing-here.mp4");
    video.finishCallback = [&] { ++finished; };
    auto bitmap = FlxVideo::vlcBitmap;
    EXPECT_TRUE(runUntil([&] { return finished > 0; }));
    for (int i = 0; i < 10; ++i)
        runUntil([] { return true; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(traced("VLC ERROR - File not found?"));
    // traced() searches one entry at a time, so both lines of this message must arrive in a single
    // trace call.
    EXPECT_TRUE(traced("An error has occured while trying to load the video.\n"
                       "Please, check if the file you're loading exists."));
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(VlcBitmap::onStage(*bitmap));
    EXPECT_FALSE(bitmap->isPlaying);
}

TEST_F(VideoTest, NoFinishCallbackIsNoCrash) {
    { FlxVideo video("assets/videos/nothing-here.mp4"); }
    auto bitmap = FlxVideo::vlcBitmap;
    // With no callback to count, the disposed flag is the sign that the failed playback was wound
    // up.
    EXPECT_TRUE(runUntil([&] { return bitmap->isDisposed; }));
}

TEST_F(VideoTest, BeforeTheStageOnlyTheValueIsKept) {
    VlcBitmap b;
    // Nothing put this bitmap on the stage, so it has no player: the field keeps 2 as given, while
    // getVolume, which asks the player, stays 0.
    b.setVolumeField(2);
    EXPECT_EQ(b.getVolumeField(), 2);
    EXPECT_EQ(b.getVolume(), 0);
    EXPECT_EQ(b.getTime(), 0);
    EXPECT_EQ(b.getFPS(), 0);
    b.play(std::string("assets/videos/talviIntro.mp4"));
    EXPECT_TRUE(traced("not on the stage"));
    // Controls without a player must do nothing, and dispose must still mark the bitmap.
    b.pause();
    b.resume();
    b.stop();
    b.dispose();
    EXPECT_TRUE(b.isDisposed);
}

TEST(VideoRules, VolumeFollowsTheGame) {
    struct Case {
        double master;
        bool muted;
        double volume;
    } cases[] = {{1, false, 1},    {0.5, false, 0.75}, {0.1, false, 0.55},
                 {0.01, false, 0}, {0, false, 0},      {1, true, 0}};
    // An audible master volume maps to master / 2 + 0.5, so 0.1 gives 0.55. A very low one such as
    // 0.01 gives 0 instead of about half, and muting wins over any level.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FlxVideo::volumeFor(c.master, c.muted), c.volume) << c.master << " " << c.muted;
}

TEST(VideoRules, LocationsOfFileNames) {
    std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string name, location;
    } cases[] = {
        {"assets/videos/intro.mp4", cwd + "/assets/videos/intro.mp4"},
        {"C:/videos/intro.mp4", "C:/videos/intro.mp4"},
        {"file:///srv/intro.mp4", "file:///srv/intro.mp4"},
        {"https://example.org/intro.mp4", "https://example.org/intro.mp4"},
    };
    // A relative name is placed under the current directory, while names with a drive letter or a
    // scheme pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(FlxVideo::checkFile(c.name), c.location) << c.name;
}
