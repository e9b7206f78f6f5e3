// The chart's files, the reloads and the autosave, and the editor's status line.
#include "content/Song.h"
#include "editors/ChartFiles.h"
#include "editors/ChartingState.h"
#include "editors/EditorFiles.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "play/PlayState.h"
#include "shell/MenuKit.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>

using talvi::Dynamic;

namespace {
// tolower is undefined for negative values, which a plain char can hold for bytes above 127, hence
// the cast. Bytes are changed one by one.
std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// The text and its timer are made on first use and then reused, so a new message replaces the one
// shown and starts its own four seconds.
void ChartingState::showMessage(const std::string& message) {
    talvi::trace(message);
    statusMessage = message;
    if (!statusText) {
        statusText = std::make_shared<FlxText>(10, FlxG::height - 30, FlxG::width - 20, "", 16);
        menukit::textStyle(*statusText, 16);
        statusText->scrollFactor.set(0, 0);
        add(statusText);
    }
    statusText->setText(message);
    statusText->visible = true;
    if (!statusTimer_) statusTimer_ = std::make_shared<FlxTimer>();
    // The callback holds only a weak pointer, so a pending timer neither keeps the text alive nor
    // touches it after it is gone.
    std::weak_ptr<FlxText> shown = statusText;
    statusTimer_->start(4, [shown](FlxTimer&) {
        if (auto t = shown.lock()) t->visible = false;
    });
}

// savingName_ is kept because onSaveError needs the name after this call has returned. The
// listeners are attached before save so that its outcome finds them in place.
void ChartingState::saveText(const std::string& text, const std::string& fileName) {
    savingName_ = fileName;
    _file = FileReference::create();
    _file->addEventListener("complete", [this] { onSaveComplete(); });
    _file->addEventListener("cancel", [this] { onSaveCancel(); });
    _file->addEventListener("ioError", [this] { onSaveError(); });
    _file->save(text, fileName,
                editors::dialogFolder("data/" + Paths::formatToSongPath(_song.get("song").asString()), true));
}

// The whole text is built before saveText is called, so a chart that can't be turned into JSON
// ends in a message and no file dialog is opened.
void ChartingState::saveLevel() {
    std::string text;
    try {
        text = talvi::toJsonPretty(talvi::chart::chartFile(_song));
    } catch (const std::exception& e) {
        showMessage("Could not save " + talvi::chart::chartFileName(_song) + ": " + e.what());
        return;
    }
    saveText(text, talvi::chart::chartFileName(_song));
}

// Unreadable sections or entries don't stop the save: they are counted, traced and left out, and
// the rest is written.
void ChartingState::saveEvents() {
    int skipped = 0;
    Dynamic events = talvi::chart::eventsFile(_song, &skipped);
    if (skipped > 0)
        talvi::trace("events.json: " + std::to_string(skipped) +
                     " sections or entries of the chart are not readable and were left out");
    std::string text;
    try {
        text = talvi::toJsonPretty(events);
    } catch (const std::exception& e) {
        showMessage(std::string("Could not save events.json: ") + e.what());
        return;
    }
    saveText(text, "events.json");
}

namespace {
// The listeners capture the editor, so they are detached before the reference is given up. A null
// file is accepted.
void dropHandlers(const std::shared_ptr<FileReference>& file) {
    if (!file) return;
    file->removeEventListener("complete");
    file->removeEventListener("cancel");
    file->removeEventListener("ioError");
}
} // namespace

// The local pointer keeps the file alive after _file is cleared, so its path can still be read for
// the message.
void ChartingState::onSaveComplete() {
    auto file = _file;
    dropHandlers(file);
    _file = nullptr;
    if (file) showMessage("Saved " + file->nativePath);
}

// Cancelling is the user's choice, so it ends without a message.
void ChartingState::onSaveCancel() {
    dropHandlers(_file);
    _file = nullptr;
}

void ChartingState::onSaveError() {
    auto file = _file;
    dropHandlers(file);
    _file = nullptr;
    showMessage("Could not save " + savingName_ + ": " +
                (file ? file->errorText : std::string("unknown error")));
}

void ChartingState::autosaveSong() {
    // A broken text would replace a good autosave: it is read back first, as "Load Autosave" would.
    std::string text;
    try {
        text = talvi::toJsonCompact(talvi::chart::chartFile(_song));
        Song::parseJSONshit(text);
    } catch (const std::exception& e) {
        // The JSON may have been written and only the read-back failed, so text can be full here.
        // Clearing it is what keeps the old autosave below.
        text.clear();
        showMessage(std::string("The autosave was kept as it was: this chart cannot be stored (") + e.what() +
                    ")");
    }
    if (!text.empty()) FlxG::save.data.set("autosave", text);
    // Runs even when the chart was refused, so other pending save data still reaches the disk.
    if (!FlxG::save.flush()) showMessage("Could not write the autosave to disk");
}

// The lowered name serves as both arguments. If loading throws, the assignment never happens:
// PlayState::SONG keeps its chart and the state is not reset.
void ChartingState::loadJson(const std::string& song) {
    std::string name = lower(song);
    try {
        PlayState::SONG = Song::loadFromJson(name, name);
    } catch (const ChartLoadError& e) {
        showMessage("Could not reload " + name + ": " + e.what());
        return;
    }
    MusicBeatState::resetState();
}

// Only traces the notes as compact JSON and changes no state.
void ChartingState::loadLevel() {
    talvi::trace(talvi::toJsonCompact(_song.get("notes")));
}

// The name comes from the open chart, and nothing is saved first, so unsaved edits are not in what
// gets loaded.
void ChartingState::reloadJson() {
    loadJson(_song.get("song").asString());
}

// Reads the text with the same parser that autosaveSong tried it on. As in loadJson, the state is
// reset only after the song has been replaced.
void ChartingState::loadAutosave() {
    const Dynamic& text = FlxG::save.data.get("autosave");
    if (!text.isString()) {
        showMessage("There is no autosave to load");
        return;
    }
    try {
        PlayState::SONG = Song::parseJSONshit(text.asString());
    } catch (const ChartLoadError& e) {
        showMessage(std::string("Could not load the autosave: ") + e.what());
        return;
    }
    MusicBeatState::resetState();
}
