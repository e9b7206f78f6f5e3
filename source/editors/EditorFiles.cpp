#include "editors/EditorFiles.h"

#include "editors/MasterEditorMenu.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUIInputText.h"
#include "menus/TitleState.h"
#include "shell/Paths.h"

#include <cctype>

namespace editors {

namespace {
const char* const ends[] = {"select", "complete", "cancel", "ioError"};

void endDialog(std::shared_ptr<FileReference>& slot) {
    if (!slot) return;
    for (const char* type : ends)
        slot->removeEventListener(type);
    slot = nullptr;
}
} // namespace

std::string loadedName(const std::string& fileName) {
    const std::string suffix = ".json";
    if (fileName.size() >= suffix.size() &&
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0)
        return fileName.substr(0, fileName.size() - suffix.size());
    return fileName;
}

void openJsonDialog(std::shared_ptr<FileReference>& slot,
                    std::function<void(const std::string&, const std::string&)> onSelect) {
    if (slot && slot->busy()) return;
    slot = FileReference::create();
    auto* where = &slot; // the slot lives in the editor, which owns the reference
    slot->addEventListener("select", [where, onSelect] {
        auto file = *where;
        endDialog(*where);
        if (!file || !file->data) {
            talvi::trace("Problem loading file");
            return;
        }
        if (onSelect) onSelect(file->name, *file->data);
    });
    slot->addEventListener("cancel", [where] {
        endDialog(*where);
        talvi::trace("Cancelled file loading.");
    });
    slot->addEventListener("ioError", [where] {
        endDialog(*where);
        talvi::trace("Problem loading file");
    });
    if (!slot->browse({{"JSON", "json"}})) endDialog(slot);
}

void saveDialog(std::shared_ptr<FileReference>& slot, const std::string& text,
                const std::string& proposedName) {
    if (text.empty()) return;
    if (slot && slot->busy()) return;
    slot = FileReference::create();
    auto* where = &slot;
    slot->addEventListener("complete", [where] { endDialog(*where); });
    slot->addEventListener("cancel", [where] { endDialog(*where); });
    slot->addEventListener("ioError", [where, proposedName] {
        std::string reason = *where ? (*where)->errorText : std::string();
        endDialog(*where);
        talvi::trace("Problem saving file: " + reason);
        talvi::AlertService::current().alert("Error", "Could not save " + proposedName + ": " + reason);
    });
    if (!slot->save(text, proposedName)) endDialog(slot);
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a]))
        ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::optional<talvi::Dynamic> parseLoadedFile(const std::string& fileName, const std::string& text) {
    try {
        return talvi::parseJson(text);
    } catch (const talvi::JsonError& e) {
        refuseLoadedFile(fileName, std::string(e.what()) + " (line " + std::to_string(e.line) + ", column " +
                                       std::to_string(e.column) + ")");
        return std::nullopt;
    }
}

void refuseLoadedFile(const std::string& fileName, const std::string& reason) {
    talvi::trace("Problem loading file");
    talvi::AlertService::current().alert("Error", fileName + ": " + reason);
}

bool typingGuard(std::span<const std::shared_ptr<FlxUIInputText>> inputs) {
    for (const auto& input : inputs) {
        if (!input || !input->getHasFocus()) continue;
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        if (FlxG::keys.justPressed(FlxKey::ENTER)) input->setHasFocus(false);
        return true;
    }
    FlxG::sound.muteKeys = TitleState::muteKeys;
    FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
    return false;
}

void leaveToEditorMenu(bool hideMouse) {
    if (hideMouse) FlxG::mouse.setVisible(false);
    MusicBeatState::switchState(makeState<MasterEditorMenu>());
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
}

} // namespace editors
