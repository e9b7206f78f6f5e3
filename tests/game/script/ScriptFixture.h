/*
 * Gives script tests a gameplay screen and a throwaway game folder without starting a whole game.
 * SetUp changes process-wide state: the working directory, the alert service, the trace sink and
 * the current screen. TearDown stops the scripts first and then puts that state back, so tests
 * must not run side by side in one process. Tests write a script, load it as a host on the screen
 * and look through the recorded traces and alerts.
 */
#pragma once
#include "GameState.h"
#include "LuaRecorder.h"
#include "app/GameClasses.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "play/PlayState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace scripttest {

// A gameplay screen that is not created (no stage, no song), a temporary game folder as the
// working directory, alerts and trace lines recorded.
struct ScriptTest : ::testing::Test {
    std::filesystem::path root, oldDir;
    std::shared_ptr<PlayState> screen;
    std::shared_ptr<talvi::RecordingAlertService> alerts = std::make_shared<talvi::RecordingAlertService>();
    std::vector<std::string> traces;
    talvi::TraceSink oldSink;

    void SetUp() override {
        registerGameClasses();
        talvi::test::resetGameState();
        talvi::test::resetGameState();
        // The process id keeps parallel test processes apart and the counter keeps the tests of
        // one process apart, giving names that end in, say, 4711-0 and 4711-1.
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("talvi-script-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "mods");
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(root);
        write("mods/recorder.lua", readFile(talvi::test::recorderScriptPath()));
        talvi::AlertService::install(alerts);
        // The sink captures this, so it has to be replaced before the fixture is destroyed.
        oldSink = talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        screen = std::make_shared<PlayState>();
        screen->luaDebugGroup = std::make_shared<DebugLuaText::Group>();
        PlayState::instance = screen;
    }
    void TearDown() override {
        screen->preventLuaRemove = true;
        // The hosts are stopped while the list is being walked, so the list must not change until
        // the loop is done.
        for (auto host : screen->luaArray)
            host->stop();
        screen->luaArray.clear();
        screen.reset();
        talvi::test::resetGameState();
        talvi::setTraceSink(oldSink);
        talvi::AlertService::install(nullptr);
        // Leaves the folder before deleting it. The error code overload keeps a failed deletion
        // from throwing.
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Binary mode keeps bytecode intact, and the stream closes at the end of the statement, so the
    // file is complete before a load.
    void write(const std::string& rel, const std::string& text) const {
        auto p = root / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Builds a host for the file and appends it, as the screen does.
    std::shared_ptr<KovarLua> load(const std::string& rel) {
        auto host = std::make_shared<KovarLua>(rel);
        screen->luaArray.push_back(host);
        return host;
    }
    std::shared_ptr<KovarLua> script(const std::string& name, const std::string& code) {
        write("mods/scripts/" + name + ".lua", code);
        return load("mods/scripts/" + name + ".lua");
    }
    std::shared_ptr<KovarLua> recorder() { return load("mods/recorder.lua"); }
    // Searches the lines of the whole test so far; nothing clears them between cases.
    bool traced(const std::string& part) const {
        for (const auto& l : traces)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace scripttest
