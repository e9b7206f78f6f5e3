#pragma once
// The chart editor on a headless game over the content pack, with the mouse driven through real SDL
// events at world positions (the camera follows the strum line).
#include "../menus/MenuFixture.h"
#include "UiDriver.h"

#include "content/Note.h"
#include "editors/ChartingState.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSound.h"
#include "engine/ui/EngineLinks.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"

#include <set>

class ChartEditorTest : public MenuTest {
  private:
    bool started_ = false;

  public:
    using Dynamic = talvi::Dynamic;

    std::shared_ptr<ChartingState> open() {
        talvi::connectEngineModules();
        MusicBeatState::skipNextTransOut = true;
        if (started_) {
            // Another visit: a new screen in the same game.
            FlxG::switchState(makeState<ChartingState>());
            game().frame();
            return state<ChartingState>();
        }
        started_ = true;
        // As after a song: the shared library is the current level (note skins, tick sounds).
        Paths::setCurrentLevel("shared");
        auto s = start<ChartingState>();
        bindControls();
        FlxG::mouse.reset();
        game().frame();
        return s;
    }
    // A chart of `sections` empty sections (must-hit) at a constant tempo.
    static Dynamic chart(const std::string& song, double bpm, int sections) {
        Dynamic notes = Dynamic::array();
        for (int i = 0; i < sections; ++i)
            notes.push(
                talvi::parseJson(R"({"sectionNotes": [], "lengthInSteps": 16, "mustHitSection": true})"));
        return Dynamic::object({{"song", song},
                                {"notes", notes},
                                {"bpm", bpm},
                                {"needsVoices", true},
                                {"player1", "bf"},
                                {"player2", "dad"},
                                {"player3", "gf"},
                                {"speed", 1.0},
                                {"stage", "stage"}});
    }
    static int sectionCountOf(const Dynamic& song) { return int(song.get("notes").size()); }
    static Dynamic entries(const ChartingState& ed, int section) { return ed.sectionNotes(section); }

    // The mouse at a world position, one frame.
    void mouseAt(double wx, double wy) {
        auto& cam = *FlxG::camera;
        auto e = talvi::test::UiTest::motionEvent(int(wx - cam.scroll.x), int(wy - cam.scroll.y));
        game().game().injectEvent(e);
        game().frame();
    }
    // A left click at a world position with keys held through it.
    void clickAt(double wx, double wy, std::initializer_list<int> held = {}) {
        for (int k : held)
            down(k);
        mouseAt(wx, wy);
        auto& cam = *FlxG::camera;
        int sx = int(wx - cam.scroll.x), sy = int(wy - cam.scroll.y);
        game().game().injectEvent(talvi::test::UiTest::buttonEvent(true, sx, sy));
        game().frame();
        game().game().injectEvent(talvi::test::UiTest::buttonEvent(false, sx, sy));
        for (int k : held)
            up(k);
        game().frame();
    }
    void wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        game().game().injectEvent(e);
        game().frame();
    }
    static double musicTime() { return FlxG::sound.music->getTime(); }
    static void setMusic(double ms) { FlxG::sound.music->setTime(ms); }

    // Every distinct sound of that name seen playing while `frames` frames run.
    int soundsPlayedOver(const std::string& name, int n) {
        std::set<std::shared_ptr<FlxSound>> seen; // held, so no address is reused
        for (int i = 0; i < n; ++i) {
            game().frame();
            for (auto& s : FlxG::sound.list.members)
                if (s && !s->isDestroyed() && s->buffer() &&
                    s->buffer()->path.find("/" + name + ".ogg") != std::string::npos)
                    seen.insert(s);
        }
        return int(seen.size());
    }
};
