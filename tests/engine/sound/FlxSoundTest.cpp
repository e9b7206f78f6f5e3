/*
 * Plays sounds on a silent backend whose time is a simulated clock, so positions can be compared
 * to a fraction of a millisecond. Time moves in two ways: wait() advances the clock alone, which
 * is enough for positions, while frames() runs whole updates of 10 ms, in which ends are reported
 * and fades move. Sounds give and take milliseconds, but the clock, fade lengths and make() use
 * seconds. FlxG::sound is static and outlives each game, so what a test changes there has to be
 * put back, by TearDown or by the test itself.
 */
#include "engine/sound/FlxSound.h"
#include "HeadlessGame.h"
#include "SoundTestSupport.h"
#include "engine/core/EngineHooks.h"
#include "engine/dyn/Reflect.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/FlxSoundGroup.h"
#include "engine/sound/SoundCache.h"
#include "engine/sound/SoundTypes.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTweenManager.h"

#include <SDL_events.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using talvi::test::HeadlessGame;

namespace {

// Sounds on the silent backend, on the simulated clock of a headless game at 100 updates a second.
class Sounds : public ::testing::Test {
  protected:
    void SetUp() override {
        talvi::AudioBackend::reset();
        game = std::make_unique<HeadlessGame>(nullptr, 100);
        game->frame();
    }
    // The sounds go while the game is still there, then the game, then the backend. Volume and
    // mute are static and would carry over: after TrayKeys the master volume stands at 0.5.
    void TearDown() override {
        FlxG::sound.destroy(true);
        FlxG::sound.volume = 1;
        FlxG::sound.muted = false;
        game.reset();
        talvi::AudioBackend::reset();
    }
    // Advances the clock without running the engine's update.
    void wait(double s) { game->clock().advance(s); }
    // The sound comes back stopped. It is listed by hand because it is built directly and not by
    // FlxG::sound.play(), which lists its own.
    std::shared_ptr<FlxSound> make(double seconds, bool looped = false) {
        auto s = std::make_shared<FlxSound>();
        s->loadEmbedded(soundtest::buffer(seconds), looped);
        FlxG::sound.list.add(s);
        return s;
    }
    std::unique_ptr<HeadlessGame> game;
};

} // namespace

TEST_F(Sounds, TimeFollowsTheClock) {
    auto s = make(2.0);
    EXPECT_DOUBLE_EQ(s->length(), 2000);
    EXPECT_FALSE(s->playing());
    s->play();
    EXPECT_TRUE(s->playing());
    wait(0.25);
    EXPECT_NEAR(s->getTime(), 250, 0.05);
    s->pause();
    wait(1);
    EXPECT_NEAR(s->getTime(), 250, 0.05);
    EXPECT_FALSE(s->playing());
    s->resume();
    wait(0.5);
    EXPECT_NEAR(s->getTime(), 750, 0.05);
    s->play(); // already playing: goes on
    EXPECT_NEAR(s->getTime(), 750, 0.05);
    s->play(true, 100); // forced: starts over at the given time
    wait(0.1);
    EXPECT_NEAR(s->getTime(), 200, 0.05);
    s->stop();
    EXPECT_EQ(s->getTime(), 0);
    EXPECT_FALSE(s->playing());
}

TEST_F(Sounds, SeekWhilePlayingAndWhilePaused) {
    auto s = make(3.0);
    s->play();
    wait(0.5);
    s->setTime(2000);
    EXPECT_NEAR(s->getTime(), 2000, 0.05);
    wait(0.25);
    EXPECT_NEAR(s->getTime(), 2250, 0.05);
    s->pause();
    s->setTime(1500); // moves a paused sound and leaves it paused
    // Compared exactly, since a paused sound gives back the stored value and not one worked out
    // from the clock.
    EXPECT_DOUBLE_EQ(s->getTime(), 1500);
    wait(1);
    EXPECT_DOUBLE_EQ(s->getTime(), 1500);
    EXPECT_FALSE(s->playing());
    s->resume();
    wait(0.5);
    EXPECT_NEAR(s->getTime(), 2000, 0.05);
}

// A key press is judged at the position the sound had when the key went down, on the same clock.
TEST_F(Sounds, TimeAtAnEarlierMomentIsThePresentPositionMinusTheTimeSince) {
    auto s = make(3.0);
    double started = game->clock().now();
    s->play(false, 200);
    wait(0.5);
    double now = game->clock().now();
    struct Case {
        double at;       // application clock seconds
        double expected; // ms
    };
    // The sound started at 200 ms half a second ago and stands at 700. Results are held between
    // these two: 0.25 s before the start would come to -50 and gives 200, and 0.3 s ahead would
    // come to 1000 and gives 700.
    const Case cases[] = {
        {now, 700},            // the present
        {now - 0.1234, 576.6}, // a key event between two frames
        {started + 0.01, 210}, // just after the start
        {started - 0.25, 200}, // before it played: where it started
        {now + 0.3, 700},      // a moment not reached yet: the present
    };
    for (const auto& c : cases)
        EXPECT_NEAR(s->timeAt(c.at), c.expected, 0.05) << c.at - now;
    EXPECT_NEAR(s->getTime(), 700, 0.05);
}

TEST_F(Sounds, TimeAtNeverGoesBeforeTheLastSeekResumeOrLoop) {
    auto s = make(1.0, true);
    s->play();
    wait(0.3);
    double beforeSeek = game->clock().now() - 0.1;
    s->setTime(600);
    wait(0.05);
    // The sound is at 650 now and the moment lies 150 ms back, which would be 500, before the seek
    // target; the answer stops at 600.
    EXPECT_NEAR(s->timeAt(beforeSeek), 600, 0.05);
    EXPECT_NEAR(s->timeAt(game->clock().now() - 0.02), 630, 0.05);

    s->pause();
    double paused = s->getTime();
    wait(0.2);
    EXPECT_DOUBLE_EQ(s->timeAt(game->clock().now() - 0.1), paused); // paused: where it is kept
    s->resume();
    wait(0.1);
    EXPECT_NEAR(s->timeAt(game->clock().now() - 0.3), paused, 0.05);

    wait(0.4); // past the end: starts over
    EXPECT_NEAR(s->getTime(), 150, 0.05);
    // The present 150 ms minus 200 would be -50. The answer is 0 and not 950, so a moment before
    // the loop point is not carried back into the previous round.
    EXPECT_NEAR(s->timeAt(game->clock().now() - 0.2), 0, 0.05);

    s->stop();
    s->setTime(250);
    EXPECT_DOUBLE_EQ(s->timeAt(game->clock().now() - 1), 250); // not playing: the kept value
}

TEST_F(Sounds, OutOfRangeTimeIsKeptUntilPlayed) {
    int completed = 0;
    auto s = make(1.0);
    s->onComplete = [&] { ++completed; };
    // A sound that is not playing keeps the value as it is, past the end or below 0; play() is
    // what deals with the range.
    s->setTime(5000);
    EXPECT_DOUBLE_EQ(s->getTime(), 5000);
    s->setTime(-20);
    EXPECT_DOUBLE_EQ(s->getTime(), -20);
    s->play(false, 5000); // past the end: ends at the next update
    game->frame();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s->playing());
    s->play(false, -300); // before the start: from 0
    wait(0.1);
    EXPECT_NEAR(s->getTime(), 100, 0.05);
}

TEST_F(Sounds, EndCompletesOnceAndRewinds) {
    std::vector<std::string> seen;
    auto s = make(0.5);
    s->onComplete = [&] {
        seen.push_back("end playing=" + std::to_string(s->playing()) +
                       " time=" + std::to_string(int(s->getTime())));
    };
    s->play();
    // Half a second is 50 updates: no end may be reported after 49, and three more take it past.
    // The callback already finds the sound stopped and at 0.
    game->frames(49);
    EXPECT_TRUE(seen.empty());
    game->frames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"end playing=0 time=0"});
    game->frames(100);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(s->playing());
    EXPECT_FALSE(s->isDestroyed());
}

TEST_F(Sounds, LoopedSoundCompletesAtEveryLoopEnd) {
    int loops = 0;
    auto s = make(0.5, true);
    s->onComplete = [&] { ++loops; };
    s->play();
    // 51 updates are 510 ms, one end and 10 ms into the second round; 100 more make 1510 ms, with
    // ends at 500, 1000 and 1500.
    game->frames(51);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(s->playing());
    EXPECT_NEAR(s->getTime(), 10, 0.05);
    game->frames(100);
    EXPECT_EQ(loops, 3);
    EXPECT_NEAR(s->getTime(), 10, 0.05);
}

// The callback may pause and seek the sound; a looped sound starts over from the beginning all the same.
TEST_F(Sounds, LoopEndCallbackThatPausesStillStartsOver) {
    auto s = make(0.5, true);
    int ends = 0;
    // What the callback does to the sound is overruled when it returns: playback goes on from 0,
    // so 0.1 s later it stands at 100 and not at 300 or 400.
    s->onComplete = [&] {
        ++ends;
        s->pause();
        s->setTime(300);
    };
    s->play();
    game->frames(50); // the loop ends in the 50th update
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s->playing());
    wait(0.1);
    EXPECT_NEAR(s->getTime(), 100, 0.05);
}

TEST_F(Sounds, AutoDestroyedSoundsLeaveTheList) {
    int done = 0;
    auto s = FlxG::sound.play(soundtest::buffer(0.2), 1, false, nullptr, true, [&] { ++done; });
    auto kept = FlxG::sound.play(soundtest::buffer(0.2), 1, false, nullptr, false);
    EXPECT_EQ(FlxG::sound.list.length(), 2);
    game->frames(25);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(s->isDestroyed());
    EXPECT_FALSE(kept->isDestroyed());
    EXPECT_EQ(FlxG::sound.list.indexOf(s), -1);
    EXPECT_NE(FlxG::sound.list.indexOf(kept), -1);
}

// A completion callback that plays its own sound again keeps it alive.
TEST_F(Sounds, CallbackThatReplaysKeepsTheSound) {
    std::shared_ptr<FlxSound> s;
    int ends = 0;
    s = FlxG::sound.play(soundtest::buffer(0.2), 1, false, nullptr, true, [&] {
        // The first end plays again and spares the sound; the second does not, so it is destroyed
        // then. 50 updates cover both runs of 0.2 s.
        if (++ends < 2) s->play();
    });
    game->frames(50);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(s->isDestroyed());
}

TEST_F(Sounds, VolumeGroupMasterAndMute) {
    FlxSoundGroup group(0.5);
    auto s = make(1);
    s->setVolume(0.8);
    group.add(s);
    FlxG::sound.volume = 0.5;
    // 0.8 of its own times 0.5 of the group times 0.5 of the master is 0.2; out of the group it is
    // 0.4. Muting gives 0 and leaves the volumes as they were.
    EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.2);
    FlxG::sound.muted = true;
    EXPECT_DOUBLE_EQ(s->getActualVolume(), 0);
    FlxG::sound.muted = false;
    group.remove(s);
    EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.4);
    s->setVolume(3);
    EXPECT_DOUBLE_EQ(s->getVolume(), 1);
    s->setVolume(-1);
    EXPECT_DOUBLE_EQ(s->getVolume(), 0);
}

TEST_F(Sounds, TrayKeys) {
    auto& snd = FlxG::sound;
    EXPECT_TRUE(snd.handleKey(189)); // minus
    EXPECT_DOUBLE_EQ(snd.volume, 0.9);
    // Nine steps of 0.1 reach 0 from 0.9; the other three must not go below it.
    for (int i = 0; i < 12; ++i)
        snd.handleKey(109);
    EXPECT_DOUBLE_EQ(snd.volume, 0);
    EXPECT_TRUE(snd.handleKey(48));
    EXPECT_TRUE(snd.muted);
    EXPECT_TRUE(snd.handleKey(107)); // a volume key unmutes
    EXPECT_FALSE(snd.muted);
    // The key that unmuted also raised the volume to 0.1, so three more steps end at 0.4.
    for (int i = 0; i < 3; ++i)
        snd.handleKey(187);
    EXPECT_DOUBLE_EQ(snd.volume, 0.4);
    EXPECT_FALSE(snd.handleKey(65));

    auto saved = snd.volumeUpKeys;
    snd.volumeUpKeys = {65};
    snd.muteKeys.clear();
    EXPECT_TRUE(snd.handleKey(65));
    EXPECT_DOUBLE_EQ(snd.volume, 0.5);
    EXPECT_FALSE(snd.handleKey(187));
    EXPECT_FALSE(snd.handleKey(48));
    // TearDown does not set the key lists, so they are put back here for the tests that follow.
    snd.volumeUpKeys = saved;
    snd.muteKeys = {48, 96};
}

TEST_F(Sounds, FadesTweenTheVolumeAndCanBeCancelled) {
    auto s = make(10);
    s->fadeIn(1.0, 0, 1);
    EXPECT_TRUE(s->playing());
    game->frames(50);
    EXPECT_NEAR(s->getVolume(), 0.5, 0.011);
    s->fadeOut(0.5, 0.1); // replaces the fade in, from the present volume
    // Halfway from 0.5 to 0.1 after 25 of 50 updates is 0.3.
    game->frames(25);
    EXPECT_NEAR(s->getVolume(), 0.3, 0.011);
    ASSERT_NE(s->fadeTween, nullptr);
    s->fadeTween->cancel();
    game->frames(50);
    EXPECT_NEAR(s->getVolume(), 0.3, 0.011);
    bool done = false;
    s->fadeOut(0.2, 0, [&](FlxTween&) { done = true; });
    game->frames(25);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(s->getVolume(), 0);
    EXPECT_TRUE(s->playing()) << "a fade out leaves the sound playing";
    s->fadeIn(5);
    s->destroy(); // its fade goes with it
    EXPECT_EQ(FlxTween::globalManager.size(), 0u);
}

TEST_F(Sounds, MusicIsOneReusedPersistentTrack) {
    FlxG::sound.playMusic(soundtest::buffer(4), 0.6);
    auto first = FlxG::sound.music;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->playing());
    EXPECT_TRUE(first->looped);
    EXPECT_TRUE(first->persist);
    EXPECT_DOUBLE_EQ(first->getVolume(), 0.6);
    // Set only so that the next playMusic() can be seen to clear it.
    first->onComplete = [] {};
    wait(1);
    FlxG::sound.playMusic(soundtest::buffer(3), 1, false);
    EXPECT_EQ(FlxG::sound.music, first);
    EXPECT_FALSE(first->looped);
    EXPECT_FALSE(static_cast<bool>(first->onComplete));
    EXPECT_DOUBLE_EQ(first->length(), 3000);
    EXPECT_NEAR(first->getTime(), 0, 0.05);
}

TEST_F(Sounds, StateSwitchDestroysSoundsThatDoNotPersist) {
    FlxG::sound.playMusic(soundtest::buffer(4));
    auto plain = make(4), kept = make(4);
    kept->persist = true;
    plain->play();
    kept->play();
    FlxG::switchState(std::make_shared<FlxState>());
    game->frame();
    EXPECT_TRUE(plain->isDestroyed());
    EXPECT_FALSE(kept->isDestroyed());
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_EQ(FlxG::sound.list.indexOf(plain), -1);
}

TEST_F(Sounds, FocusLossPausesAndFocusGainResumes) {
    FlxG::sound.playMusic(soundtest::buffer(4));
    auto playing = make(4), paused = make(4);
    playing->play();
    paused->play();
    wait(0.5);
    paused->pause();
    talvi::engineHooks().focusLost.run();
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_FALSE(playing->playing());
    // The two seconds away must not move the position, which is still 500 ms after the return.
    wait(2);
    talvi::engineHooks().focusGained.run();
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_TRUE(playing->playing());
    EXPECT_FALSE(paused->playing()) << "a sound paused before stays paused";
    EXPECT_NEAR(playing->getTime(), 500, 0.05);
}

TEST_F(Sounds, MissingOrBrokenFileIsSilentAndTraced) {
    std::vector<std::string> lines;
    auto old = talvi::setTraceSink([&](const std::string& l) { lines.push_back(l); });
    auto s = FlxG::sound.play("no/such/sound.ogg");
    FlxG::sound.playMusic(std::string(TALVI_FIXTURES_DIR) + "/SoundTestSupport.h");
    // Put back before the first ASSERT, which may leave the test early while the sink still refers
    // to the local lines.
    talvi::setTraceSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("no/such/sound.ogg"), std::string::npos);
    // Both failures still leave a sound object behind, with no buffer and length 0, so the
    // controls can be called on it without a check.
    for (auto& snd : {s, FlxG::sound.music}) {
        EXPECT_FALSE(snd->playing());
        EXPECT_EQ(snd->buffer(), nullptr);
        EXPECT_EQ(snd->length(), 0);
        snd->setTime(100);
        snd->pause();
        snd->resume();
        snd->fadeOut(0.1);
        snd->stop();
    }
    game->frames(20);
    EXPECT_FALSE(FlxG::sound.music->playing());
}

TEST_F(Sounds, DestroyedSoundIgnoresEverything) {
    auto s = make(1);
    s->play();
    s->destroy();
    // A second destroy() must change nothing, and loading afterwards must not give the sound a
    // buffer again.
    s->destroy();
    s->play();
    s->setTime(300);
    s->fadeIn(1);
    s->loadEmbedded(soundtest::buffer(1));
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(s->buffer(), nullptr);
    game->frames(5);
}

TEST_F(Sounds, DecodedSamplesAreReachable) {
    auto buf = soundtest::buffer(0.5, 48000, 2);
    auto s = make(0.1);
    s->loadEmbedded(buf);
    EXPECT_EQ(s->buffer(), buf);
    EXPECT_EQ(s->buffer()->sampleRate, 48000);
    // Half a second at 48000 Hz is 24000 frames; a frame spans both channels, so the count is not
    // doubled.
    EXPECT_EQ(s->buffer()->frames(), 24000);
}

TEST_F(Sounds, ReachableByName) {
    talvi::registerSoundTypes();
    FlxG::sound.playMusic(soundtest::buffer(4), 0.6);
    wait(0.5);
    EXPECT_NEAR(talvi::getClassPath("flixel.FlxG", "sound.music.volume").asFloat(), 0.6, 1e-12);
    EXPECT_NEAR(talvi::getClassPath("flixel.FlxG", "sound.music.time").asFloat(), 500, 0.05);
    EXPECT_DOUBLE_EQ(talvi::getClassPath("flixel.FlxG", "sound.music.length").asFloat(), 4000);
    EXPECT_TRUE(talvi::getClassPath("flixel.FlxG", "sound.music.playing").asBool());
    talvi::setClassPath("flixel.FlxG", "sound.music.volume", 0.25);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 0.25);
    talvi::setClassPath("flixel.FlxG", "sound.music.time", 1000);
    EXPECT_NEAR(FlxG::sound.music->getTime(), 1000, 0.05);
    // The value refers to the live sound and is no copy: pausing it through its name stops
    // FlxG::sound.music.
    talvi::Dynamic music = talvi::getClassPath("flixel.FlxG", "sound.music");
    talvi::callMethod(music, "pause", {});
    EXPECT_FALSE(FlxG::sound.music->playing());
    talvi::setClassPath("flixel.FlxG", "sound.muted", true);
    EXPECT_TRUE(FlxG::sound.muted);
}
