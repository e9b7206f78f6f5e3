#include "HeadlessGame.h"
#include "SoundTestSupport.h"
#include "engine/core/EngineHooks.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/OpenALBackend.h"

#include <gtest/gtest.h>

using talvi::OpenALBackend;
using talvi::test::HeadlessGame;

namespace {

// Sounds on an OpenAL loopback device that renders in step with the simulated clock, 441 frames
// (10 ms) per update: sample-exact and without waiting in real time.
class OpenAL : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto backend = OpenALBackend::openLoopback(44100, &error);
        if (!backend) GTEST_SKIP() << error;
        device = backend.get();
        talvi::AudioBackend::install(std::move(backend));
        game = std::make_unique<HeadlessGame>(nullptr, 100);
        game->frame();
    }
    void TearDown() override {
        FlxG::sound.destroy(true);
        game.reset();
        talvi::AudioBackend::reset();
    }
    // One update, then the device mixes the 10 ms that the update covered.
    void frame() {
        game->frame();
        device->render(441);
    }
    std::shared_ptr<FlxSound> make(double seconds, bool looped = false) {
        return FlxG::sound.load(soundtest::buffer(seconds), 1, looped);
    }
    OpenALBackend* device = nullptr;
    std::unique_ptr<HeadlessGame> game;
};

} // namespace

TEST_F(OpenAL, TimeTracksTheDeviceAndNeverRunsBackwards) {
    auto s = make(2.0);
    s->play();
    double prev = 0;
    for (int i = 0; i < 100; ++i) {
        frame();
        double t = s->getTime();
        ASSERT_GE(t, prev);
        prev = t;
    }
    EXPECT_NEAR(s->getTime(), 1000, 11);
    s->pause();
    double held = s->getTime();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_DOUBLE_EQ(s->getTime(), held);
    s->setTime(1500);
    s->resume();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(s->getTime(), 1600, 11);
}

TEST_F(OpenAL, EndAndLoopsComplete) {
    int ends = 0, loops = 0;
    auto once = make(0.3);
    once->onComplete = [&] { ++ends; };
    auto looped = make(0.3, true);
    looped->onComplete = [&] { ++loops; };
    once->play();
    looped->play();
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(once->playing());
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(looped->playing());
}

// Sounds started in the same update start in the same mix, so they stay together.
TEST_F(OpenAL, SoundsStartedTogetherStayTogether) {
    auto inst = make(5), voices = make(5);
    game->clock().advance(0.01);
    talvi::engineHooks().frameStart.run();
    inst->play();
    device->render(100); // the mixer runs while the update is still busy
    voices->play();
    talvi::engineHooks().postUpdate.run(0.01);
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_NEAR(inst->getTime(), voices->getTime(), 1e-9);
}

// Read once per frame while the device mixes 1024 frames at a time on its own schedule: with the
// device clock the time sits on the device position; without it, the estimate stays close.
TEST_F(OpenAL, TimeSitsOnTheDevicePositionAtGameFrameRates) {
    ASSERT_TRUE(device->deviceClock());
    struct Case {
        bool deviceClock;
        double readsPerSecond, limitMs;
    };
    const Case cases[] = {{true, 30, 0.5}, {true, 144, 0.5}, {false, 30, 3}, {false, 144, 1}};
    for (const auto& c : cases) {
        device->useDeviceClock(c.deviceClock);
        const double period = 1024.0 / 44100;
        double t0 = game->clock().now(), nextMix = t0, mixedAt = t0, prev = 0, worst = 0;
        int64_t mixed = 0;
        auto s = make(30);
        for (long k = 0; k < long(20 * c.readsPerSecond); ++k) {
            double t = t0 + 0.0137 + k / c.readsPerSecond;
            while (nextMix <= t) {
                game->clock().set(nextMix);
                device->render(1024);
                if (k > 0) mixed += 1024;
                mixedAt = nextMix;
                nextMix += period;
            }
            game->clock().set(t);
            if (k == 0) s->play();
            double shown = s->getTime();
            ASSERT_GE(shown, prev) << c.deviceClock << " " << c.readsPerSecond;
            prev = shown;
            double truth = (double(mixed) / 44100 + (t - mixedAt)) * 1000;
            if (t - t0 > 5) worst = std::max(worst, std::abs(shown - truth));
        }
        EXPECT_LT(worst, c.limitMs) << c.deviceClock << " " << c.readsPerSecond;
        s->destroy();
    }
}

// Frames that always read a position long after a mix: the gap to the last mix is learned only from
// readings sampled between the frames (the real device's thread does this every millisecond).
TEST_F(OpenAL, DeviceClockSampledBetweenFramesPlacesTheTime) {
    ASSERT_TRUE(device->deviceClock());
    struct Case {
        bool sampled;
        double minErrorMs, maxErrorMs;
    };
    const Case cases[] = {{true, 0, 0.05}, {false, 7, 9}};
    for (const auto& c : cases) {
        double t0 = game->clock().now(), mixedAt = t0, worst = 0;
        int64_t mixed = 0;
        auto s = make(10);
        s->play();
        for (int k = 0; k < 300; ++k) {
            mixedAt = t0 + k * 0.01;
            game->clock().set(mixedAt);
            device->render(441);
            mixed += 441;
            if (c.sampled) device->sampleDeviceClock();
            game->clock().set(mixedAt + 0.008);
            double truth = (double(mixed) / 44100 + 0.008) * 1000;
            double shown = s->getTime();
            if (k > 100) worst = std::max(worst, std::abs(shown - truth));
        }
        EXPECT_GE(worst, c.minErrorMs) << c.sampled;
        EXPECT_LE(worst, c.maxErrorMs) << c.sampled;
        s->destroy();
        // The next case starts on a device whose mapping knows nothing yet.
        talvi::AudioBackend::reset();
        auto fresh = OpenALBackend::openLoopback(44100);
        device = fresh.get();
        talvi::AudioBackend::install(std::move(fresh));
    }
}

// Pan leans the mix to one side for mono and for stereo buffers alike (OpenAL places only mono
// sources by position; stereo ones are placed by their channel angles).
TEST_F(OpenAL, PanLeansTheMixToOneSide) {
    struct Case {
        int channels;
        double pan;
        bool louderLeft;
    };
    const Case cases[] = {{1, -0.8, true}, {1, 0.8, false}, {2, -0.8, true}, {2, 0.8, false}};
    for (const auto& c : cases) {
        auto b = std::make_shared<talvi::SoundBuffer>();
        b->channels = c.channels;
        b->samples.resize(size_t(44100) * c.channels);
        for (size_t i = 0; i < b->samples.size(); ++i)
            b->samples[i] = int16_t((i / c.channels) % 100 < 50 ? 8000 : -8000);
        auto s = FlxG::sound.load(std::shared_ptr<const talvi::SoundBuffer>(b));
        s->setPan(c.pan);
        s->play();
        std::vector<int16_t> out(4410 * 2);
        frame();
        device->render(4410, out.data());
        double left = 0, right = 0;
        for (size_t f = 0; f < 4410; ++f) {
            left += std::abs(double(out[f * 2]));
            right += std::abs(double(out[f * 2 + 1]));
        }
        EXPECT_GT(left + right, 0) << c.channels << " " << c.pan;
        EXPECT_EQ(left > right * 1.2, c.louderLeft)
            << c.channels << " " << c.pan << ": " << left << " " << right;
        EXPECT_EQ(right > left * 1.2, !c.louderLeft) << c.channels << " " << c.pan;
        s->destroy();
    }
    EXPECT_DOUBLE_EQ(FlxSound().getPan(), 0);
    FlxSound clamped;
    clamped.setPan(-3);
    EXPECT_DOUBLE_EQ(clamped.getPan(), -1);
}
