// The pack's first story song run headless with the real video library: its song script holds the
// countdown for the cutscene video, then for the dialogue box, which Accept presses close.
#include "PlayHarness.h"

#include "HeadlessGame.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/FlxVideo.h"
#include "play/PlayState.h"
#include "shell/Paths.h"
#include "vlc/VlcBitmap.h"

#include "engine/core/FlxG.h"
#include "engine/input/FlxKey.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using talvi::test::PlayHarness;

namespace {
class StoryIntro : public ::testing::Test {
  public:
    void SetUp() override {
        VlcBitmap::instanceArguments = {"--aout=adummy", "--quiet", "--no-video-title-show"};
        FlxVideo::vlcBitmap = nullptr;
        alerts_ = std::make_shared<talvi::RecordingAlertService>();
        talvi::AlertService::install(alerts_);
        talvi::setTraceSink([this](const std::string& line) {
            std::lock_guard lock(m_);
            traces_.push_back(line);
        });
    }
    void TearDown() override {
        if (FlxVideo::vlcBitmap) {
            FlxVideo::vlcBitmap->dispose();
            VlcBitmap::removeFromStage(FlxVideo::vlcBitmap);
        }
        FlxVideo::vlcBitmap = nullptr;
        talvi::setTraceSink(nullptr);
        talvi::AlertService::install(nullptr);
    }
    // Frames with a little real time each, so the library's threads get on, until `done` (at most 30 s).
    template <class F> bool runUntil(PlayHarness& h, F done) {
        auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            h.frame();
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    bool traced(const std::string& part) {
        std::lock_guard lock(m_);
        for (const auto& t : traces_)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<talvi::RecordingAlertService> alerts_;

  private:
    std::mutex m_;
    std::vector<std::string> traces_;
};

std::shared_ptr<DialogueBoxTalvi> boxOf(const PlayState& play) {
    for (const auto& m : play.members)
        if (auto box = std::dynamic_pointer_cast<DialogueBoxTalvi>(m)) return box;
    return nullptr;
}
} // namespace

TEST_F(StoryIntro, SidestepPlaysItsVideoThenItsDialogueThenCountsDown) {
    PlayHarness h;
    PlayState::isStoryMode = true;
    PlayState::seenCutscene = false;
    h.useSong("sidestep");
    auto play = h.start();
    ASSERT_TRUE(play);
    ASSERT_EQ(play->luaArray.size(), 1u) << "the song's own script";

    // The script stopped the countdown and started the cutscene.
    EXPECT_FALSE(play->startedCountdown);
    EXPECT_TRUE(play->inCutscene);
    auto bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(VlcBitmap::onStage(*bitmap));
    EXPECT_FALSE(boxOf(*play));

    // The video plays to its end; only then is the dialogue opened, with its music.
    ASSERT_TRUE(runUntil(h, [&] { return boxOf(*play) != nullptr; }));
    auto box = boxOf(*play);
    EXPECT_TRUE(bitmap->initComplete) << "the video really played";
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(traced("VLC ERROR"));
    EXPECT_FALSE(play->startedCountdown);
    EXPECT_TRUE(play->inCutscene);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    FlxSound lunch;
    lunch.loadEmbedded(Paths::music("Hot_Lunch"));
    EXPECT_GT(lunch.length(), 0);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->length(), lunch.length());

    // Accept presses read the lines and close the box; the countdown follows.
    int presses = 0;
    for (; presses < 40 && !play->startedCountdown; ++presses) {
        for (bool down : {true, false}) {
            h.game().game().injectEvent(
                talvi::makeKeyEvent(FlxKey::ENTER, down, uint32_t(h.game().game().ticks())));
            h.frame();
        }
        for (int i = 0; i < 45 && !play->startedCountdown; ++i)
            h.frame();
    }
    EXPECT_TRUE(play->startedCountdown);
    EXPECT_GE(presses, 3) << "one press per line of the file";
    EXPECT_FALSE(box->exists) << "the box is gone";
    EXPECT_TRUE(play->startingSong);
    EXPECT_TRUE(alerts_->alerts.empty());
    EXPECT_FALSE(traced("Error"));
}
