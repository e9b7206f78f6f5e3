#pragma once
// Small helpers of the end-of-song, death, pause and camera tests.
#include "PlayFixture.h"

#include "controls/PlayerSettings.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"

#include "engine/input/FlxKey.h"

namespace flowtest {

// The first player's menu controls on the default keys (Accept, Back, up and down).
inline void bindControls() {
    PlayerSettings::init();
    ClientPrefs::loadDefaultKeys();
    ClientPrefs::reloadControls();
}

// Frames until the countdown is over and the song has started.
inline void runUntilStarted(playtest::PlayFixture& f, const std::shared_ptr<PlayState>& play) {
    for (int i = 0; i < 1000 && play->startingSong; ++i)
        f.game->frame();
}

// A key pressed for one frame and let go in the next.
inline void tap(playtest::PlayFixture& f, int code) {
    f.game->game().injectEvent(talvi::makeKeyEvent(code, true));
    f.game->frame();
    f.game->game().injectEvent(talvi::makeKeyEvent(code, false));
    f.game->frame();
}

// Frames (up to three seconds: a fade-out may run first) until the game shows a screen of type T.
template <class T> bool reaches(playtest::PlayFixture& f) {
    for (int i = 0; i < 180; ++i) {
        if (f.game->state<T>()) return true;
        f.game->frame();
    }
    return bool(f.game->state<T>());
}

// Frames (up to six seconds) until a gameplay screen other than `old` is shown; null when none.
inline std::shared_ptr<PlayState> nextPlayState(playtest::PlayFixture& f,
                                                const std::shared_ptr<PlayState>& old) {
    for (int i = 0; i < 360; ++i) {
        auto now = f.game->state<PlayState>();
        if (now && now != old) return now;
        f.game->frame();
    }
    return nullptr;
}

// Player notes at 4000 and 5000 ms, an opponent note at 4000 ms.
inline talvi::Dynamic twoNoteChart() {
    using talvi::Dynamic;
    return playtest::chart(
        {{true, {Dynamic::array({4000, 0, 0}), Dynamic::array({4000, 4, 0}), Dynamic::array({5000, 1, 0})}}});
}

} // namespace flowtest
