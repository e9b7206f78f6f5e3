// The pause menu and the game over of a free-play song in the real window, with the keyboard only:
// resume, restart, another difficulty, back to free play; a reset death, the retry and the way out.
#include "WindowRoad.h"
#include "content/Song.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/tween/FlxTimer.h"
#include "menus/FreeplayState.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
std::string musicPath() {
    return FlxG::sound.music && FlxG::sound.music->buffer() ? FlxG::sound.music->buffer()->path : "";
}
bool musicPlaying(const char* name) {
    return FlxG::sound.music && FlxG::sound.music->playing() && musicPath().find(name) != std::string::npos;
}
// A sound of the list from that file, playing.
bool soundPlaying(const char* name) {
    for (const auto& sound : FlxG::sound.list.members)
        if (sound && sound->playing() && sound->buffer() &&
            sound->buffer()->path.find(name) != std::string::npos)
            return true;
    return false;
}
size_t chartNotes(const talvi::Dynamic& chart) {
    size_t n = 0;
    for (const auto& section : chart.get("notes").elements())
        n += section.get("sectionNotes").size();
    return n;
}

// Each part of the road starts a game of its own at free play's first song, so the parts run side by
// side.
class PauseRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        road = std::make_unique<talvi::test::WindowRoad>("talvi-pause-road");
        ASSERT_TRUE(road->game);
    }

    void key(int code) { road->key(code); }
    std::shared_ptr<PlayState> play() const {
        return std::dynamic_pointer_cast<PlayState>(road->game->state);
    }
    std::shared_ptr<PauseSubState> pause() const {
        auto& game = *road->game;
        return game.state ? std::dynamic_pointer_cast<PauseSubState>(game.state->subState) : nullptr;
    }
    std::shared_ptr<GameOverSubstate> gameOver() const {
        auto& game = *road->game;
        return game.state ? std::dynamic_pointer_cast<GameOverSubstate>(game.state->subState) : nullptr;
    }
    // A new screen once the old one is gone; the weak pointer keeps the old address from coming back.
    bool newPlay(const std::weak_ptr<PlayState>& old) const {
        auto p = play();
        return p && p != old.lock() && p->startedCountdown;
    }
    bool songPlaying(double ms) const {
        auto p = play();
        return p && !p->startingSong && !p->paused && musicPlaying("Inst") &&
               FlxG::sound.music->getTime() > ms;
    }
    // Free play by accept: its first song, played past `ms`, with vocals.
    void startFreePlaySong(double ms) {
        road->run(1);
        MusicBeatState::switchState(makeState<FreeplayState>());
        ASSERT_TRUE(road->until([&] { return road->is<FreeplayState>(); }));
        road->run(0.5);
        key(FlxKey::ENTER);
        ASSERT_TRUE(road->until([&] { return bool(play()); }));
        EXPECT_FALSE(PlayState::isStoryMode);
        songName = PlayState::SONG.get("song").toString();
        normal = PlayState::storyDifficulty;
        ASSERT_TRUE(road->until([&] { return songPlaying(ms); }));
        ASSERT_TRUE(play()->vocals);
    }

    std::unique_ptr<talvi::test::WindowRoad> road;
    std::string songName;
    int normal = -1;
};
} // namespace

// Paused: the instrumental, the vocals and the song clock hold; the pause music plays. "Resume" goes
// on from the same place, the vocals and the notes' clock with the music.
TEST_F(PauseRoad, PauseHoldsTheSongAndResumeGoesOn) {
    ASSERT_NO_FATAL_FAILURE(startFreePlaySong(1500));
    auto& game = *road->game;
    key(FlxKey::ENTER);
    ASSERT_TRUE(pause());
    EXPECT_TRUE(play()->paused);
    const double heldAt = FlxG::sound.music->getTime(), vocalsAt = play()->vocals->getTime();
    const double clockAt = Conductor::songPosition;
    road->run(1);
    ASSERT_TRUE(pause());
    EXPECT_TRUE(pause()->pauseMusic && pause()->pauseMusic->playing());
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_NEAR(FlxG::sound.music->getTime(), heldAt, 1);
    EXPECT_NEAR(play()->vocals->getTime(), vocalsAt, 1);
    EXPECT_EQ(Conductor::songPosition, clockAt);

    auto pauseMusic = pause()->pauseMusic;
    // The press takes 0.1 s of game time; a loaded machine may stretch it in real time, and the music
    // goes on in real time from the resume.
    const auto pressed = std::chrono::steady_clock::now();
    key(FlxKey::ENTER);
    const double pressMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
    EXPECT_FALSE(pause());
    EXPECT_FALSE(pauseMusic->playing());
    EXPECT_FALSE(play()->paused);
    ASSERT_TRUE(FlxG::sound.music->playing());
    EXPECT_GE(FlxG::sound.music->getTime(), heldAt - 1);
    EXPECT_LT(FlxG::sound.music->getTime(), heldAt + 300 + std::max(pressMs, 100.0));
    road->run(1);
    // The notes' clock is set from the music in an update: it is compared with the music's time
    // during that update's step, not after a draw that a loaded machine may make long.
    const double before = FlxG::sound.music->getTime();
    for (const int updates = game.updatesRun(); game.updatesRun() == updates && !game.quitRequested();)
        game.step();
    const double now = FlxG::sound.music->getTime();
    EXPECT_GT(now, heldAt + 500);
    EXPECT_TRUE(play()->vocals->playing());
    EXPECT_NEAR(play()->vocals->getTime(), now, 60);
    EXPECT_GE(Conductor::songPosition, before - 60);
    EXPECT_LE(Conductor::songPosition, now + 60);
    EXPECT_FALSE(game.quitRequested());
}

// "Restart Song": a new screen from the countdown, nothing scored. Paused in the countdown, the
// countdown holds and then goes on to the song.
TEST_F(PauseRoad, RestartSongStartsAgainFromTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(startFreePlaySong(1500));
    std::weak_ptr<PlayState> old = play();
    auto vocals = play()->vocals;
    play()->songScore = 1234;
    key(FlxKey::ENTER);
    ASSERT_TRUE(pause());
    key(FlxKey::DOWN);
    key(FlxKey::ENTER);
    ASSERT_TRUE(road->until([&] { return newPlay(old); }));
    EXPECT_TRUE(play()->startingSong);
    EXPECT_LT(Conductor::songPosition, 0);
    EXPECT_FALSE(vocals->playing());
    EXPECT_EQ(play()->songScore, 0);
    EXPECT_EQ(play()->songMisses, 0);
    EXPECT_EQ(PlayState::SONG.get("song").toString(), songName);
    EXPECT_EQ(PlayState::storyDifficulty, normal);

    key(FlxKey::ENTER);
    ASSERT_TRUE(pause());
    const double countdownAt = Conductor::songPosition;
    const int loopsLeft = play()->startTimer ? play()->startTimer->loopsLeft() : -1;
    road->run(0.7);
    EXPECT_EQ(Conductor::songPosition, countdownAt);
    EXPECT_EQ(play()->startTimer ? play()->startTimer->loopsLeft() : -1, loopsLeft);
    key(FlxKey::ENTER);
    EXPECT_FALSE(pause());
    EXPECT_TRUE(play()->startingSong);
    ASSERT_TRUE(road->until([&] { return songPlaying(500); }));
    EXPECT_FALSE(road->game->quitRequested());
}

// "Change Difficulty", then the first one of the list: that chart is played.
TEST_F(PauseRoad, ChangeDifficultyPlaysTheChosenChart) {
    ASSERT_NO_FATAL_FAILURE(startFreePlaySong(500));
    std::weak_ptr<PlayState> old = play();
    auto vocals = play()->vocals;
    key(FlxKey::ENTER);
    key(FlxKey::DOWN);
    key(FlxKey::DOWN);
    key(FlxKey::ENTER);
    ASSERT_TRUE(pause());
    ASSERT_EQ(pause()->menuItems, &pause()->difficultyChoices);
    ASSERT_GE(pause()->difficultyChoices.size(), 2u);
    EXPECT_EQ(pause()->curSelected, 0);
    const std::string folder = Paths::formatToSongPath(songName);
    const auto other = Song::loadFromJson(folder + "-easy", folder);
    ASSERT_NE(chartNotes(other), chartNotes(PlayState::SONG)) << "the two charts should differ";
    key(FlxKey::ENTER);
    ASSERT_TRUE(road->until([&] { return newPlay(old); }));
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_FALSE(vocals->playing());
    EXPECT_EQ(chartNotes(PlayState::SONG), chartNotes(other));
    ASSERT_TRUE(road->until([&] { return songPlaying(300); }));
    EXPECT_FALSE(road->game->quitRequested());
}

// "Exit to menu": free play with its music; the song's sounds are gone, the deaths forgotten.
TEST_F(PauseRoad, ExitToMenuGoesBackToFreePlay) {
    ASSERT_NO_FATAL_FAILURE(startFreePlaySong(300));
    auto vocals = play()->vocals;
    PlayState::deathCounter = 3;
    key(FlxKey::ENTER);
    for (int i = 0; i < 3; ++i)
        key(FlxKey::DOWN);
    key(FlxKey::ENTER);
    ASSERT_TRUE(road->until([&] { return road->is<FreeplayState>(); }));
    EXPECT_TRUE(musicPlaying("freakyMenu")) << musicPath();
    EXPECT_GT(FlxG::sound.music->getVolume(), 0);
    EXPECT_FALSE(vocals->playing());
    EXPECT_FALSE(soundPlaying("Hot_Lunch"));
    EXPECT_EQ(PlayState::deathCounter, 0);
    // Accept there plays a song again.
    road->run(0.5);
    key(FlxKey::ENTER);
    ASSERT_TRUE(road->until([&] { return songPlaying(500); }));
    EXPECT_FALSE(road->game->quitRequested());
}

// The reset key kills; the game over holds the song and plays its own music; accept retries. Dead
// again, back leaves for free play with its music.
TEST_F(PauseRoad, GameOverRetriesAndBackLeavesForFreePlay) {
    ASSERT_NO_FATAL_FAILURE(startFreePlaySong(500));
    auto vocals = play()->vocals;
    std::weak_ptr<PlayState> old = play();
    key(FlxKey::R);
    ASSERT_TRUE(gameOver());
    EXPECT_TRUE(soundPlaying("dvl_loss_sfx"));
    EXPECT_TRUE(play()->isDead);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_FALSE(vocals->playing());
    EXPECT_FALSE(musicPlaying("Inst"));
    ASSERT_TRUE(road->until([&] { return musicPlaying("gameOver"); })) << musicPath();
    ASSERT_TRUE(gameOver());
    key(FlxKey::ENTER);
    EXPECT_TRUE(gameOver()->isEnding);
    EXPECT_TRUE(soundPlaying("gameOverEnd"));
    EXPECT_FALSE(musicPlaying("gameOver"));
    ASSERT_TRUE(road->until([&] { return newPlay(old); }));
    EXPECT_FALSE(gameOver());
    EXPECT_FALSE(play()->isDead);
    EXPECT_EQ(PlayState::SONG.get("song").toString(), songName);
    EXPECT_EQ(PlayState::deathCounter, 1);
    ASSERT_TRUE(road->until([&] { return songPlaying(300); }));

    vocals = play()->vocals;
    key(FlxKey::R);
    ASSERT_TRUE(gameOver());
    EXPECT_EQ(PlayState::deathCounter, 2);
    road->run(0.3);
    key(FlxKey::ESCAPE);
    ASSERT_TRUE(road->until([&] { return road->is<FreeplayState>(); }));
    EXPECT_TRUE(musicPlaying("freakyMenu")) << musicPath();
    EXPECT_EQ(PlayState::deathCounter, 0);
    EXPECT_FALSE(vocals->playing());
    EXPECT_FALSE(road->game->quitRequested());
}
