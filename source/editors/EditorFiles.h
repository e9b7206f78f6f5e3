#pragma once
// What the content editors share: the open and save dialogs over FileReference, the guard that keeps
// typed keys away from the sound tray and the editor's own keys, and the way back to the editor menu.
#include "engine/dyn/Dynamic.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FileReference;
class FlxUIInputText;

namespace editors {

// A chosen file's name without its ".json" ending; a name without that ending stays whole.
std::string loadedName(const std::string& fileName);

// The folder a dialog opens in: `folder` ("weeks", "characters", ...) of the mod chosen in the editor
// menu, made for a save; empty (the working folder) without a mod. An open falls back to the mod's own
// folder when the content folder is not there.
std::filesystem::path dialogFolder(const std::string& folder, bool forSave);

// Opens the JSON open dialog into `slot` (the editor's `_file`), in the chosen mod's `folder`. When a
// file is chosen its name and text go to `onSelect`, after the dialog's listeners are gone; cancel and
// failure only trace, and without a dialog program the screen says so. Every end removes the three
// listeners and empties the slot. A dialog still open is replaced: its answer is no longer heard.
void openJsonDialog(std::shared_ptr<FileReference>& slot,
                    std::function<void(const std::string& fileName, const std::string& text)> onSelect,
                    const std::string& folder = "");

// Opens the save dialog for `text` under a proposed name, in the chosen mod's `folder`. Empty text opens
// nothing. A written file and a cancel stay quiet, except that without a dialog program the screen
// says where the file went; a failure is traced and shown, naming the file. A dialog still open is
// replaced.
void saveDialog(std::shared_ptr<FileReference>& slot, const std::string& text,
                const std::string& proposedName, const std::string& folder = "");

// A line at the foot of the current screen for four seconds (also traced).
void showMessage(const std::string& message);

// Surrounding white space removed.
std::string trim(const std::string& text);

// A chosen file's text as JSON; a text that does not parse is refused (traced and shown with the parser's
// line and column) and gives nothing.
std::optional<talvi::Dynamic> parseLoadedFile(const std::string& fileName, const std::string& text);

// A loaded file that cannot be used: traced as the load failure and shown with the reason, so the user
// knows why nothing changed.
void refuseLoadedFile(const std::string& fileName, const std::string& reason);

// The typing guard, run once per frame before any key is read. While one of the inputs has the keyboard
// focus the sound tray's keys are emptied, ENTER drops the focus and the result is true (the editor reads
// no keys this frame); otherwise the title's key lists are put back.
bool typingGuard(std::span<const std::shared_ptr<FlxUIInputText>> inputs);

// Leaves a content editor for the editor menu: mouse hidden (unless `hideMouse` is false), the menu
// music again at full volume, looping.
void leaveToEditorMenu(bool hideMouse = true);

} // namespace editors
