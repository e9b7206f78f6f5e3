#pragma once
// Menu screens on a headless game over the generated content pack: a fresh working directory that
// sees the pack's assets (and a mods/ tree of the test's own), a fresh save folder, recorded traces
// and URLs, keys injected frame by frame.
#include "GameState.h"
#include "HeadlessGame.h"
#include "app/ManifestResources.h"
#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/sys/Url.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class MenuTest : public ::testing::Test {
  public:
    void SetUp() override {
        namespace fs = std::filesystem;
        talvi::test::resetGameState();
        FlxG::keys.reset(); // a key an earlier test left down is up again
        oldDir_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "talvi-menus-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ / "save");
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldHome_ = old;
        setenv("XDG_DATA_HOME", (root_ / "save").c_str(), 1);
        // The pack's assets without its weeks, so a test's own weeks make the free-play list.
        fs::create_directories(root_ / "assets");
        for (const auto& child : fs::directory_iterator(fs::path(TALVI_GAME_DIR) / "assets"))
            if (child.path().filename() != "weeks")
                fs::create_symlink(child.path(), root_ / "assets" / child.path().filename());
        fs::create_directory_symlink(fs::path(TALVI_GAME_DIR) / "manifest", root_ / "manifest");
        fs::create_directories(root_ / "mods");
        fs::current_path(root_);
        talvi::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        urls = std::make_shared<talvi::RecordingUrlService>();
        talvi::UrlService::install(urls);
    }
    void TearDown() override {
        FlxG::sound.destroy(true); // the music outlives screens, not tests
        FlxG::sound.music = nullptr;
        game_.reset();
        talvi::test::resetGameState();
        talvi::Assets::reset();
        talvi::setTraceSink(nullptr);
        talvi::UrlService::install(nullptr);
        std::filesystem::current_path(oldDir_);
        if (oldHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Starts the game on a screen of class T; the asset libraries are loaded as at start-up.
    template <class T, class... Args> std::shared_ptr<T> start(Args... args) {
        game_.reset(); // one game at a time: a second one would share the application
        game_ = std::make_unique<talvi::test::HeadlessGame>([=] { return makeState<T>(args...); });
        talvi::Assets::reset();
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        game_->frame();
        return game_->state<T>();
    }
    talvi::test::HeadlessGame& game() { return *game_; }
    template <class T> std::shared_ptr<T> state() { return game_->state<T>(); }

    // The first player's keyboard bound as after loading settings.
    static void bindControls() {
        PlayerSettings::init();
        ClientPrefs::loadDefaultKeys();
        ClientPrefs::reloadControls();
    }
    void frames(int n) { game_->frames(n); }
    // Runs frames until `seconds` of game time have passed.
    void wait(double seconds) { game_->frames(int(seconds * 60 + 0.5)); }
    void down(int key) { inject(key, true); }
    void up(int key) { inject(key, false); }
    // One frame with the keys going down, then one with them going up.
    void press(std::initializer_list<int> keys) {
        for (int k : keys)
            down(k);
        game_->frame();
        for (int k : keys)
            up(k);
        game_->frame();
    }
    void press(int key) { press({key}); }

    // Sounds of that name in the sound list now (a sound that was just played is there).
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

    std::vector<std::string> traces;
    std::shared_ptr<talvi::RecordingUrlService> urls;

  private:
    void inject(int key, bool isDown) {
        game_->game().injectEvent(talvi::makeKeyEvent(key, isDown, uint32_t(game_->game().ticks())));
    }
    std::unique_ptr<talvi::test::HeadlessGame> game_;
    std::filesystem::path root_, oldDir_;
    std::string oldHome_;
};
