// The chart editor's files in the real window: a note placed with the mouse, "Save" answered by the
// desktop's dialog program (a stub "zenity" on PATH), the file read back as a mod's chart, and the
// autosave written on the way to the gameplay screen brought back by "Load Autosave".
#include "UiDriver.h"
#include "WindowRoad.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxMouse.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ChartFilesWindow, SavedChartLoadsAsAModsAndTheAutosaveComesBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const std::string mod = "e2e-" + std::to_string(getpid());
    const std::string answer = "mods/" + mod + "/data/tutorial/tutorial.json";
    talvi::test::WindowRoad road("talvi-chartfiles", [&](const fs::path& home) {
        fs::create_directories(home / "bin");
        {
            std::ofstream stub(home / "bin" / "zenity");
            // Dialog programs answer with absolute paths.
            stub << "#!/bin/sh\necho '" << (fs::path(TALVI_GAME_DIR) / answer).string() << "'\n";
        }
        fs::permissions(home / "bin" / "zenity", fs::perms::owner_all);
        std::string path = (home / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        setenv("PATH", path.c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        talvi::FileDialogService::install(nullptr);
        fs::create_directories(fs::path(TALVI_GAME_DIR) / "mods" / mod / "data" / "tutorial");
    });
    // The mod folder goes when the test ends, passed or not.
    struct ModFolder {
        fs::path path;
        ~ModFolder() {
            std::error_code ec;
            fs::remove_all(path, ec);
            talvi::FileDialogService::install(nullptr);
        }
    } modFolder{fs::path(TALVI_GAME_DIR) / "mods" / mod};
    ASSERT_TRUE(road.game);
    auto& game = *road.game;
    FlxG::mouse.letterbox = [] { return talvi::Letterbox{1280, 720, 1280, 720, 1280, 720}; };
    auto run = [&](double seconds) { road.run(seconds); };
    // Waits for `done`, then a little longer for the new screen's first frames.
    auto settle = [&](const std::function<bool()>& done) {
        const bool held = road.until(done, 20);
        run(0.5);
        return held && done();
    };
    auto key = [&](int code) { road.key(code); };
    auto click = [&](int sx, int sy) {
        game.injectEvent(talvi::test::UiTest::motionEvent(sx, sy));
        run(0.1);
        game.injectEvent(talvi::test::UiTest::buttonEvent(true, sx, sy));
        run(0.05);
        game.injectEvent(talvi::test::UiTest::buttonEvent(false, sx, sy));
        run(0.1);
    };
    run(1);

    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>()));
    ASSERT_TRUE(road.reach<PlayState>());
    MusicBeatState::switchState(makeState<ChartingState>());
    auto ed = road.reach<ChartingState>();
    ASSERT_TRUE(ed);
    // A new editor for this song shows its first section.
    ASSERT_EQ(ChartingState::curSection, 0);

    // A note in lane 7 at the last step of section 0, in a cell emptied first (a click on a note
    // would delete it).
    const double time = ed->sectionStartTime() + 15 * Conductor::stepCrochet;
    if (auto* items = ed->sectionNotes(0).arrayPtr()) {
        for (auto it = items->begin(); it != items->end();) {
            if (it->at(1).asInt() == 7 && it->at(0).asFloat() > time - 1 &&
                it->at(0).asFloat() < time + Conductor::stepCrochet)
                it = items->erase(it);
            else
                ++it;
        }
    }
    ed->updateGrid();
    int sx = int(40 * 8 + 5 - FlxG::camera->scroll.x), sy = int(15 * 40 + 5 - FlxG::camera->scroll.y);
    click(sx, sy);
    auto hasNote = [&](const talvi::Dynamic& song) {
        for (const auto& e : song.get("notes").at(0).get("sectionNotes").elements())
            if (e.at(1).asInt() == 7 && std::abs(e.at(0).asFloat() - time) < 1) return true;
        return false;
    };
    ASSERT_TRUE(hasNote(ed->_song));

    // "Save" on the Song tab, clicked where it is drawn.
    std::shared_ptr<FlxButton> save;
    for (auto& m : ed->UI_box->pages[0]->members)
        if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == "Save") save = b;
    ASSERT_TRUE(save);
    click(int(save->x + save->width / 2), int(save->y + save->height / 2));
    // The writer thread renames the file into place, then posts its completion to the main thread.
    EXPECT_TRUE(road.until([&] { return fs::exists(answer) && !ed->_file; }));
    EXPECT_NE(ed->statusMessage.find(answer), std::string::npos) << ed->statusMessage;
    EXPECT_EQ(talvi::files::readFile(answer).value_or(""),
              talvi::toJsonPretty(talvi::Dynamic::object({{"song", ed->_song}})));
    // The game reads it back as the mod's chart of the song.
    Paths::currentModDirectory = mod;
    talvi::Dynamic loaded = Song::loadFromJson("tutorial", "tutorial");
    Paths::currentModDirectory = "";
    EXPECT_TRUE(hasNote(loaded));

    // ENTER stores the autosave on the way out; a new editor on another chart loads it back.
    const std::string edited = talvi::toJsonCompact(ed->_song);
    ed.reset();
    key(FlxKey::ENTER);
    ASSERT_TRUE(settle([&] { return road.is<PlayState>(); }));
    auto onDisk = FlxSave::decode(talvi::files::readFile(FlxG::save.filePath()).value_or(""));
    ASSERT_TRUE(onDisk.get("autosave").isString());
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    MusicBeatState::switchState(makeState<ChartingState>());
    ASSERT_TRUE(settle([&] { return road.is<ChartingState>(); }));
    ed = road.screen<ChartingState>();
    ASSERT_TRUE(ed);
    EXPECT_FALSE(hasNote(ed->_song));
    ed->loadAutosave();
    ed.reset();
    // A new editor on the autosaved chart.
    EXPECT_TRUE(settle([&] {
        auto now = road.screen<ChartingState>();
        return now && hasNote(now->_song);
    }));
}
