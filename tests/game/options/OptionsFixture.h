#pragma once
// The options menus on the headless menu fixture: an overlay opened over a plain screen, or a
// screen of its own, with the first player's keys bound as after loading the settings.
#include "../menus/MenuFixture.h"

#include "controls/PlayerSettings.h"
#include "engine/save/FlxSave.h"
#include "shell/ClientPrefs.h"
#include "shell/MusicBeatState.h"

#include <memory>

class OptionsTest : public MenuTest {
  public:
    // Opens the overlay over a plain screen without a fade; `settle` frames run after it opened.
    template <class T> std::shared_ptr<T> open(int settle = 6) {
        FlxG::keys.reset(); // no key held over from an earlier test
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        host = start<MusicBeatState>();
        bindControls();
        auto sub = std::make_shared<T>();
        host->openSubState(sub);
        frames(1);
        frames(settle);
        return sub;
    }
    // Starts a screen without its fade-in.
    template <class T> std::shared_ptr<T> screen(int settle = 1) {
        FlxG::keys.reset();
        FlxG::save.bind("kovar", "dravemoss");
        MusicBeatState::skipNextTransOut = true;
        bindControls();
        auto s = start<T>();
        frames(settle);
        return state<T>();
    }
    // A fresh read of the main save slot from disk.
    static talvi::Dynamic onDisk(const char* key) {
        FlxSave fresh;
        fresh.bind("kovar", "dravemoss");
        return fresh.data.get(key);
    }
    // Lets the sounds of earlier frames end, so a count sees only what follows.
    void quiet() { wait(2.5); }

    std::shared_ptr<MusicBeatState> host;
};
