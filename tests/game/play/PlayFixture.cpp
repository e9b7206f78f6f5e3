/*
 * Boots the game's folder, asset libraries and class registry for the test program, then wraps
 * each test in a clean set of statics. While a test runs, alerts and trace lines are captured in
 * the fixture, and start() puts a headless game on a new gameplay screen. Teardown destroys that
 * game before it removes the capture hooks. The temporary-folder variant adds a private working
 * directory around the same sequence, and chart() builds song records in memory for tests that
 * need no file.
 */
#include "PlayFixture.h"
#include "GameState.h"

#include "GameState.h"
#include "LuaRecorder.h"
#include "app/GameClasses.h"
#include "app/ManifestResources.h"
#include "content/Song.h"
#include "menus/LoadingState.h"
#include "play/GameOverSubstate.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Paths.h"

#include "engine/core/Assets.h"
#include "engine/display/FlxCamera.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace playtest {

namespace {
class GameFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        std::filesystem::current_path(TALVI_GAME_DIR);
        // Spans the loading and registration below and is destroyed when SetUp returns, so it is
        // gone before a test starts its own game.
        talvi::test::HeadlessGame boot;
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        registerGameClasses();
    }
};
// Runs during static initialisation, ahead of the tests. GoogleTest takes ownership of the
// environment and deletes it; the variable exists to make the call happen.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new GameFolder);

void resetStatics() {
    talvi::test::resetGameState();
    FlxCamera::defaultCameras.clear();
    // The fade-in would open an overlay over the screen: tests look at the screen itself.
    FlxTransitionableState::skipNextTransOut = true;
}
// What a finished game leaves behind that the next one in the same test must not see.
void resetForNextGame() {
    PlayState::instance.reset();
    FlxCamera::defaultCameras.clear();
    FlxTransitionableState::skipNextTransOut = true;
}
} // namespace

void PlayFixture::SetUp() {
    resetStatics();
    alerts = std::make_shared<talvi::RecordingAlertService>();
    talvi::AlertService::install(alerts);
    talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
}

void PlayFixture::TearDown() {
    // The game goes first, while the trace sink and alert service are still installed. The sink
    // captures this fixture, so it must be removed before the fixture dies.
    game.reset();
    talvi::setTraceSink(nullptr);
    talvi::AlertService::install(nullptr);
    resetStatics();
    // Has to follow resetStatics(), which sets the flag to true.
    FlxTransitionableState::skipNextTransOut = false;
}

void PlayFixture::loadChart(const std::string& song, const std::string& suffix) {
    PlayState::SONG = Song::loadFromJson(song + suffix, song);
}

std::shared_ptr<PlayState> PlayFixture::start() {
    // Assigning make_unique alone would construct the new game before destroying the old one, so
    // two would overlap.
    game.reset(); // one game at a time: each owns the application
    resetForNextGame();
    game = std::make_unique<talvi::test::HeadlessGame>(
        [] { return LoadingState::getNextState(makeState<PlayState>()); });
    game->frame();
    return game->state<PlayState>();
}

void PlayFixture::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.99 s is
    // 59.4 and runs 59.
    game->frames(int(seconds * 60 + 0.5));
}

bool PlayFixture::traced(const std::string& part) const {
    for (const auto& t : traces)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

void TempFolderFixture::SetUp() {
    PlayFixture::SetUp();
    oldDir_ = std::filesystem::current_path().string();
    static int counter = 0;
    // The process id separates test programs running side by side, the counter separates tests
    // within one. remove_all clears a leftover folder of the same name.
    root_ = (std::filesystem::temp_directory_path() /
             ("talvi-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::current_path(root_);
    recorder_ = talvi::files::readFile(talvi::test::recorderScriptPath()).value_or("");
}

void TempFolderFixture::TearDown() {
    // The game is destroyed while its folder still exists, and the old working directory is
    // restored before the folder is deleted. The error_code overload keeps a failed delete from
    // throwing.
    PlayFixture::TearDown();
    std::filesystem::current_path(oldDir_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempFolderFixture::write(const std::string& path, const std::string& text) {
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so there is no folder to create.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}

void TempFolderFixture::script(const std::string& path) {
    write(path, recorder_ + "\nwho = \"" + path + "\"\n");
}

talvi::Dynamic chart(const std::vector<std::pair<bool, std::vector<talvi::Dynamic>>>& sections, double speed,
                     double bpm) {
    talvi::Dynamic notes = talvi::Dynamic::array();
    for (const auto& [mustHit, entries] : sections) {
        talvi::Dynamic list = talvi::Dynamic::array();
        for (const auto& e : entries)
            list.push(e);
        notes.push(talvi::Dynamic::object({{"sectionNotes", list},
                                           {"lengthInSteps", 16},
                                           {"mustHitSection", mustHit},
                                           {"gfSection", false},
                                           {"altAnim", false},
                                           {"changeBPM", false},
                                           {"bpm", bpm}}));
    }
    return talvi::Dynamic::object({{"song", "Test Song"},
                                   {"notes", notes},
                                   {"bpm", bpm},
                                   {"speed", speed},
                                   {"needsVoices", false},
                                   {"player1", "bf"},
                                   {"player2", "dad"},
                                   {"player3", "gf"},
                                   {"stage", "stage"},
                                   {"validScore", true}});
}

} // namespace playtest
