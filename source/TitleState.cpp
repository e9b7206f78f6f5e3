/*
 * Brings up the shared services when the title state is created, then hands over to the base
 * state. The statics hold the sound tray's key codes and the completed weeks read from the save,
 * so they outlive a single title screen.
 */
#include "TitleState.h"

#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Highscore.h"
#include "Paths.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include "PlayerSettings.h"

std::vector<int> TitleState::muteKeys = {48};
std::vector<int> TitleState::volumeDownKeys = {109, 189};
std::vector<int> TitleState::volumeUpKeys = {107, 187};
talvi::Dynamic TitleState::weekCompleted;

std::optional<std::string> TitleState::modFromList(const std::string& text) {
    for (const auto& line : CoolUtil::listFromString(text)) {
        auto bar = line.find('|');
        // A line without a flag is skipped rather than read past its end.
        if (bar == std::string::npos) continue;
        std::string flag = line.substr(bar + 1);
        // Text after a second bar is dropped: "modA|1|x" gives the flag "1" and the folder "modA".
        if (auto next = flag.find('|'); next != std::string::npos) flag = flag.substr(0, next);
        if (flag == "1") return line.substr(0, bar);
    }
    return std::nullopt;
}

void TitleState::prepareServices() {
    if (talvi::files::exists("modsList.txt")) {
        auto text = talvi::files::readFile("modsList.txt");
        if (!text)
            talvi::trace("could not read modsList.txt");
        else if (auto mod = modFromList(*text))
            Paths::currentModDirectory = *mod; // with no enabled line the current folder stays
    }
    PlayerSettings::init();
    // The slot must be bound before weekCompleted is read below, since that value comes from the
    // bound save's data.
    FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
    ClientPrefs::loadPrefs();
    Highscore::load();
    weekCompleted = FlxG::save.data.get("weekCompleted");
}

void TitleState::create() {
    // Runs before the base create, so the base already finds the settings loaded.
    prepareServices();
    MusicBeatState::create();
}

void TitleState::registerType(talvi::TypeBuilder<TitleState>& type) {
    type.name("TitleState")
        .staticField("muteKeys", &muteKeys)
        .staticField("volumeDownKeys", &volumeDownKeys)
        .staticField("volumeUpKeys", &volumeUpKeys);
}
