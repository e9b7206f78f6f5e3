#pragma once
// Dialogue boxes on a headless game over the generated content pack: a fresh working directory that
// sees the pack's assets (and files of the test's own), a plain screen to hold the box, recorded
// traces, keys injected frame by frame, a seeded random generator.
#include "GameState.h"
#include "HeadlessGame.h"
#include "app/ManifestResources.h"
#include "controls/PlayerSettings.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxState.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class DialogueTest : public ::testing::Test {
  public:
    void SetUp() override {
        namespace fs = std::filesystem;
        talvi::test::resetGameState();
        oldDir_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "talvi-dialogue-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "assets" / "images");
        // The pack's assets, with images/ a folder of our own so tests may add portrait files.
        for (const auto& child : fs::directory_iterator(fs::path(TALVI_GAME_DIR) / "assets"))
            if (child.path().filename() != "images")
                fs::create_symlink(child.path(), root_ / "assets" / child.path().filename());
        for (const auto& child : fs::directory_iterator(fs::path(TALVI_GAME_DIR) / "assets" / "images"))
            if (child.path().filename() != "dialogue")
                fs::create_symlink(child.path(), root_ / "assets" / "images" / child.path().filename());
        fs::create_directories(root_ / "assets" / "images" / "dialogue");
        for (const auto& child :
             fs::directory_iterator(fs::path(TALVI_GAME_DIR) / "assets" / "images" / "dialogue"))
            fs::create_symlink(child.path(),
                               root_ / "assets" / "images" / "dialogue" / child.path().filename());
        fs::create_directory_symlink(fs::path(TALVI_GAME_DIR) / "manifest", root_ / "manifest");
        fs::create_directories(root_ / "mods");
        fs::current_path(root_);
        talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        game_ = std::make_unique<talvi::test::HeadlessGame>([] { return std::make_shared<FlxState>(); });
        talvi::Assets::reset();
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        game_->frame();
        PlayerSettings::init();
        ClientPrefs::loadDefaultKeys();
        ClientPrefs::reloadControls();
        FlxG::random.setSeed(7);
    }
    void TearDown() override {
        game_.reset();
        talvi::test::resetGameState();
        talvi::Assets::reset();
        talvi::setTraceSink(nullptr);
        std::filesystem::current_path(oldDir_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    FlxState& screen() { return *game_->game().state; }
    void frame() { game_->frame(); }
    void frames(int n) { game_->frames(n); }
    // Runs frames until `seconds` of game time have passed.
    void wait(double seconds) { game_->frames(int(seconds * 60 + 0.5)); }
    // ENTER goes down for one frame, then up for one.
    void accept() {
        inject(FlxKey::ENTER, true);
        game_->frame();
        inject(FlxKey::ENTER, false);
        game_->frame();
    }
    // Sounds of that name in the sound list now.
    static int sounds(const std::string& name) {
        int n = 0;
        for (auto& s : FlxG::sound.list.members)
            if (s && !s->isDestroyed() && s->buffer() &&
                s->buffer()->path.find("/" + name + ".ogg") != std::string::npos)
                ++n;
        return n;
    }
    bool traced(const std::string& part) const {
        for (auto& t : traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    void write(const std::string& rel, const std::string& text) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    talvi::test::HeadlessGame& game() { return *game_; }

    std::vector<std::string> traces;

  private:
    void inject(int key, bool isDown) {
        game_->game().injectEvent(talvi::makeKeyEvent(key, isDown, uint32_t(game_->game().ticks())));
    }
    std::unique_ptr<talvi::test::HeadlessGame> game_;
    std::filesystem::path root_, oldDir_;
};
