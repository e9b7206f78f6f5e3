// The chart editor's files in the real window: a note placed with the mouse, "Save" answered by the
// desktop's dialog program (a stub "zenity" on PATH), the file read back as a mod's chart, and the
// autosave written on the way to the gameplay screen brought back by "Load Autosave".
#include "UiDriver.h"
#include "WindowRoad.h"
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "content/Song.h"
#include "editors/ChartingState.h"
#include "engine/core/Application.h"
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
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ChartFilesWindow, SavedChartLoadsAsAModsAndTheAutosaveComesBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    auto cwd = fs::current_path();
    auto home = fs::temp_directory_path() / ("talvi-chartfiles-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "bin");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string mod = "e2e-" + std::to_string(getpid());
    const std::string answer = "mods/" + mod + "/data/tutorial/tutorial.json";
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
    ASSERT_EQ(chdir(TALVI_GAME_DIR), 0);
    fs::create_directories("mods/" + mod + "/data/tutorial");
    ApplicationMain::setup(nullptr);
    auto& game = *Main::instance->game;
    FlxG::autoPause = false;
    FlxG::mouse.letterbox = [] { return talvi::Letterbox{1280, 720, 1280, 720, 1280, 720}; };
    auto run = [&](double seconds) { talvi::test::runGameTime(game, seconds); };
    // Steps until `done`, then a little longer for the new screen's first frames.
    auto settle = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end && !game.quitRequested())
            game.step();
        run(0.5);
        return done();
    };
    auto key = [&](int code) {
        game.injectEvent(talvi::makeKeyEvent(code, true, SDL_GetTicks()));
        run(0.05);
        game.injectEvent(talvi::makeKeyEvent(code, false, SDL_GetTicks()));
        run(0.05);
    };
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
    run(3);
    MusicBeatState::switchState(makeState<ChartingState>());
    run(2);
    auto ed = std::dynamic_pointer_cast<ChartingState>(game.state);
    ASSERT_TRUE(ed);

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
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The writer thread renames the file into place, then posts its completion to the main thread.
    while ((!fs::exists(answer) || ed->_file) && std::chrono::steady_clock::now() < until)
        run(0.1);
    EXPECT_FALSE(ed->_file);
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
    ASSERT_TRUE(settle([&] { return bool(std::dynamic_pointer_cast<PlayState>(game.state)); }));
    auto onDisk = FlxSave::decode(talvi::files::readFile(FlxG::save.filePath()).value_or(""));
    ASSERT_TRUE(onDisk.get("autosave").isString());
    PlayState::SONG = Song::loadFromJson("tutorial", "tutorial");
    MusicBeatState::switchState(makeState<ChartingState>());
    ASSERT_TRUE(settle([&] { return bool(std::dynamic_pointer_cast<ChartingState>(game.state)); }));
    ed = std::dynamic_pointer_cast<ChartingState>(game.state);
    EXPECT_FALSE(hasNote(ed->_song));
    ed->loadAutosave();
    ed.reset();
    // A new editor on the autosaved chart.
    settle([&] {
        auto now = std::dynamic_pointer_cast<ChartingState>(game.state);
        return now && hasNote(now->_song);
    });
    ed = std::dynamic_pointer_cast<ChartingState>(game.state);
    ASSERT_TRUE(ed);
    EXPECT_TRUE(hasNote(ed->_song));
    ed.reset();

    game.quit(0);
    Main::shutdown();
    talvi::Application::shutdown();
    SDL_Quit();
    fs::remove_all("mods/" + mod);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    talvi::FileDialogService::install(nullptr);
    fs::remove_all(home);
}
