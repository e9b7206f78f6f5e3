/*
 * Checks start-up from three sides: direct calls to its helpers, the same classes reached by name
 * through reflection, and the real game program run as a child process. The tests by name call
 * registerGameClasses first, because they look up what it registers. Main, ManifestResources and
 * ClientPrefs hold their state in statics shared by the whole test process, so several tests reset
 * or restore what they touched. The child process is there for the uncaught error, which ends the
 * program it happens in.
 */
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "app/ManifestResources.h"
#include "engine/core/Assets.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment as the test.
extern char** environ;

TEST(Startup, FitZoomCoversTheStage) {
    struct Case {
        int stageW, stageH;
        double zoom;
        int gameW, gameH;
    } cases[] = {
        {1280, 720, 1.0, 1280, 720},
        {1920, 1080, 1.5, 1280, 720},
        {1000, 720, 0.78125, 1280, 922}, // 720 / 0.78125 = 921.6, taken up
        {2560, 720, 1.0, 2560, 720},
    };
    for (auto& c : cases) {
        // The expected zoom is the smaller of the two stage ratios, and the game size is the stage
        // divided by it. For 1000x720 the ratios are 0.78125 and 1, so the width stays 1280 and
        // the height grows; for 2560x720 they are 2 and 1, so the width grows to 2560.
        auto fit = Main::fitZoom(c.stageW, c.stageH, 1280, 720);
        EXPECT_DOUBLE_EQ(fit.zoom, c.zoom) << c.stageW << "x" << c.stageH;
        EXPECT_EQ(fit.gameWidth, c.gameW) << c.stageW << "x" << c.stageH;
        EXPECT_EQ(fit.gameHeight, c.gameH) << c.stageW << "x" << c.stageH;
    }
}

TEST(Startup, ErrorTextOfUncaughtErrors) {
    EXPECT_EQ(ApplicationMain::errorText(nullptr), "null");
    // Here an exception exists and its value is a null pointer, unlike the empty exception_ptr
    // above; both must read as "null".
    EXPECT_EQ(ApplicationMain::errorText(std::make_exception_ptr(nullptr)), "null");
    EXPECT_EQ(ApplicationMain::errorText(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
    EXPECT_EQ(ApplicationMain::errorText(std::make_exception_ptr(std::string("text"))), "text");
}

TEST(Startup, ManifestPathsFollowTheRootPath) {
    talvi::Assets::reset();
    ManifestResources::init(nullptr);
    EXPECT_EQ(ManifestResources::rootPath, "./");
    ASSERT_EQ(ManifestResources::preloadLibraryNames.size(), 9u);
    EXPECT_EQ(ManifestResources::preloadLibraryNames.front(), "videos");
    EXPECT_EQ(ManifestResources::preloadLibraryNames.back(), "default");
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());

    // The key is present but holds no value, which must give the same default as having no
    // configuration.
    StartupConfig nullRoot{{"rootPath", std::nullopt}};
    ManifestResources::init(&nullRoot);
    EXPECT_EQ(ManifestResources::rootPath, "./");

    StartupConfig custom{{"rootPath", "/opt/game/"}};
    ManifestResources::init(&custom);
    EXPECT_EQ(ManifestResources::rootPath, "/opt/game/");
    talvi::Assets::reset();
}

namespace {
struct ChildResult {
    // Stays -1 when the child did not start or was ended by a signal. An exit status lies in 0 to
    // 255, so the two cannot be mixed up.
    int exitCode = -1;
    std::string stderrText;
};

// Runs the game in a folder with no content: start-up fails, which must end in the error path.
ChildResult runGameIn(const std::filesystem::path& dir) {
    std::string errFile = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so this file is opened before the
    // change of folder and its path means the same as in the fopen below.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The program is looked up after this change of folder, so a relative TALVI_GAME_EXE would be
    // searched for inside dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {const_cast<char*>(TALVI_GAME_EXE), nullptr};
    pid_t pid = 0;
    ChildResult r;
    if (posix_spawn(&pid, TALVI_GAME_EXE, &actions, nullptr, argv, environ) != 0) return r;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting first means the child has written all it will write before its error file is read.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[4096];
        // At most the first 4096 bytes are kept; n bounds the assign, as the buffer has no
        // terminator.
        size_t n = std::fread(buf, 1, sizeof buf, f);
        r.stderrText.assign(buf, n);
        std::fclose(f);
    }
    return r;
}
} // namespace

TEST(Startup, UncaughtErrorShowsErrorAndExitsWithMinusOne) {
    // The process id keeps test programs running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("talvi-startup-" + std::to_string(getpid()));
    // The folder must exist before the spawn, since the child opens its error file in it and then
    // changes into it.
    std::filesystem::create_directories(dir);
    auto r = runGameIn(dir);
    EXPECT_EQ(r.exitCode, 255); // -1 as a process status
    EXPECT_NE(r.stderrText.find("Error: "), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("manifest"), std::string::npos) << r.stderrText;
    std::filesystem::remove_all(dir);
}

#include "app/GameClasses.h"
#include "engine/dyn/Reflect.h"

TEST(Startup, StartupClassesAreReachableByName) {
    registerGameClasses();
    auto* app = talvi::findClass("ApplicationMain");
    ASSERT_NE(app, nullptr);
    for (auto name : {"main", "create", "start"})
        EXPECT_NE(app->staticMethod(name), nullptr) << name;
    auto* res = talvi::findClass("ManifestResources");
    ASSERT_NE(res, nullptr);
    EXPECT_NE(res->staticMethod("init"), nullptr);
    for (auto name : {"rootPath", "preloadLibraries", "preloadLibraryNames"})
        EXPECT_NE(res->staticField(name), nullptr) << name;
    auto* main = talvi::findClass("Main");
    ASSERT_NE(main, nullptr);
    for (auto name :
         {"gameWidth", "gameHeight", "initialState", "zoom", "framerate", "skipSplash", "startFullscreen"})
        EXPECT_NE(main->field(name), nullptr) << name;
    for (auto name : {"init", "setupGame"})
        EXPECT_NE(main->method(name), nullptr) << name;
    EXPECT_NE(main->staticMethod("main"), nullptr);
    EXPECT_NE(main->staticField("fpsVar"), nullptr);
    EXPECT_NE(talvi::findClass("DocumentClass"), nullptr);
}

TEST(Startup, InitByNameTakesTheRecordsRootPath) {
    registerGameClasses();
    talvi::Assets::reset();
    auto init = [](const talvi::Dynamic& record) {
        // A named array keeps the argument alive for the whole call. The root path is then read
        // back by name too, so neither step uses the C++ members directly.
        const talvi::Dynamic args[] = {record};
        talvi::callMethod(talvi::classValue("ManifestResources"), "init", args);
        return talvi::getClassPath("ManifestResources", "rootPath");
    };
    EXPECT_EQ(init(talvi::Dynamic::object({{"rootPath", "/srv/talvi/"}})).asString(), "/srv/talvi/");
    // The list may have been filled by an earlier test in this process, so a count of 9 also shows
    // that entries do not pile up.
    EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 9u);
    EXPECT_EQ(init(talvi::Dynamic::object({{"rootPath", talvi::Dynamic()}})).asString(), "./");
    EXPECT_EQ(init(talvi::Dynamic()).asString(), "./");
    talvi::Assets::reset();
}

TEST(Startup, ScriptsReachTheFrameCounterThroughMain) {
    registerGameClasses();
    Main::fpsVar.reset();
    // An empty shared pointer must look like null to scripts, not like an object without fields.
    EXPECT_TRUE(talvi::getClassPath("Main", "fpsVar").isNullish());

    Main::fpsVar = std::make_shared<FPS>(10, 3, 0xFFFFFF);
    EXPECT_EQ(talvi::getClassPath("Main", "fpsVar.x").asInt(), 10);
    EXPECT_EQ(talvi::getClassPath("Main", "fpsVar.y").asInt(), 3);
    EXPECT_TRUE(talvi::getClassPath("Main", "fpsVar.visible").asBool());
    // The write goes through the dotted path into the object that Main::fpsVar points to, so the
    // C++ side sees it at once; a copy would leave visible true.
    talvi::setClassPath("Main", "fpsVar.visible", false);
    EXPECT_FALSE(Main::fpsVar->visible);
    talvi::setClassPath("Main", "fpsVar.x", 40);
    EXPECT_EQ(Main::fpsVar->x, 40);
    Main::fpsVar.reset();
}

#include "engine/core/Application.h"
#include "shell/ClientPrefs.h"

// The counter always exists after setup, hidden when the setting says so, and can be shown later.
TEST(Startup, SetupGameMakesTheCounterEvenWhenHidden) {
    registerGameClasses();
    // Main::main needs a running Application, so this comes first and its shutdown comes after the
    // last Main::shutdown.
    talvi::Application::initHeadless(std::make_shared<talvi::SimulatedClock>());
    bool savedShow = ClientPrefs::showFPS;
    // Each pass builds and shuts down a whole Main, so the second one also shows that setup works
    // again after a shutdown.
    for (bool show : {false, true}) {
        ClientPrefs::showFPS = show;
        Main::main();
        ASSERT_NE(Main::instance, nullptr);
        ASSERT_NE(Main::fpsVar, nullptr) << show;
        EXPECT_EQ(Main::fpsVar->visible, show);
        EXPECT_EQ(Main::fpsVar->x, 10);
        EXPECT_EQ(Main::fpsVar->y, 3);
        EXPECT_EQ(Main::fpsVar->textColor, 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(Main::instance->zoom, 1.0);
        EXPECT_EQ(Main::instance->gameWidth, 1280);
        EXPECT_EQ(Main::instance->gameHeight, 720);
        ASSERT_NE(Main::instance->game, nullptr);
        // In the first pass this turns a hidden counter on by name; in the second it is already
        // visible.
        talvi::setClassPath("Main", "fpsVar.visible", true);
        EXPECT_TRUE(Main::fpsVar->visible);
        Main::shutdown();
        EXPECT_EQ(Main::fpsVar, nullptr);
    }
    ClientPrefs::showFPS = savedShow;
    talvi::Application::shutdown();
}
