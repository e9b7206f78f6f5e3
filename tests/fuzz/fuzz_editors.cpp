// A file opened in a content editor the way the user opens one: the character editor reads it by name,
// the week, menu character, dialogue and portrait editors take it from the open dialog. The first byte
// picks the editor, the rest is the file; a few frames run on what was loaded.
#include "FuzzWorkDir.h"
#include "HeadlessGame.h"
#include "editors/CharacterEditorState.h"
#include "editors/DialogueCharacterEditorState.h"
#include "editors/DialogueEditorState.h"
#include "editors/MenuCharacterEditorState.h"
#include "editors/WeekEditorState.h"
#include "engine/core/FlxState.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/MainThreadQueue.h"
#include "shell/Conductor.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

namespace {

enum Editor { CHARACTER, WEEK, MENU_CHARACTER, DIALOGUE, PORTRAIT, EDITORS };

// One sheet under every folder the editors look in; fuzzed files can name it.
void writeSheets() {
    const char* xml =
        "<TextureAtlas><SubTexture name=\"Idle0000\" x=\"0\" y=\"0\" width=\"20\" height=\"20\"/>"
        "<SubTexture name=\"Idle0001\" x=\"20\" y=\"0\" width=\"20\" height=\"20\"/></TextureAtlas>";
    for (const char* dir : {"characters", "dialogue", "menucharacters"}) {
        fuzz::png(std::string("assets/images/") + dir + "/S.png", 40, 20);
        fuzz::write(std::string("assets/images/") + dir + "/S.xml", xml);
    }
    fuzz::write("assets/characters/bf.json",
                R"({"image": "characters/S", "animations": [{"anim": "idle", "name": "Idle", "fps": 24}]})");
}

// The editor of class T: the one on screen when it is one, else a new one.
template <class T, class... Args> std::shared_ptr<T> enter(talvi::test::HeadlessGame& game, Args... args) {
    if (auto shown = game.state<T>()) return shown;
    MusicBeatState::skipNextTransOut = true;
    FlxG::switchState(makeState<T>(args...));
    game.frames(2);
    return game.state<T>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterWorkDir();
    static std::unique_ptr<talvi::test::HeadlessGame> game;
    static std::shared_ptr<talvi::ScriptedFileDialogService> dialogs;
    if (!game) {
        writeSheets();
        ::setenv("XDG_DATA_HOME", (std::filesystem::current_path() / "save").c_str(), 1);
        // Message boxes block: the editors' alerts are only recorded.
        talvi::AlertService::install(std::make_shared<talvi::RecordingAlertService>());
        dialogs = std::make_shared<talvi::ScriptedFileDialogService>();
        talvi::FileDialogService::install(dialogs);
        Conductor::changeBPM(100);
        game = std::make_unique<talvi::test::HeadlessGame>();
        game->frame();
    }
    if (size == 0) return 0;
    const auto which = Editor(data[0] % EDITORS);
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The dialog's answer for the editors that open one.
    auto answer = [&] { dialogs->answerComplete(std::filesystem::current_path() / "fuzz.json", text); };
    switch (which) {
    case CHARACTER:
        // Read by name when the editor is made: always a new one.
        fuzz::write("mods/characters/fuzz.json", text);
        MusicBeatState::skipNextTransOut = true;
        FlxG::switchState(makeState<CharacterEditorState>(std::string("fuzz"), false));
        game->frames(2);
        break;
    case WEEK:
        if (auto ed = enter<WeekEditorState>(*game, std::optional<talvi::Dynamic>())) {
            answer();
            ed->loadWeek();
        }
        break;
    case MENU_CHARACTER:
        if (auto ed = enter<MenuCharacterEditorState>(*game)) {
            answer();
            ed->loadCharacter();
        }
        break;
    case DIALOGUE:
        if (auto ed = enter<DialogueEditorState>(*game)) {
            answer();
            ed->loadDialogue();
        }
        break;
    case PORTRAIT:
        if (auto ed = enter<DialogueCharacterEditorState>(*game)) {
            answer();
            ed->loadCharacter();
        }
        break;
    default:
        break;
    }
    talvi::MainThreadQueue::pump();
    game->frames(3); // a loaded week switches to a new editor on its frame
    // Between inputs nothing of one file stays for the next.
    dialogs->saves.clear();
    FlxG::sound.destroy(true);
    Paths::destroyLoadedImages(true);
    return 0;
}
