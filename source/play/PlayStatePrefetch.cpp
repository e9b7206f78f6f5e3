// The song's sheets decoded ahead: once the chart and the stage are known (a song chosen in free play,
// or the screen's create), the pictures the stage rows, the characters and the note skins will load
// start decoding on the engine's decoding threads, while the fade runs and the screen builds the
// pieces before them. Loading each still happens where it always did, with the same results.
#include "play/PlayState.h"
#include "play/PlayStateStageRows.h"

#include "content/Character.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/dyn/HostRules.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"

using talvi::Dynamic;

namespace {
std::string chartText(const char* field) {
    const Dynamic& v = PlayState::SONG.get(field);
    return v.isString() ? *v.stringPtr() : std::string();
}
// The stage file's pixel flag, read without a trace line: the screen reads the file again and reports.
bool pixelStage(const std::string& stage) {
    const std::string rel = "stages/" + stage + ".json";
    auto file = Paths::existingFile(Paths::modFolders(rel));
    if (!file) file = Paths::existingFile(Paths::getPreloadPath(rel));
    auto text = file ? talvi::files::readFile(*file) : std::nullopt;
    if (!text) return false;
    try {
        return talvi::parseJson(*text).get("isPixelStage").asBool();
    } catch (const talvi::JsonError&) {
        return false;
    }
}
} // namespace

void PlayState::prefetchChartImages() {
    std::string stage = SONG.get("stage").asString();
    if (stage.empty()) stage = stageForSong(Paths::formatToSongPath(SONG.get("song").asString()));
    prefetchSongImages(stage, pixelStage(stage));
}

void PlayState::prefetchSongImages(const std::string& curStage, bool isPixelStage) {
    std::vector<std::string> keys;
    for (const char* slot : {"player3", "player2", "player1"}) {
        std::string name = chartText(slot);
        if (name.empty() && std::string_view(slot) == "player3") name = girlfriendForStage(curStage);
        if (!name.empty()) keys.push_back(Character::sheetOf(name));
    }
    if (auto table = talvi::stages::stageTables().find(curStage); table != talvi::stages::stageTables().end())
        for (const auto& row : table->second.rows) {
            if (row.quality == talvi::stages::Quality::Full && ClientPrefs::lowQuality) continue;
            if (row.quality == talvi::stages::Quality::Low && !ClientPrefs::lowQuality) continue;
            if (!row.step) keys.push_back(row.image);
        }
    std::string skin = chartText("arrowSkin");
    if (talvi::textLength(skin) <= 1) skin = "NOTE_assets";
    if (isPixelStage) {
        keys.push_back("pixelUI/" + skin);
        keys.push_back("pixelUI/" + skin + "ENDS");
    } else {
        keys.push_back(skin);
        std::string splash = chartText("splashSkin");
        keys.push_back(splash.empty() ? "noteSplashes" : splash);
    }
    Paths::prefetchImages(keys);
}
