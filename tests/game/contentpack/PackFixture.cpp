/*
 * Starts the game once without a screen for the whole test program and gives the pack's tests
 * their shared helpers. The environment registers itself with GoogleTest and loads the asset
 * libraries before the first test runs. The helpers then turn a path from the asset table into a
 * library and a key, set the current level to match, and look pictures and atlases up through
 * Paths as the game does. That level is global and stays as the last lookup left it.
 */
#include "PackFixture.h"
#include "GameState.h"

#include "HeadlessGame.h"
#include "app/ManifestResources.h"
#include "engine/core/Assets.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Json.h"
#include "shell/Paths.h"
#include "tools/content/art/Canvas.h"
#include "tools/content/art/Output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace packtest {

namespace {

// Start-up as the game does it, once for the whole program.
class GameFolder : public ::testing::Environment {
  public:
    // The order matters: the folder is changed first so that relative paths resolve inside the
    // game, and init comes before the loop that reads the library names. The state is reset last,
    // once everything is loaded.
    void SetUp() override {
        std::filesystem::current_path(TALVI_GAME_DIR);
        game_ = std::make_unique<talvi::test::HeadlessGame>();
        ManifestResources::init(nullptr);
        for (const auto& name : ManifestResources::preloadLibraryNames)
            talvi::Assets::loadLibrary(name);
        talvi::test::resetGameState();
    }
    // Takes the game down while the program is still running normally, not during the destruction
    // of static objects.
    void TearDown() override { game_.reset(); }

  private:
    std::unique_ptr<talvi::test::HeadlessGame> game_;
};

// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest owns the object and deletes it; the pointer exists only to trigger the call.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new GameFolder);

} // namespace

// Built on first use and kept for the whole run, so callers may hold the reference.
const std::vector<content::RequiredAsset>& requiredRows() {
    static const auto rows = content::requiredAssets();
    return rows;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool endsWith(const std::string& s, const std::string& suffix) {
    // The size check comes first, or the subtraction would wrap around for a string shorter than
    // the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// For example, week6/images/a/b.png gives library week6, rel images/a/b.png and key a/b. A path
// with none of these prefixes keeps an empty library and its full path as rel.
Place placeOf(const std::string& assetPath) {
    Place p{"", assetPath, ""};
    for (const char* lib : {"shared", "songs", "videos", "week2", "week3", "week4", "week5", "week6"}) {
        std::string head = std::string(lib) + "/";
        if (startsWith(assetPath, head)) {
            p.library = lib;
            p.rel = assetPath.substr(head.size());
            break;
        }
    }
    // Without a dot rfind gives npos and substr keeps the whole path.
    std::string key = p.rel.substr(0, p.rel.rfind('.'));
    for (const char* top : {"images/", "sounds/", "music/"})
        if (startsWith(key, top)) key = key.substr(std::string(top).size());
    p.key = key;
    return p;
}

// The shared library has no level of its own name here; week1 stands in for it. An empty library
// means no level at all.
void lookFrom(const Place& place) {
    if (place.library.empty())
        Paths::currentLevel.reset();
    else
        Paths::setCurrentLevel(place.library == "shared" ? "week1" : place.library);
}

std::string imageId(const Place& place) {
    lookFrom(place);
    auto source = Paths::image(place.key);
    // Paths::image can return something other than an asset id; that becomes an empty string.
    auto* id = std::get_if<std::string>(&source);
    return id ? *id : std::string();
}

std::shared_ptr<FlxFramesCollection> atlasOf(const Place& place) {
    lookFrom(place);
    // Decides by the file beside the picture: a .txt means a packer atlas, anything else is read
    // as Sparrow. For images/x.png in week6 the id tried is week6:assets/week6/images/x.txt,
    // without a library assets/images/x.txt.
    std::string base = place.rel.substr(0, place.rel.rfind('.'));
    std::string packerId =
        (place.library.empty() ? "assets/" : place.library + ":assets/" + place.library + "/") + base +
        ".txt";
    if (talvi::Assets::exists(packerId)) return Paths::getPackerAtlas(place.key);
    return Paths::getSparrowAtlas(place.key);
}

int framesForPrefix(const std::shared_ptr<FlxFramesCollection>& frames, const std::string& prefix) {
    // Counts through a throwaway sprite, so prefixes match just as they do in the game. The rate
    // of 24 and the missing loop do not affect the count; no match gives 0.
    FlxSprite sprite;
    sprite.setFrames(frames);
    sprite.animation.addByPrefix("probe", prefix, 24, false);
    auto anim = sprite.animation.getByName("probe");
    return anim ? anim->numFrames() : 0;
}

// Takes an optional so that the result of a file lookup can be passed straight in. The error text
// is written only on failure, with line and column for a syntax error.
std::optional<talvi::Dynamic> parseText(const std::optional<std::string>& text, std::string& error) {
    if (!text) {
        error = "not found";
        return std::nullopt;
    }
    try {
        return talvi::parseJson(*text);
    } catch (const talvi::JsonError& e) {
        error = std::string(e.what()) + " at " + std::to_string(e.line) + ":" + std::to_string(e.column);
        return std::nullopt;
    }
}

} // namespace packtest
