/*
 * Runs the editors' file dialogs through a slot that the caller owns: a new dialog first ends the
 * one in the slot, then gets its listeners, then opens, and each listener empties the slot before
 * it reports to the user. The text of a loaded file can go on to parseLoadedFile, which hands a
 * parse error to refuseLoadedFile. Screen messages share one remembered text and timer, reused
 * while the same screen is up. The typing guard and the return to the menu act on the global key,
 * sound and mouse objects.
 */
#include "editors/EditorFiles.h"

#include "editors/MasterEditorMenu.h"
#include "engine/core/FlxG.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/ui/FlxUIInputText.h"
#include "menus/TitleState.h"
#include "shell/Paths.h"

#include <cctype>

namespace editors {

namespace {
// Covers the events of both dialog kinds, so endDialog can strip a slot without knowing whether it
// was loading or saving.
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
    // The size test comes first because the subtraction would wrap for a name shorter than five
    // characters. The match is case-sensitive: "stage.json" gives "stage", while "stage.JSON"
    // stays whole.
    if (fileName.size() >= suffix.size() &&
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0)
        return fileName.substr(0, fileName.size() - suffix.size());
    return fileName;
}

std::filesystem::path dialogFolder(const std::string& folder, bool forSave) {
    namespace fs = std::filesystem;
    const std::string& mod = Paths::currentModDirectory;
    if (mod.empty()) return {};
    // Containment is checked twice, first the mod under "mods" and then the folder under that mod.
    // A folder that fails the second check gives the mod's root, not an empty path.
    auto modRoot = Paths::contained("mods", mod);
    if (!modRoot || !fs::is_directory(*modRoot)) return {};
    auto inMod = Paths::contained(*modRoot, folder);
    if (!inMod) return *modRoot;
    std::error_code ec;
    // The error code keeps a failed creation from throwing; the directory test below then picks
    // the mod's root.
    if (forSave) fs::create_directories(*inMod, ec);
    return fs::is_directory(*inMod, ec) ? fs::path(*inMod) : fs::path(*modRoot);
}

void openJsonDialog(std::shared_ptr<FileReference>& slot,
                    std::function<void(const std::string&, const std::string&)> onSelect,
                    const std::string& folder) {
    endDialog(slot);
    slot = FileReference::create();
    auto* where = &slot; // the slot lives in the editor, which owns the reference
    slot->addEventListener("select", [where, onSelect] {
        // Keeps a reference of its own, because endDialog empties the slot and the name and data
        // are still needed.
        auto file = *where;
        // Emptied before onSelect runs, so a callback that opens another dialog into the same slot
        // does not have it closed from here.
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
        // Read before endDialog, which sets the slot to null.
        const bool noDialog = *where && (*where)->noDialog;
        endDialog(*where);
        talvi::trace("Problem loading file");
        if (noDialog) showMessage("No file dialog available: install zenity or kdialog to load files");
    });
    // When browse returns false the slot is cleared at once; endDialog also accepts a slot that a
    // listener has already emptied.
    if (!slot->browse({{"JSON", "json"}}, dialogFolder(folder, false))) endDialog(slot);
}

void saveDialog(std::shared_ptr<FileReference>& slot, const std::string& text,
                const std::string& proposedName, const std::string& folder) {
    if (text.empty()) return;
    endDialog(slot);
    slot = FileReference::create();
    auto* where = &slot;
    slot->addEventListener("complete", [where] {
        auto file = *where;
        endDialog(*where);
        if (file && file->noDialog) showMessage("No file dialog available: saved to " + file->nativePath);
    });
    slot->addEventListener("cancel", [where] { endDialog(*where); });
    slot->addEventListener("ioError", [where, proposedName] {
        // Copied out first, since endDialog drops the slot's reference to the object that holds
        // the text.
        std::string reason = *where ? (*where)->errorText : std::string();
        endDialog(*where);
        talvi::trace("Problem saving file: " + reason);
        talvi::AlertService::current().alert("Error", "Could not save " + proposedName + ": " + reason);
    });
    if (!slot->save(text, proposedName, dialogFolder(folder, true))) endDialog(slot);
}

namespace {
// The line of the screen it was made for; another screen gets its own.
struct MessageLine {
    // Weak references, so the remembered line does not keep a closed screen, its text or a timer
    // alive.
    std::weak_ptr<FlxState> screen;
    std::weak_ptr<FlxText> text;
    std::weak_ptr<FlxTimer> timer;
};
MessageLine& messageLine() {
    static MessageLine line;
    return line;
}
} // namespace

void showMessage(const std::string& message) {
    talvi::trace(message);
    auto screen = FlxG::state();
    if (!screen) return;
    auto& line = messageLine();
    auto text = line.screen.lock() == screen ? line.text.lock() : nullptr;
    // A destroyed text can still be referenced elsewhere, so a successful lock alone does not make
    // it usable.
    if (!text || text->isDestroyed()) {
        text = std::make_shared<FlxText>(10, FlxG::height - 30, FlxG::width - 20, "", 16);
        text->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, FlxTextAlign::LEFT,
                        FlxTextBorderStyle::OUTLINE, 0xFF000000);
        text->scrollFactor.set(0, 0);
        // Above the editor's panels: the last camera draws last.
        if (!FlxG::cameras.list.empty()) text->cameras = {FlxG::cameras.list.back()};
        screen->add(text);
        line = {screen, text, {}};
    }
    text->setText(message);
    text->visible = true;
    // Without this the earlier timer would hide the newer message: with one at 0 s and another at
    // 3 s, the second would vanish at 4 s instead of 7 s.
    if (auto old = line.timer.lock()) old->cancel();
    auto timer = std::make_shared<FlxTimer>();
    std::weak_ptr<FlxText> shown = text;
    timer->start(4, [shown](FlxTimer&) {
        if (auto t = shown.lock()) t->visible = false;
    });
    line.timer = timer;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    // The cast is needed because isspace is undefined for negative char values. For "  ab " a
    // stops at 2 and b at 4; for white space alone a reaches b and the result is empty.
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
        // The lists come back only when a later call finds no focused input, so the guard has to
        // keep running after the focus is lost.
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        // The result is still true on this frame, so the ENTER that drops the focus is not read as
        // an editor key as well.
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
